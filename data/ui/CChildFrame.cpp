#include "data/ui/CChildFrame.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

CChildFrame::CChildFrame(wxAuiMDIParentFrame* parent, int viewNumber,
                         ISwitchboard& switchboard)
    // The frame is a tab: position and border do not apply.
    : wxAuiMDIChildFrame(parent, wxID_ANY, wxString(), wxPoint(10, 10), wxDefaultSize,
                      wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER),
      m_viewNumber(viewNumber), m_switchboard(switchboard)
{
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() && !m_closing && m_view)
            m_view->OnDeactivateView();
    });
}

CChildFrame::~CChildFrame()
{
    // While the main window is being destroyed its tab book is already half gone: the tab
    // frame's own destructor must not reach back into it.
    if (m_pMDIParentFrame && m_pMDIParentFrame->IsBeingDeleted())
        m_pMDIParentFrame = nullptr;
}

void CChildFrame::SetView(CView* view)
{
    m_view = view;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* parent = GetViewParent();
    sizer->Add(parent == this ? static_cast<wxWindow*>(view) : parent, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Layout();
}

void CChildFrame::UpdateTitle()
{
    std::string title;
    if (m_view)
        title = m_viewNumber == 1 || m_viewNumber == 2
                    ? DefaultViewTitle(m_viewNumber, m_view->GetDocument())
                    : m_view->GetTitle();
    SetTitle(wxString::FromUTF8(title));
    // The tab was brought into view while its title was still empty; the title makes it
    // wider.
    if (wxAuiMDIParentFrame* parent = GetMDIParentFrame(); parent && parent->GetNotebook())
        ShowFrontTabWhole(*parent->GetNotebook());
}

namespace {

/// Reaches the row's own layout, which wx keeps for the row and its subclasses.
struct TabRowLayout : wxAuiTabCtrl
{
    static constexpr auto render = &TabRowLayout::Render;
};

} // namespace

void LayOutTabRow(wxAuiTabCtrl& row)
{
    // The row draws into a bitmap of its own and copies that onto the given one.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    (row.*TabRowLayout::render)(&dc, &row);
}

void ShowFrontTabWhole(wxAuiNotebook& tabs)
{
    wxWindow* front = tabs.GetCurrentPage();
    wxAuiTabCtrl* row = nullptr;
    int index = 0;
    if (front == nullptr || !tabs.FindTab(front, &row, &index))
        return;
    // wx judges whether a tab fits by the row's last drawing, and takes a row it has not
    // drawn with this tab yet to fit: it judges on a fresh layout here, drawn or not.
    LayOutTabRow(*row);
    row->MakeTabVisible(index, row);
}

bool CChildFrame::AskToClose()
{
    constexpr lagring::Lukning kanBlive = lagring::Lukning::KanBlive;
    m_stored = m_view == nullptr || lagring::Lukker(m_view->Store(kanBlive), kanBlive);
    if (m_stored)
        return true;
    // The view stays: its tab comes to the front, so that what it named is in sight.
    if (wxAuiMDIParentFrame* parent = GetMDIParentFrame();
        parent != nullptr && parent->GetActiveChild() != this)
    {
        Activate();
        if (wxWindow* felt = feltkontrol::FoersteUgyldige(m_view))
            felt->SetFocus();
    }
    return false;
}

void CChildFrame::FinishClose(bool asked)
{
    // A close that cannot be refused goes on whatever its store came to.
    if (m_view && !(asked && m_stored))
        (void)m_view->Store(lagring::Lukning::Tvungen);
    m_closing = true;
    if (m_view)
        m_switchboard.ForgetView(m_view);
}

void CChildFrame::OnClose(wxCloseEvent& event)
{
    // A second close of a tab that is already closing (a deferred close meeting the user's)
    // must not store or destroy it twice.
    if (m_closing)
        return;
    if (event.CanVeto() && (!AskToClose() || !m_switchboard.QueryCloseView(m_view)))
    {
        event.Veto();
        return;
    }
    FinishClose(event.CanVeto());
    // Destroyed once the current event is handled: a view may close its own frame from
    // one of its handlers. Until then the frame counts as gone.
    CallAfter([this] { Destroy(); });
}
