#include "app/ui/CMainFrame.h"

#include "app/ui/CLoenApp.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CommandIds.h"
#include "data/ui/WxText.h"

#include <vector>
#include <wx/artprov.h>
#include <wx/aui/tabart.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace
{

const char* const kTitle = "Mirvandtal 2025 v.1";

/// Draws the screens' tabs as wx does, each as wide as it is with its close box. wx leaves
/// the close box out when it measures a tab scrolled out of sight to the left, and so
/// judges a front tab to fit when it ends under the scroll buttons.
class CFaneTegning : public wxAuiGenericTabArt
{
public:
    wxAuiTabArt* Clone() override { return new CFaneTegning(*this); }

    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                      const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                      int* xExtent) override
    {
        if (m_flags & wxAUI_NB_CLOSE_ON_ALL_TABS)
            closeButtonState = wxAUI_BUTTON_STATE_NORMAL;
        return wxAuiGenericTabArt::GetTabSize(dc, wnd, caption, bitmap, active,
                                              closeButtonState, xExtent);
    }
};

/// The tab bar of the screens; it can move a tab to the front.
class CTabBar : public wxAuiMDIClientWindow
{
public:
    using wxAuiMDIClientWindow::wxAuiMDIClientWindow;

    void MoveToFront(wxWindow* page)
    {
        wxAuiTabCtrl* ctrl = nullptr;
        int index = 0;
        if (GetPageIndex(page) <= 0 || !FindTab(page, &ctrl, &index))
            return;
        // The shown tab row and the notebook's own page order move alike, as a drag does.
        ctrl->MovePage(page, 0);
        m_tabs.MovePage(page, 0);
        SetSelection(0);
        ctrl->DoShowHide();
        ctrl->Refresh();
    }
};

/// The open screens' tabs in the tab bar's order, the front one last: one asked before it
/// that stays comes to the front as a change of tab does, the front one not yet asked.
std::vector<wxWeakRef<CChildFrame>> OpenTabs(wxAuiMDIParentFrame& frame)
{
    std::vector<wxWeakRef<CChildFrame>> tabs;
    auto* front = dynamic_cast<CChildFrame*>(frame.GetActiveChild());
    if (wxAuiNotebook* book = frame.GetNotebook())
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            if (auto* tab = dynamic_cast<CChildFrame*>(book->GetPage(i));
                tab != nullptr && tab != front && !tab->IsClosing())
                tabs.emplace_back(tab);
    if (front != nullptr && !front->IsClosing())
        tabs.emplace_back(front);
    return tabs;
}

/// The screens' client areas, the primary first.
std::vector<mainframe::WindowRect> Screens()
{
    std::vector<mainframe::WindowRect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
    {
        const wxRect area = wxDisplay(i).GetClientArea();
        const mainframe::WindowRect screen{area.x, area.y, area.width, area.height};
        if (wxDisplay(i).IsPrimary())
            screens.insert(screens.begin(), screen);
        else
            screens.push_back(screen);
    }
    return screens;
}

} // namespace

CMainFrame::CMainFrame(const mainframe::WindowPlacement& placement)
{
    // Made in two steps, so that the frame's own tab bar (OnCreateClient) is used.
    Create(nullptr, wxID_ANY, U(kTitle));
    // The program's own "Vindue" menu takes the place of the tab frame's English one.
    SetWindowMenu(nullptr);
    // Every tab has a close box; a list button reaches tabs scrolled out of sight.
    wxAuiNotebook* tabs = GetNotebook();
    tabs->SetWindowStyleFlag((tabs->GetWindowStyleFlag() & ~(wxAUI_NB_TAB_SPLIT |
                                                             wxAUI_NB_CLOSE_ON_ACTIVE_TAB)) |
                             wxAUI_NB_CLOSE_ON_ALL_TABS | wxAUI_NB_WINDOWLIST_BUTTON);
    tabs->SetArtProvider(new CFaneTegning);
    const auto r = mainframe::InitialRect(placement, Screens());
    SetSize(r.x, r.y, r.width, r.height);
    // wxGTK makes the window on the X server at 0,0 before it shows it (to learn the size of
    // the frame first), and the position given here does not reach the window manager: it
    // takes 0,0 for the program's wish, or, when 0,0 was asked (wx then passes no position
    // on), places the window by its own rule, partly off the screen on a small one. Given
    // again once the window is shown, the position is a move the window manager carries out.
    if (!placement.maksimeret)
    {
        m_asked = r;
        Bind(wxEVT_SHOW, &CMainFrame::OnFirstShow, this);
    }
    CreateMenus();
    CreateBars(placement);
    BindCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
}

CMainFrame::~CMainFrame() = default;

wxAuiMDIClientWindow* CMainFrame::OnCreateClient()
{
    return new CTabBar(this);
}

void CMainFrame::PutTabFirst(wxWindow* frame)
{
    if (auto* tabs = dynamic_cast<CTabBar*>(GetClientWindow()))
        tabs->MoveToFront(frame);
}

