// Opens every screen in the main window at the size it opens with, builds every page of
// its notebooks and checks that nothing a user reads is cut: every label's text fits its
// control, no control runs past the edge of what holds it, each list's column is as wide
// as its heading and its widest value, and the screen's tab title is shown whole.
#include "ui/WxTesting.h"

#include "app/MainFrameRules.h"
#include "app/ui/AppFixture.h"
#include "app/ui/SvarNej.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"
#include "platform/Clock.h"
#include "taxreport/ui/CLetView.h"

#include <functional>
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

namespace
{

using platform::CDateTime;

const std::string kSe = "12345678";

/// Lets a screen that opens with a question of its own (the period to show) open: the
/// program's own windows are taken as they are, the desktop's are cancelled.
class CTagSomDeEr : public wxModalDialogHook
{
public:
    CTagSomDeEr() { Register(); }
    ~CTagSomDeEr() override { Unregister(); }
    CTagSomDeEr(const CTagSomDeEr&) = delete;
    CTagSomDeEr& operator=(const CTagSomDeEr&) = delete;

protected:
    int Enter(wxDialog* dlg) override
    {
        if (dynamic_cast<wxFileDialogBase*>(dlg) || dynamic_cast<wxDirDialogBase*>(dlg)
            || dynamic_cast<wxMessageDialogBase*>(dlg))
            return wxID_CANCEL;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

std::string Tekst(const wxString& s)
{
    std::string t = s.utf8_string();
    for (char& c : t)
        if (c == '\n')
            c = ' ';
    return t;
}

/// The width of the widest line of text in the window's font.
int TekstBredde(const wxWindow* w, const wxString& text)
{
    int bredest = 0;
    wxStringTokenizer linjer(wxStripMenuCodes(text, wxStrip_Mnemonics), "\n",
                             wxTOKEN_RET_EMPTY_ALL);
    while (linjer.HasMoreTokens())
        bredest = std::max(bredest, w->GetTextExtent(linjer.GetNextToken()).x);
    return bredest;
}

/// Windows that hold others and show nothing of their own; every other window is one
/// control, its inner windows its own business.
bool Beholder(const wxWindow* w)
{
    return dynamic_cast<const wxPanel*>(w) || dynamic_cast<const wxStaticBox*>(w)
           || dynamic_cast<const wxBookCtrlBase*>(w) || dynamic_cast<const wxSplitterWindow*>(w);
}

class IntetAfskaaretTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 4, 20));
        AddSmedien(kSe);
        m_svar = std::make_unique<CSvarNej>();
        // The size the main window opens with on a 1280 x 1024 screen, whatever the
        // screen the tests run on.
        const mainframe::WindowRect r = mainframe::InitialRect(mainframe::WindowPlacement(), 1280, 1024);
        m_frame->SetSize(r.x, r.y, r.width, r.height);
        m_frame->Layout();
        Pump();
    }
    void TearDown() override
    {
        m_svar.reset();
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    /// Lets the desktop lay out and draw what was shown, as it does before the user sees it.
    static void Vis()
    {
        for (int i = 0; i < 4; ++i)
        {
            Pump();
            wxTheApp->Yield(true);
        }
    }

    void Fejl(const std::string& sted, const std::string& hvad)
    {
        m_fejl += "  " + sted + ": " + hvad + "\n";
    }

    /// The part of the window's width that is not hidden by the edge of a window holding
    /// it; a window that scrolls shows the rest when scrolled.
    static int SynligBredde(wxWindow* w)
    {
        wxRect synlig = w->GetScreenRect();
        for (wxWindow* p = w->GetParent(); p && !p->IsTopLevel(); p = p->GetParent())
        {
            if (dynamic_cast<wxScrollHelperBase*>(p))
                break;
            synlig.Intersect(wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()));
        }
        return synlig.width;
    }

    void KontrolLabel(const std::string& sted, wxWindow* w)
    {
        const wxString label = w->GetLabel();
        if (label.empty())
            return;
        int plads = w->GetClientSize().x;
        int behov = TekstBredde(w, label);
        if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w))
        {
            // The control's box or circle comes besides its text.
            plads = w->GetSize().x;
            behov = w->GetBestSize().x;
        }
        if (behov > plads)
            Fejl(sted, "\"" + Tekst(label) + "\" needs " + std::to_string(behov)
                           + " px, has " + std::to_string(plads));
    }

    void KontrolListe(const std::string& sted, wxListCtrl* liste)
    {
        if (!liste->InReportView())
            return;
        wxImageList* billeder = liste->GetImageList(wxIMAGE_LIST_SMALL);
        for (int k = 0; k < liste->GetColumnCount(); ++k)
        {
            const int bredde = liste->GetColumnWidth(k);
            if (bredde == 0)
                continue;
            wxListItem kolonne;
            kolonne.SetMask(wxLIST_MASK_TEXT);
            liste->GetColumn(k, kolonne);
            // The heading is drawn 6 px in from the start of its column.
            const int overskrift = TekstBredde(liste, kolonne.GetText()) + 8;
            if (overskrift > bredde)
                Fejl(sted, "column \"" + Tekst(kolonne.GetText()) + "\" needs "
                               + std::to_string(overskrift) + " px for its heading, has "
                               + std::to_string(bredde));
            for (long r = 0; r < liste->GetItemCount(); ++r)
            {
                const wxString tekst = liste->GetItemText(r, k);
                if (tekst.empty())
                    continue;
                // A value is drawn within 8 px less than its column, after its image.
                int behov = TekstBredde(liste, tekst) + 8;
                wxListItem felt;
                felt.SetId(r);
                felt.SetColumn(k);
                felt.SetMask(wxLIST_MASK_IMAGE);
                if (billeder && liste->GetItem(felt) && felt.GetImage() >= 0)
                {
                    int bx = 0, by = 0;
                    billeder->GetSize(felt.GetImage(), bx, by);
                    behov += bx + 5;
                }
                if (behov > bredde)
                    Fejl(sted, "column \"" + Tekst(kolonne.GetText()) + "\" needs "
                                   + std::to_string(behov) + " px for \"" + Tekst(tekst)
                                   + "\", has " + std::to_string(bredde));
            }
        }
    }

    /// Every control shown in w.
    void Kontroller(const std::string& sted, wxWindow* w)
    {
        for (wxWindow* barn : w->GetChildren())
        {
            if (!barn->IsShownOnScreen() || barn->IsTopLevel())
                continue;
            const int synlig = SynligBredde(barn);
            if (synlig + 1 < barn->GetSize().x && !Beholder(barn))
                Fejl(sted, wxString(barn->GetClassInfo()->GetClassName()).utf8_string() + " \""
                               + Tekst(barn->GetLabel()) + "\" runs past the edge: "
                               + std::to_string(synlig) + " of " + std::to_string(barn->GetSize().x)
                               + " px shown");
            if (auto* liste = dynamic_cast<wxListCtrl*>(barn))
                KontrolListe(sted, liste);
            else if (dynamic_cast<wxStaticText*>(barn) || dynamic_cast<wxCheckBox*>(barn)
                     || dynamic_cast<wxRadioButton*>(barn))
                KontrolLabel(sted, barn);
            if (Beholder(barn))
                Kontroller(sted, barn);
        }
    }

    /// The tab of the screen's frame is shown whole in the main window's tab row.
    void KontrolFane(const std::string& sted, CView* view)
    {
        CChildFrame* frame = nullptr;
        for (wxWindow* w = view; w && !frame; w = w->GetParent())
            frame = dynamic_cast<CChildFrame*>(w);
        ASSERT_NE(frame, nullptr);
        wxAuiNotebook* faner = m_frame->GetNotebook();
        wxAuiTabCtrl* raekke = nullptr;
        int nr = 0;
        ASSERT_TRUE(faner->FindTab(frame, &raekke, &nr));
        // The row places its tabs as it draws; another test's window may cover this one.
        LayOutTabRow(*raekke);
        const wxRect fane = raekke->GetPage(static_cast<size_t>(nr)).rect;
        // The row's buttons (scroll, list) sit at its right end.
        int knapper = raekke->GetClientSize().x;
        for (int x = raekke->GetClientSize().x - 1; x >= 0; --x)
        {
            wxAuiTabContainerButton* knap = nullptr;
            if (!raekke->ButtonHitTest(x, fane.y + fane.height / 2, &knap))
                break;
            knapper = x;
        }
        if (fane.width <= 0 || fane.x < 0 || fane.GetRight() >= knapper)
            Fejl(sted, "tab \"" + Tekst(frame->GetTitle()) + "\" shown at "
                           + std::to_string(fane.x) + ".." + std::to_string(fane.GetRight())
                           + " in a row showing tabs up to " + std::to_string(knapper));
    }

    void Skaerm(const std::string& sted, int n)
    {
        CView* view = m_app.IsViewOpen(n);
        if (view == nullptr)
        {
            Fejl(sted, "did not open");
            return;
        }
        Vis();
        KontrolFane(sted, view);
        // Each page of each notebook as the user picks it.
        std::vector<wxBookCtrlBase*> boeger;
        std::function<void(wxWindow*)> find = [&](wxWindow* w) {
            if (auto* bog = dynamic_cast<wxBookCtrlBase*>(w))
                boeger.push_back(bog);
            for (wxWindow* barn : w->GetChildren())
                find(barn);
        };
        find(view);
        Kontroller(sted, view);
        for (wxBookCtrlBase* bog : boeger)
            for (std::size_t i = 0; i < bog->GetPageCount(); ++i)
            {
                bog->SetSelection(i);
                Vis();
                Kontroller(sted + " > " + Tekst(bog->GetPageText(i)), bog->GetPage(i));
            }
    }

    std::unique_ptr<CSvarNej> m_svar;
    CTagSomDeEr m_dialoger;
    std::string m_fejl;
};

