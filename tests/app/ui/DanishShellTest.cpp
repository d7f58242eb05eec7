/*
 * Checks that the program's shell speaks Danish and that closing and cancelling behave. Modal
 * dialogs are answered by hooks that read them and return a button id, so no test waits for a
 * user. The tab tests replace the view factories with plain views before the application fixture
 * starts. The Escape tests save a known settings file first and compare its text after each
 * cancelled dialog.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "app/ui/COpsaetningDlg.h"
#include "data/ui/CView.h"
#include "app/ui/CWxMessageHook.h"
#include "data/ui/CViewRegistry.h"
#include "companies/ui/CAfdelingerDlg.h"
#include "data/ui/CDatoVaelger.h"
#include "platform/FileIo.h"

#include <map>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

namespace
{

std::string S(const wxString& s)
{
    return s.utf8_string();
}

/// Sends Escape to a dialog as the keyboard would.
void PressEscape(wxDialog& dlg)
{
    // wxDialog treats Escape as Cancel in its char hook handler. Sent straight to the dialog, the
    // event needs neither keyboard focus nor a running modal loop.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dlg);
    dlg.ProcessWindowEvent(key);
}

/// A one-page printout for the preview.
class COneLine : public wxPrintout
{
public:
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override
    {
        *minPage = *maxPage = *selFrom = *selTo = 1;
    }
    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int) override
    {
        GetDC()->DrawText("x", 10, 10);
        return true;
    }
};

} // namespace

TEST(DanishShell, StockTextsMessageBoxesAndPreviewAreDanishUnderTheCLocale)
{
    EXPECT_EQ(S(wxGetStockLabel(wxID_YES)), "&Ja");
    EXPECT_EQ(S(wxGetStockLabel(wxID_NO)), "&Nej");
    EXPECT_EQ(S(wxGetStockLabel(wxID_CLOSE)), "&Luk");
    // The program's message boxes, as the core's questions reach them.
    struct CLabels : wxModalDialogHook
    {
        // Any value but wxID_NONE keeps the dialog from being shown and becomes the result of
        // ShowModal, so each box here is answered with No. The fields are overwritten by every
        // dialog and describe the latest one.
        int Enter(wxDialog* dlg) override
        {
            const auto label = [dlg](int id) {
                auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(id));
                // A button the box lacks is written as "-", so a box with only Ja and Nej would
                // give "&Ja|&Nej|-".
                return button ? S(button->GetLabel()) : std::string("-");
            };
            labels = label(wxID_YES) + "|" + label(wxID_NO) + "|" + label(wxID_CANCEL);
            width = dlg->GetSize().x;
            titleWidth = dlg->GetTextExtent(dlg->GetTitle()).x;
            return wxID_NO;
        }
        void Exit(wxDialog*) override {}
        std::string labels;
        int width = 0;
        int titleWidth = 0;
    } hook;
    hook.Register();
    CWxMessageHook messages;
    const auto answer = messages.Show("Gem?", "Mirvandtal", platform::ui::Buttons::YesNoCancel,
                                      platform::ui::Icon::Question);
    EXPECT_EQ(answer, platform::ui::Answer::No);
    // Must be read before the next Show, which replaces the labels with those of the box that has
    // only an Ok button.
    EXPECT_EQ(hook.labels, "&Ja|&Nej|&Annuller");
    // A short text under a long title: the box is wide enough for the whole title.
    messages.Show("Filen er dannet!", "Cpr-nummeret er ikke gyldigt for medarbejderen",
                  platform::ui::Buttons::Ok, platform::ui::Icon::Information);
    hook.Unregister();
    EXPECT_GT(hook.width, hook.titleWidth);

    // One printout is for the screen and one for printing. The preview deletes both, and the frame
    // deletes the preview, so nothing is freed here.
    auto* preview = new wxPrintPreview(new COneLine, new COneLine);
    ASSERT_TRUE(preview->IsOk());
    auto* frame = new wxPreviewFrame(preview, nullptr, "Udskrift");
    frame->Initialize();
    frame->Show();
    // The page text in the status bar is set when the page is rendered, so the frame gets some
    // rounds of events to paint first.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    auto* close = dynamic_cast<wxButton*>(frame->FindWindow(wxID_PREVIEW_CLOSE));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(S(close->GetLabel()), "&Luk");
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(S(frame->GetStatusBar()->GetStatusText()), "Side 1 af 1");
    frame->Destroy();
    PumpEvents();
}

TEST(DanishShell, DateFieldShowsAndReadsDanishDates)
{
    wxFrame parent(nullptr, wxID_ANY, "Datoer");
    // Owned by the parent, which deletes it when it goes out of scope at the end of the test.
    auto* field = new CDatoVaelger(&parent, wxID_ANY, wxDateTime(1, wxDateTime::Dec, 2020));
    EXPECT_EQ(S(field->GetText()), "01-12-2020");

    struct Case
    {
        const char* typed;
        int day, month, year; // 0: no date
    };
    // Separators may be dashes, dots or absent: "05062023" is read as 5 June 2023. 31 February has
    // the right form but is no date, so it must come out invalid like "abc".
    const Case cases[] = {
        {"24-12-2021", 24, 12, 2021}, {"1.2.2022", 1, 2, 2022}, {"05062023", 5, 6, 2023},
        {"31-02-2021", 0, 0, 0},      {"", 0, 0, 0},            {"abc", 0, 0, 0},
    };
    // wxTextEntry is not a wxWindow but a second base of the text control, so only a dynamic_cast
    // gets from the child window to it.
    wxTextEntry* text = dynamic_cast<wxTextEntry*>(field->GetChildren()[0]);
    ASSERT_NE(text, nullptr);
    int changed = 0;
    field->Bind(wxEVT_DATE_CHANGED, [&changed](wxDateEvent&) { ++changed; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Counted anew for each case: a valid text must send at least one change event, an invalid
        // one none.
        changed = 0;
        text->SetValue(c.typed);
        const wxDateTime d = field->GetValue();
        // Stops the test on a mismatch, because the parts of an invalid date must not be asked for
        // below.
        ASSERT_EQ(d.IsValid(), c.day != 0);
        EXPECT_EQ(changed != 0, c.day != 0);
        if (c.day != 0)
        {
            EXPECT_EQ(d.GetDay(), c.day);
            // wxDateTime counts months from 0, so February arrives as 1 and becomes 2 here.
            EXPECT_EQ(d.GetMonth() + 1, c.month);
            EXPECT_EQ(d.GetYear(), c.year);
        }
    }
    field->SetValue(wxDefaultDateTime);
    EXPECT_EQ(S(field->GetText()), "");
}

namespace
{

/// Plain views for every number, so that screens open without data.
class TabsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // Each factory is saved before it is replaced, and all of it happens before the
        // application starts, so a view opened during the base SetUp is already a plain one.
        for (int n = 1; n <= 25; ++n)
        {
            m_saved[n] = FindViewFactory(n);
            RegisterView<CView>(n);
        }
        AppFixture::SetUp();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the application ends first, and only then do the saved factories
        // return, leaving the registry as other tests expect it.
        AppFixture::TearDown();
        for (const auto& [n, factory] : m_saved)
            RegisterViewFactory(n, factory);
    }

    std::vector<int> OpenNumbers() const
    {
        std::vector<int> numbers;
        for (CView* v : m_app.GetViews())
            numbers.push_back(v->GetViewNumber());
        return numbers;
    }

    // Sends the command behind the menu item rather than the keys, then handles the events that
    // closing leaves pending, so that callers see the settled list of views.
    void CtrlW()
    {
        Command(wxID_CLOSE);
        Pump();
    }

    std::map<int, ViewFactory> m_saved;
};

} // namespace

TEST_F(TabsTest, CtrlWClosesWorkScreensUntilTheMenuIsLeft)
{
    wxMenuItem* luk = m_frame->GetMenuBar()->FindItem(wxID_CLOSE);
    ASSERT_NE(luk, nullptr);
    EXPECT_EQ(S(luk->GetItemLabel()), "&Luk\tCtrl+W");

    m_app.OpenView(2);
    for (int n : {3, 5, 7, 8, 9, 10, 11, 12, 13, 14})
        m_app.OpenView(n);
    // View 2 and the ten opened in the loop.
    ASSERT_EQ(OpenNumbers().size(), 11u);
    // Every screen is a tab of the main window, each with its close box.
    EXPECT_EQ(m_frame->GetNotebook()->GetPageCount(), 11u);
    EXPECT_TRUE(m_frame->GetNotebook()->HasFlag(wxAUI_NB_CLOSE_ON_ALL_TABS));

    // Twelve presses against eleven screens: the surplus shows that view 2 stays open however
    // often the command comes.
    for (int i = 0; i < 12; ++i)
        CtrlW();
    EXPECT_EQ(OpenNumbers(), std::vector<int>{2});
    EXPECT_EQ(m_frame->GetNotebook()->GetPageCount(), 1u);
}

TEST_F(TabsTest, TheLastCompanyListCannotBeClosedAndTheLastWorkScreenGivesTheMenu)
{
    m_app.OpenView(1);
    CtrlW();
    EXPECT_EQ(OpenNumbers(), std::vector<int>{1});

    EXPECT_FALSE(m_app.CloseView(1)); // refused the same way from the switchboard
    Pump();
    m_app.OpenView(3);
    // The same call was refused while view 1 stood alone. With view 3 open it succeeds.
    EXPECT_TRUE(m_app.CloseView(1));
    Pump();
    ASSERT_EQ(OpenNumbers(), std::vector<int>{3});
    // View 3 is now the only screen. Closing it is allowed, but view 2 must open in its place so
    // that the window is never left empty.
    CtrlW();
    EXPECT_EQ(OpenNumbers(), std::vector<int>{2});
}

namespace
{

// Starts each test with one company that has a single department, already saved, and keeps the
// text of the settings file as the reference for "nothing stored".
class EscapeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddCompany("12345678", "Bageren");
        auto firma = std::make_unique<CFirmaSettings>("12345678");
        firma->afdelinger.push_back(std::make_unique<CAfdSettings>(0, "Afd 0"));
        m_app.GetSettings().firmaer.push_back(std::move(firma));
        m_app.SaveSettings();
        m_before = Settings();
        // Settings() gives an empty text when the file cannot be read. Two failed reads would
        // compare equal and prove nothing, so the reference must have content.
        ASSERT_FALSE(m_before.empty());
    }

    std::string Settings() const
    {
        return platform::file::ReadAll(m_folder.File("settings.dat")).value_or("");
    }

    std::string m_before;
};

} // namespace

TEST_F(EscapeTest, EscapeStoresNothingInOpsaetningAfdelingerAndTheNewName)
{
    {
        COpsaetningDlg dlg(m_frame);
        dlg.TransferDataToWindow();
        auto* box = dynamic_cast<wxCheckBox*>(dlg.FindWindow(COpsaetningDlg::ID_SPOERG_GEM));
        ASSERT_NE(box, nullptr);
        // Flips the box so that there is a change to lose; with the dialog untouched, an equal
        // file would say nothing about Escape.
        box->SetValue(!box->GetValue());
        EXPECT_EQ(dlg.FirstInput(), dlg.FindWindow(COpsaetningDlg::ID_ADVAR_EFTER_DISP));
        PressEscape(dlg);
        EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    }
    Pump();
    EXPECT_EQ(Settings(), m_before);

    {
        CAfdelingerDlg dlg(m_app.Kontekst(), "12345678", m_frame);
        wxCommandEvent ny(wxEVT_BUTTON, CAfdelingerDlg::ID_NY);
        // A command event handed to the button travels up to its parent dialog, as a real click
        // does.
        dlg.FindWindow(CAfdelingerDlg::ID_NY)->GetEventHandler()->ProcessEvent(ny);
        PressEscape(dlg);
        EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    }
    Pump();
    EXPECT_EQ(Settings(), m_before);
    // The file could be unchanged while the list in memory had grown, so that is checked too:
    // still only "Afd 0".
    EXPECT_EQ(m_app.GetSettings().FindFirma("12345678")->afdelinger.size(), 1u);

    std::string navn = "Afd 0";
    CNytNavnDlg dlg(CAfdelinger::Slags::Afdeling, navn, m_frame);
    dlg.TransferDataToWindow();
    // Typing goes into the name, not onto the button.
    EXPECT_EQ(dlg.FirstInput(), dlg.GetEdit());
    // The edit now differs from navn, so the last check fails if Escape copies it back.
    dlg.GetEdit()->SetValue("Lager");
    PressEscape(dlg);
    EXPECT_EQ(navn, "Afd 0");
}

namespace
{

/// Records the size of every modal dialog and answers each with Afbryd.
class CSizeHook : public wxModalDialogHook
{
public:
    // Sizes are taken before the dialog would appear, and the returned Cancel keeps it from being
    // shown. Dialogs without a title are answered but not recorded.
    int Enter(wxDialog* dlg) override
    {
        if (dlg->GetTitle() != wxString())
            sizes[S(dlg->GetTitle())] = dlg->GetSize();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    // Keyed by title: dialogs that share one count once, and the last size wins.
    std::map<std::string, wxSize> sizes;
};

} // namespace

TEST_F(EscapeTest, EveryRegisteredDialogFitsA1024x768Screen)
{
    m_app.GetActiveDoc()->SetSeNr("12345678");
    // A Nets data supplier, so that the Nets dialog opens too.
    CVirksomhedsdataTabel firmaer(m_app.GetDatabase());
    CFirmaData firma;
    ASSERT_TRUE(firmaer.ReadBySeNr("12345678", &firma));
    firma.pbs = firma.pbsdata = true;
    ASSERT_EQ(firmaer.Write(firma, false), 1);
    CSizeHook hook;
    hook.Register();
    for (int n : RegisteredDialogs())
    {
        SCOPED_TRACE(n);
        RunDialog(n, m_app.Kontekst(), {"12345678", true});
        Pump();
    }
    hook.Unregister();
    // Guards the loop below, which would pass without checking anything if no dialog had opened.
    EXPECT_GE(hook.sizes.size(), 10u);
    for (const auto& [title, size] : hook.sizes)
    {
        SCOPED_TRACE(title);
        EXPECT_LE(size.x, 1024);
        EXPECT_LE(size.y, 768);
    }
}