void CMainFrame::CreateBars(const mainframe::WindowPlacement& placement)
{
    m_toolBar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL);
    struct Tool
    {
        int id;
        wxArtID art;
        const char* tip;
        const char* prompt;
    };
    const Tool tools[] = {
        {ID_VIRKSOMHEDER, wxART_LIST_VIEW, "Virksomheder", "Vis virksomheder i systemet"},
        {ID_HOVEDMENU, wxART_GO_HOME, "Hovedmenu", "Gå til hovedmenuen"},
        {ID_MEDARBEJDERE, wxART_REPORT_VIEW, "Medarbejdere",
         "Vis medarbejderne i den valgte virksomhed"},
        {ID_LOEN, wxART_EXECUTABLE_FILE, "Lønkørsel", "Lønkørsel for den valgte virksomhed"},
    };
    for (const auto& t : tools)
        m_toolBar->AddTool(t.id, U(t.tip), wxArtProvider::GetBitmap(t.art, wxART_TOOLBAR),
                           U(t.tip), wxITEM_NORMAL)
            ->SetLongHelp(U(t.prompt));
    m_toolBar->Realize();
    m_toolBar->Show(placement.visVaerktoejslinje);

    m_statusBar = CreateStatusBar(4);
    const int widths[] = {-1, FromDIP(40), FromDIP(40), FromDIP(40)};
    m_statusBar->SetStatusWidths(4, widths);
    m_statusBar->SetStatusText(U("Klar"), 0);
    m_statusBar->Show(placement.visStatuslinje);
    SetStatusBarPane(0);
    PostSizeEvent();
}

void CMainFrame::OnFirstShow(wxShowEvent& event)
{
    event.Skip();
    if (!m_asked || !event.IsShown())
        return;
    const mainframe::WindowRect r = *m_asked;
    m_asked.reset();
    if (IsMaximized())
        return;
    // wx passes a position on only when it differs from the one it holds: a step aside
    // first makes it pass the asked one.
    SetSize(r.x + 1, r.y, r.width, r.height);
    SetSize(r.x, r.y, r.width, r.height);
    // The frame the window manager or GTK gives the window may be larger than asked (a
    // title bar learnt after wx sized the window): checked now and at the first idle.
    KeepOnScreen(r);
    m_checkAtIdle = r;
}

void CMainFrame::KeepOnScreen(const mainframe::WindowRect& asked)
{
    if (IsMaximized() || IsIconized() || IsFullScreen())
        return;
    // The asked place with the frame's real size: the position wx holds meanwhile may be
    // one the window manager passed through.
    const wxSize size = GetSize();
    const mainframe::WindowRect shown{asked.x, asked.y, size.x, size.y};
    const mainframe::WindowRect fitted = mainframe::FitOnScreen(shown, Screens());
    if (!(fitted == shown))
        SetSize(fitted.x, fitted.y, fitted.width, fitted.height);
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_checkAtIdle && IsShown())
    {
        const mainframe::WindowRect asked = *m_checkAtIdle;
        m_checkAtIdle.reset();
        KeepOnScreen(asked);
    }
    if (!m_statusBar || !m_statusBar->IsShown())
        return;
    const bool cap = wxGetKeyState(WXK_CAPITAL);
    const bool num = wxGetKeyState(WXK_NUMLOCK);
    const bool scrl = wxGetKeyState(WXK_SCROLL);
    const std::string states{cap ? 'C' : '-', num ? 'N' : '-', scrl ? 'S' : '-'};
    if (states == m_keyStates)
        return;
    m_keyStates = states;
    m_statusBar->SetStatusText(cap ? "CAP" : "", 1);
    m_statusBar->SetStatusText(num ? "NUM" : "", 2);
    m_statusBar->SetStatusText(scrl ? "SCRL" : "", 3);
}

bool CMainFrame::SyncBarVisibility(mainframe::WindowPlacement& placement) const
{
    const bool statusShown = m_statusBar && m_statusBar->IsShown();
    const bool toolShown = m_toolBar && m_toolBar->IsShown();
    if (placement.visStatuslinje == statusShown && placement.visVaerktoejslinje == toolShown)
        return false;
    placement.visStatuslinje = statusShown;
    placement.visVaerktoejslinje = toolShown;
    return true;
}

void CMainFrame::CheckViewMenu()
{
    if (wxMenuBar* bar = GetMenuBar())
    {
        bar->Check(ID_VIEW_TOOLBAR, m_toolBar && m_toolBar->IsShown());
        bar->Check(ID_VIEW_STATUS_BAR, m_statusBar && m_statusBar->IsShown());
    }
}

mainframe::WindowPlacement CMainFrame::CurrentPlacement() const
{
    mainframe::WindowPlacement now;
    now.maksimeret = IsMaximized();
    const wxRect r = GetRect();
    now.x = r.x;
    now.y = r.y;
    now.bredde = r.width;
    now.hoejde = r.height;
    SyncBarVisibility(now);
    return now;
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    CLoenApp& app = CLoenApp::Get();
    // Every open screen closes as its own tab does, by the same two steps. Where the window
    // may stay (the user closes it), each is asked first, and the first that stays
    // ("Annuller", a refused field) keeps the program running with every screen open; once
    // all agreed, each stores what its answer did not store already. When the program must
    // end, none is asked and each stores what it can.
    const std::vector<wxWeakRef<CChildFrame>> tabs = OpenTabs(*this);
    if (event.CanVeto())
        for (const wxWeakRef<CChildFrame>& tab : tabs)
            if (tab && !tab->IsClosing() && !tab->AskToClose())
            {
                event.Veto();
                return;
            }
    for (const wxWeakRef<CChildFrame>& tab : tabs)
        if (tab && !tab->IsClosing())
            tab->FinishClose(event.CanVeto());
    const mainframe::WindowPlacement now = CurrentPlacement();
    if (mainframe::ShouldStorePlacement(app.GetWindowPlacement(), now, IsIconized()))
        app.StoreWindowPlacement(now);
    // The program ends whole: the tab frame would ask every screen again, and the last
    // company list or main menu refuses to close on its own.
    Destroy();
}

void CMainFrame::CloseActiveView()
{
    if (wxAuiMDIChildFrame* child = GetActiveChild())
        child->Close();
}