TEST_F(IntetAfskaaretTest, EveryScreenAtTheOpeningSizeShowsItsTextsWhole)
{
    CLoenDoc* doc = m_app.GetActiveDoc();
    doc->SetSeNr(kSe);
    doc->SetFirmaNavn("Smedien ApS");
    for (int n = 1; n <= 25; ++n)
    {
        if (!IsViewRegistered(n))
            continue;
        const int varianter = (n == 8 || n == 16) ? 2 : 1;
        for (int v = 0; v < varianter; ++v)
        {
            const std::string sted = "Skærm " + std::to_string(n)
                                     + (varianter > 1 ? "/" + std::to_string(v + 1) : "");
            if (n == 8)
                doc->SetFerieMode(v == 0 ? "" : "Feriekort");
            if (n == 16)
                doc->SetViewParameter(v + 1);
            m_app.OpenView(n);
            Pump();
            if (auto* let = dynamic_cast<CLetView*>(m_app.IsViewOpen(16)))
                let->OnNy();
            Skaerm(sted, n);
            // The screens stay open, as a user's do: each new tab comes to a fuller row.
            if (varianter > 1)
            {
                EXPECT_TRUE(m_app.CloseView(n));
            }
        }
    }
    EXPECT_TRUE(m_fejl.empty()) << "Cut at the opening size:\n" << m_fejl;
}

} // namespace
