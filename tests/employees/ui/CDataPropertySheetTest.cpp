/*
 * Drives the whole employee property sheet: which tabs it shows, where Alt keys end up, when pages
 * are built, and how a record goes in through LoadPages and comes out through SavePages. Tests get
 * their sheet from MakeSheet, whose flag picks several mode, except the closing test, which puts
 * one inside a tab. Because pages are built late, IsBuilt is checked apart from GetPage, which
 * must hand back the real page. Effects are read from shared state: the host m_host, the message
 * recorder m_messages and the core's UnsavedChanges flag.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/ui/CChildFrame.h"
#include "data/ui/CommandIds.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/ui/CBesked.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/FerieHandlinger.h"
#include "platform/Clock.h"

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <typeinfo>

namespace
{

class DataPropertySheetTest : public SheetFixture
{
protected:
    void TearDown() override
    {
        // The clock is process-wide, so a time set by one test would still hold in the next one
        // without this reset.
        platform::clock::Reset();
        SheetFixture::TearDown();
    }

    // Makes a key event by hand, without a native key press. Alt and Ctrl exclude each other here:
    // with control true the Alt flag is cleared, so the result is Ctrl+key and not Ctrl+Alt+key.
    static wxKeyEvent AltKey(int key, bool control = false)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_altDown = !control;
        event.m_controlDown = control;
        return event;
    }

    // Relies on the notebook being the first child window of the sheet. A control created before
    // it would make the cast give null.
    wxNotebook* Notebook() const
    {
        return dynamic_cast<wxNotebook*>(m_sheet->GetChildren().front());
    }
};

TEST_F(DataPropertySheetTest, SingleModeShowsTwelvePagesInOrder)
{
    MakeSheet(false);
    ASSERT_EQ(m_sheet->GetShownCount(), 12);
    const char* want[] = {"Tillæg og fradrag", "Stamdata", "Skattekort", "Løn",
                          "SH, dagpenge",      "Pension",  "Besked",     "Tælleværk",
                          "eIndkomst",         "Statistik", "Fritvalg",  "Feriefridage"};
    // In single mode the tab position equals the page index, so one variable serves both. In
    // several mode they part: Besked is then tab 0, while kBesked keeps its value.
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(Notebook()->GetPageText(i).utf8_string(), want[i]);
        EXPECT_EQ(Notebook()->GetPage(i), m_sheet->GetPage(i));
        // Every page is a page of its own, none the empty stand-in.
        EXPECT_NE(typeid(*m_sheet->GetPage(i)), typeid(CDataSheetPage)) << want[i];
    }
    EXPECT_TRUE(m_sheet->SetActivePage(CDataPropertySheet::kBesked));
    EXPECT_EQ(m_sheet->GetActiveIndex(), CDataPropertySheet::kBesked);
}

TEST_F(DataPropertySheetTest, SeveralModeShowsOnlyTheMessagePageAndSwallowsAltLetters)
{
    MakeSheet(true);
    ASSERT_EQ(m_sheet->GetShownCount(), 1);
    EXPECT_EQ(Notebook()->GetPageText(0).utf8_string(), "Besked");
    // A page without a tab cannot be made active, and the call says so by returning false. The
    // loop below shows that GetPage still answers for such a page.
    EXPECT_FALSE(m_sheet->SetActivePage(CDataPropertySheet::kStamdata));
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
        EXPECT_NE(m_sheet->GetPage(i), nullptr);

    wxKeyEvent key = AltKey('L');
    // The last argument is several mode. The key counts as handled, yet the host hears nothing of
    // it, which the empty altKeys proves.
    EXPECT_TRUE(CDataSheetPage::PreTranslateKey(key, &m_host, true));
    EXPECT_TRUE(m_host.altKeys.empty());
}

TEST_F(DataPropertySheetTest, AltKeysGoToTheHostThenToTheMainMenu)
{
    MakeSheet(false);
    // Sent in lower case on purpose: the host must receive 'L', so a letter matches whatever the
    // state of Shift or Caps Lock.
    wxKeyEvent letter = AltKey('l');
    EXPECT_TRUE(CDataSheetPage::PreTranslateKey(letter, &m_host, false));
    ASSERT_EQ(m_host.altKeys.size(), 1u);
    EXPECT_EQ(m_host.altKeys[0], 'L');

    // Not the host's letter: swallowed, so no mnemonic of a tab or label fires.
    m_host.handleAlt = false;
    wxKeyEvent other = AltKey('Q');
    EXPECT_TRUE(CDataSheetPage::PreTranslateKey(other, &m_host, false));

    // The main menu's "Hovedmenu...\tAlt+2" still works from inside the sheet, also in
    // several mode.
    int commands = 0;
    // Counting on the frame shows that the key became the menu command, that the command got as
    // far as the main window, and that it was sent just once.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, ID_HOVEDMENU);
    wxKeyEvent digit = AltKey('2');
    EXPECT_TRUE(CDataSheetPage::PreTranslateKey(digit, &m_host, true));
    EXPECT_EQ(commands, 1);

    // Keys without Alt are left to the controls.
    wxKeyEvent plain(wxEVT_CHAR_HOOK);
    plain.m_keyCode = 'A';
    EXPECT_FALSE(CDataSheetPage::PreTranslateKey(plain, &m_host, false));
}

TEST_F(DataPropertySheetTest, RedBackgroundWhileTheHostSaysAfterDispositionDate)
{
    // Set before the sheet is made, so the colour must be right without a call to
    // UpdateBackground. When the host's answer changes later, the living sheet is told through
    // that call.
    m_host.afterDisp = true;
    MakeSheet(false);
    EXPECT_EQ(m_sheet->GetPage(CDataPropertySheet::kBesked)->GetBackgroundColour(),
              wxColour(200, 0, 0));
    m_host.afterDisp = false;
    m_sheet->UpdateBackground();
    EXPECT_NE(m_sheet->GetPage(CDataPropertySheet::kBesked)->GetBackgroundColour(),
              wxColour(200, 0, 0));
}

TEST_F(DataPropertySheetTest, FillingNeverCountsAndEveryEditAfterDispositionDateWarns)
{
    // The clock stands on 15 March 2024 and the record's disposition date is 14 March, so every
    // edit below comes one day late. The setting on the next line turns the warning on.
    platform::clock::Set(platform::CDateTime(2024, 3, 15, 10, 0, 0));
    m_app.GetSettings().bAdvarEfterDisp = true;
    MakeSheet(false);
    CMedarbejderData record;
    record.dispdato = platform::CDateTime(2024, 3, 14);
    record.besked = "Første linje\r\nAnden linje";
    // Cleared right before the load, so a true value afterwards could only come from filling the
    // pages.
    m_app.GetCore().UnsavedChanges() = false;
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});
    EXPECT_FALSE(m_app.GetCore().UnsavedChanges());
    EXPECT_TRUE(m_messages.Shown().empty());

    auto* besked = static_cast<CBesked*>(m_sheet->GetPage(CDataPropertySheet::kBesked));
    // Expected twice because two edits follow. If only the first edit warned, one expectation
    // would be left over and AllShown would fail.
    m_messages.Expect("Den valgte ændring foretages efter periodens dispositionsdato!");
    m_messages.Expect("Den valgte ændring foretages efter periodens dispositionsdato!");
    // AppendText raises the text event just as typing does, which is what makes it count as an
    // edit.
    besked->GetBeskedCtrl()->AppendText("x");
    besked->GetBeskedCtrl()->AppendText("y");
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(m_app.GetCore().UnsavedChanges());

    CMedarbejderData saved;
    CMedarbejdereExtraData extra;
    m_sheet->SavePages(saved, extra);
    // The control works with plain "\n" between lines, while the record keeps "\r\n". The round
    // trip must restore the record's form and add only the typed "xy".
    EXPECT_EQ(saved.besked, "Første linje\r\nAnden linjexy");
}

TEST_F(DataPropertySheetTest, PagesAreBuiltWhenNeededFromTheLastLoadAndAllTakePartInAStore)
{
    MakeSheet(false);
    // Only the shown page is built at first.
    EXPECT_TRUE(m_sheet->IsBuilt(CDataPropertySheet::kTillaegFradrag));
    for (int i = CDataPropertySheet::kStamdata; i < CDataPropertySheet::kAntalSider; ++i)
        EXPECT_FALSE(m_sheet->IsBuilt(i)) << i;

    CMedarbejderData record;
    record.nyeste = true;
    record.slutdato = platform::CDateTime(2024, 3, 31);
    record.besked = "Husk kittel";
    // The pay page stores the ATP hours from the period's hours when "brug timer" is
    // chosen: 20, not the 5 the row held.
    record.brugtimer = true;
    record.antal_timer = 20.0;
    record.atp_aud_timer = 5.0;
    m_app.GetCore().UnsavedChanges() = false;
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});
    // Loading builds no page. The sheet has to keep what was loaded, so that a page built later
    // can be filled from it.
    EXPECT_FALSE(m_sheet->IsBuilt(CDataPropertySheet::kBesked));

    // Chosen by its tab after the load: built and filled from it.
    Notebook()->SetSelection(CDataPropertySheet::kBesked);
    ASSERT_TRUE(m_sheet->IsBuilt(CDataPropertySheet::kBesked));
    // Taken from the notebook and not from the sheet, so the check also covers that the tab itself
    // now holds the built page.
    auto* besked = static_cast<CBesked*>(Notebook()->GetPage(CDataPropertySheet::kBesked));
    EXPECT_EQ(besked->GetBeskedCtrl()->GetValue().utf8_string(), "Husk kittel");
    EXPECT_FALSE(m_sheet->IsBuilt(CDataPropertySheet::kLoen));

    // A store takes every page, as if all had been built from the start.
    CMedarbejderData saved = record;
    CMedarbejdereExtraData extra;
    // The saved record starts as a copy with 5 ATP hours and the pay page is still unbuilt. The 20
    // can therefore appear only if SavePages builds that page, fills it from the load and lets it
    // store.
    m_sheet->SavePages(saved, extra);
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
        EXPECT_TRUE(m_sheet->IsBuilt(i)) << i;
    EXPECT_DOUBLE_EQ(saved.atp_aud_timer, 20.0);
    EXPECT_EQ(saved.besked, "Husk kittel");
    // Building and filling pages in the middle of a store must not look like an edit by the user.
    EXPECT_FALSE(m_app.GetCore().UnsavedChanges());
}

TEST_F(DataPropertySheetTest, TheOtherPagesAreBuiltWhileIdle)
{
    MakeSheet(false);
    CMedarbejderData record;
    record.besked = "Fra indlæsningen";
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});
    // The bound leaves two idle turns for each page, and it ends the test even if idle building
    // never finishes.
    for (int turn = 0; turn < 2 * CDataPropertySheet::kAntalSider; ++turn)
        wxTheApp->ProcessIdle();
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
        EXPECT_TRUE(m_sheet->IsBuilt(i)) << i;
    auto* besked = static_cast<CBesked*>(m_sheet->GetPage(CDataPropertySheet::kBesked));
    EXPECT_EQ(besked->GetBeskedCtrl()->GetValue().utf8_string(), "Fra indlæsningen");
}

TEST_F(DataPropertySheetTest, NoPageIsBuiltWhileTheSheetsTabIsClosing)
{
    // The sheet in a tab of the main window, as the pay view holds it.
    auto* tab = new CChildFrame(m_frame, 4, m_app);
    m_sheet = new CDataPropertySheet(tab, &m_host, Kontekst(), false);
    CMedarbejderData record;
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});
    ASSERT_FALSE(m_sheet->IsBuilt(CDataPropertySheet::kBesked));

    // While the tab lives, an idle turn builds a page and asks for another turn.
    wxIdleEvent open;
    // Sent straight to the sheet, so exactly one idle turn is run and its request for more can be
    // read from the event.
    m_sheet->ProcessWindowEvent(open);
    EXPECT_TRUE(open.MoreRequested());
    // The test does not fix which page the idle turn built, so the whole state is noted. Besked
    // must still be unbuilt, or the closing turn would have nothing left that it could wrongly
    // build.
    std::vector<bool> built;
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
        built.push_back(m_sheet->IsBuilt(i));
    ASSERT_FALSE(built[CDataPropertySheet::kBesked]);

    // The tab has agreed to close and waits to be destroyed: an idle turn builds nothing.
    ASSERT_TRUE(tab->Close());
    wxIdleEvent closing;
    m_sheet->ProcessWindowEvent(closing);
    EXPECT_FALSE(closing.MoreRequested());
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
        EXPECT_EQ(m_sheet->IsBuilt(i), built[static_cast<std::size_t>(i)]) << i;
    // Destroying the tab takes the sheet with it, so the pointer is dropped before Pump lets the
    // pending work run.
    m_sheet = nullptr;
    Pump();
}

TEST_F(DataPropertySheetTest, MessageEnterDoesNotBreakTheLineCtrlEnterDoes)
{
    MakeSheet(false);
    auto* besked = static_cast<CBesked*>(m_sheet->GetPage(CDataPropertySheet::kBesked));
    CMedarbejderData record;
    record.besked = "ab";
    besked->LoadFromRecord(record, true);
    wxTextCtrl* edit = besked->GetBeskedCtrl();
    edit->SetInsertionPointEnd();

    // The native control never sees an event handed to the handler like this. The line break
    // expected further down must therefore be inserted by the page's own key handling.
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    edit->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(edit->GetValue().utf8_string(), "ab");

    enter.m_controlDown = true;
    edit->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(edit->GetValue().utf8_string(), "ab\n");
}

} // namespace

TEST(FerieHandlingerTest, TheHolidayAndPaySubsystemsInstallEveryStepThePagesStart)
{
    // A missing step would leave its button doing nothing.
    const feriehandlinger::Handlinger& h = feriehandlinger::Installed();
    EXPECT_TRUE(h.periode);
    EXPECT_TRUE(h.tillaeg);
    EXPECT_TRUE(h.intro);
    EXPECT_TRUE(h.fratraedelse);
}
