/*
 * Drives the menu view of a started application and checks which company it shows, which buttons
 * it enables and which views are open afterwards. A test writes its companies to the database
 * first, because the menu reads them when it opens, and then sends the button, choice and menu
 * events a user would cause. Results are read from the menu's company choice, the active document
 * and the application's list of open views. Another workstation is played by a second connection
 * to the same database file, or by SQL run without telling the menu.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CLoenView.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/ui/CVirView.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "data/CLoenDatabase.h"
#include "data/CSettings.h"
#include "data/ui/CommandIds.h"
#include "payments/ui/PensionExpect.h"
#include "platform/db/Aendring.h"

#include <filesystem>
#include <functional>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{

/// Another workstation gives a company another SE number as its company dialog's OK does.
void RenumberElsewhere(CLoenDatabase& anden, const std::string& seNr, const std::string& nytSeNr)
{
    // The dialog gets settings of its own and nothing of the running application, so the new
    // number can reach this program through the database alone.
    CSettings andre;
    CFirmaOplysninger dialog(&anden, &andre, nullptr, seNr);
    // An ASSERT that fails here ends only this function; the calling test goes on with the company
    // under its old number.
    ASSERT_TRUE(dialog.Load());
    FirmaFelter felter = dialog.GetFelter();
    felter.seNr = nytSeNr;
    ASSERT_TRUE(dialog.Ok(felter));
}

/// The company dialog, its field shown with vist, the text typed into it (none for null), OK.
wxExpectModal<CFirmaOplysningerDlg> FirmaDialog(int felt, const char* vist, const char* tekst)
{
    // The lambda copies its captures because it runs when the dialog is shown, after this function
    // has returned. The two texts are kept as pointers and must still be valid then, as string
    // literals are.
    return wxExpectModal<CFirmaOplysningerDlg>([=](CFirmaOplysningerDlg& d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(felt));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetValue().utf8_string(), vist);
        if (tekst != nullptr)
            edit->SetValue(tekst);
    });
}

class CLoenViewTest : public AppFixture
{
protected:
    // Opens view 2 and looks it up again by its number. The cast gives null when no view is open
    // under that number or it is of another type, so a test can check the result before using it.
    CLoenView* OpenMenu()
    {
        m_app.OpenView(2);
        return dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    }

    // Sends the event through the button itself, so that it travels up to the menu as a real press
    // does. The handlers have run when Click returns, but frame closes they have queued wait for
    // Pump.
    static void Click(CLoenView* menu, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(menu->GetButton(id));
        menu->GetButton(id)->ProcessWindowEvent(event);
    }

    // SetSelection changes the choice without sending an event, so the event a user's choice would
    // cause is made by hand, with the same index.
    static void Choose(CLoenView* menu, int index)
    {
        menu->GetCompanyChoice()->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, CLoenView::ID_VIRKSOMHED);
        event.SetEventObject(menu->GetCompanyChoice());
        event.SetInt(index);
        menu->GetCompanyChoice()->ProcessWindowEvent(event);
    }

    // The numbers come in the order of the application's own list, and the tests compare that
    // order too. Views met here are 1 the company list, 2 the menu, 3 the employees, 7 pension and
    // 13 the holiday accounts.
    std::vector<int> OpenNumbers() const
    {
        std::vector<int> numbers;
        for (CView* v : m_app.GetViews())
            numbers.push_back(v->GetViewNumber());
        return numbers;
    }
};

// A number of eight zeros marks a company that has not got its own yet. It can be chosen and
// stands in the document, but work that needs a real number stays grey until "Firma" has given it
// one.
TEST_F(CLoenViewTest, OnlyThePlaceholderCompany)
{
    AddCompany("00000000", "Ny virksomhed");
    CLoenView* menu = OpenMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 1u);
    EXPECT_EQ(menu->GetCompanyChoice()->GetString(0).utf8_string(), "00 00 00 00  Ny virksomhed");
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "00000000");
    for (int id : {CLoenView::ID_FIRMA, CLoenView::ID_SATSER, CLoenView::ID_VIRKSOMHEDER})
        EXPECT_TRUE(menu->GetButton(id)->IsEnabled()) << id;
    for (int id : {CLoenView::ID_LOEN, CLoenView::ID_MEDARBEJDERE, CLoenView::ID_NETS,
                   CLoenView::ID_IMPORT, CLoenView::ID_AFDELINGER})
    {
        EXPECT_FALSE(menu->GetButton(id)->IsEnabled()) << id;
        // The tooltip of a grey button says what is missing.
        EXPECT_EQ(menu->GetButton(id)->GetToolTipText().utf8_string(),
                  "Virksomheden mangler sit SE-nr.: tryk \"Firma\" og skriv det.")
            << id;
    }
    // The explanation belongs to the grey state: a button that can be pressed has no such tooltip.
    EXPECT_TRUE(menu->GetButton(CLoenView::ID_FIRMA)->GetToolTipText().empty());
    EXPECT_FALSE(m_app.HasRealCompany());
    EXPECT_TRUE(m_app.HasPlaceholderCompany());
}

TEST_F(CLoenViewTest, ChoosingACompanyClosesTheWorkViewsButNotTheCompanyList)
{
    AddCompany("11111111", "Anders");
    AddCompany("22222222", "Bodil");
    AddCompany("33333333", "Arkiveret", true);
    m_app.OpenView(1);
    m_app.GetActiveDoc()->SetSeNr("11111111");
    CLoenView* menu = OpenMenu();
    // Three companies are stored but two are offered, since the archived one is left out of the
    // choice.
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 2u);
    EXPECT_EQ(menu->GetCompanyChoice()->GetSelection(), 0);
    EXPECT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Anders");
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    // The pension button asks for a period in a modal dialog first. The hook answers it with OK;
    // without it the test would stand waiting for a user.
    wxTEST_DIALOG(Click(menu, CLoenView::ID_PENSION),
                  wxExpectModal<CPeriodeUdvalgDlg>(wxID_OK));
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 2, 3, 7}));

    Choose(menu, 1);
    // Queued closes must run before the views are counted. Views 3 and 7 were opened for Anders
    // and go; the company list and the menu are not tied to him and stay.
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "22222222");
    EXPECT_EQ(menu->GetSeNr(), "22222222");
    EXPECT_TRUE(m_app.HasRealCompany());
}

TEST_F(CLoenViewTest, AnArchivedCompanyInTheDocumentGivesTheFirstEntry)
{
    AddCompany("11111111", "Anders");
    AddCompany("33333333", "Arkiveret", true);
    m_app.GetActiveDoc()->SetSeNr("33333333");
    CLoenView* menu = OpenMenu();
    // The document's company is not among the entries, so nothing is selected in the choice. The
    // document itself still moves on to Anders, and the pay button follows the document.
    EXPECT_EQ(menu->GetCompanyChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "11111111");
    EXPECT_TRUE(menu->GetButton(CLoenView::ID_LOEN)->IsEnabled());
}

TEST_F(CLoenViewTest, PayButtonCountsOnlyCurrentEmployees)
{
    AddCompany("11111111", "Anders");
    // A single row with stoppet set: it exists, but is no current employee. The button therefore
    // refuses with a message, while the main window's command finds a row and opens view 4.
    AddEmployee("11111111", "0101011234", true);
    m_app.OpenView(1);
    CLoenView* menu = OpenMenu();
    m_messages.Expect("Der er ingen medarbejdere i virksomheden.");
    Click(menu, CLoenView::ID_LOEN);
    EXPECT_FALSE(m_app.IsViewOpen(4));
    // The main window's command counts every row.
    Command(ID_LOEN);
    EXPECT_TRUE(m_app.IsViewOpen(4));
}

TEST_F(CLoenViewTest, ChangedSeNumberReplacesTheEntry)
{
    AddCompany("11111111", "Anders");
    AddCompany("22222222", "Bodil");
    CLoenView* menu = OpenMenu();
    {
        // The table is changed directly, so the menu goes on showing 22222222 until
        // OnCompanySeNrChanged hands over both the old and the new number.
        const platform::db::CAendring andetSted("den anden arbejdsstation", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "update Virksomhedsdata set se_nr = ?, navn = ? where se_nr = ?",
            {platform::db::CVariant("44444444"), platform::db::CVariant("Bodil Ny"),
             platform::db::CVariant("22222222")});
    }
    m_app.OnCompanySeNrChanged("22222222", "44444444");
    EXPECT_EQ(menu->GetCompanyChoice()->GetString(1).utf8_string(), "44 44 44 44  Bodil Ny");
    // The renumbered company also becomes the chosen one: the test has made no choice itself, yet
    // entry 1 is selected and the document follows.
    EXPECT_EQ(menu->GetCompanyChoice()->GetSelection(), 1);
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "44444444");
}

// The answer and the new name for the first format, read by FakeImportDialog at each call. The
// test sets them between clicks, since the function has no state of its own.
bool g_importAnswer = false;
std::string g_importName;

// Fills edited with copies, because the list owns its entries and the originals are const. A name
// is put in whatever the answer is, so that a cancelled change can be tried as well. With a name
// set there must be at least one format, as front() needs one.
bool FakeImportDialog(const CSettingsListe<CImportLoenSettings>& formats,
                      CSettingsListe<CImportLoenSettings>& edited, const SkaermKontekst&)
{
    for (const auto& format : formats)
    {
        auto copy = std::make_unique<CImportLoenSettings>();
        copy->CopyFrom(*format);
        edited.push_back(std::move(copy));
    }
    if (!g_importName.empty())
        edited.front()->sFormatNavn = g_importName;
    return g_importAnswer;
}

TEST_F(CLoenViewTest, ImportFormatsAreReplacedOnlyWhenChanged)
{
    AddCompany("11111111", "Anders");
    auto format = std::make_unique<CImportLoenSettings>();
    format->sFormatNavn = "Timer";
    m_app.GetSettings().importLoenFormater.push_back(std::move(format));
    CLoenView* menu = OpenMenu();
    CLoenView::SetImportDialog(&FakeImportDialog);
    const auto settingsFile = m_folder.File("settings.dat");

    // The existence of the settings file tells whether anything was saved. Accepting without a
    // change and cancelling a change must leave it absent, so the accepted change comes last: once
    // the file is there, its absence can no longer be checked.
    g_importAnswer = true;
    g_importName.clear();
    Click(menu, CLoenView::ID_IMPORT);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    g_importName = "Timer og tillæg";
    g_importAnswer = false;
    Click(menu, CLoenView::ID_IMPORT);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    g_importAnswer = true;
    Click(menu, CLoenView::ID_IMPORT);
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(m_app.GetSettings().importLoenFormater.front()->sFormatNavn, "Timer og tillæg");
    // The dialog function is static and would outlast this test, so it is taken back for those
    // that follow.
    CLoenView::SetImportDialog(nullptr);
}

TEST_F(CLoenViewTest, CompanyListButtonReplacesTheMenu)
{
    AddCompany("11111111", "Anders");
    CLoenView* menu = OpenMenu();
    EXPECT_EQ(dynamic_cast<wxAuiMDIChildFrame*>(menu->GetParent())->GetTitle().utf8_string(),
              "Menu");
    Click(menu, CLoenView::ID_VIRKSOMHEDER);
    // The menu's frame closes here, so menu must not be used after this line.
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1}));
}

TEST_F(CLoenViewTest, ACompanyGoneElsewhereIsToldAsGoneAndNothingRunsOnIt)
{
    AddCompany("11111111", "Anders");
    AddCompany("22222222", "Bodil");
    AddCompany("33333333", "Carl");
    m_app.GetActiveDoc()->SetSeNr("11111111");
    CLoenView* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 3u);
    // Runs one statement over a connection opened and closed for it. Nothing tells the running
    // program, so its menu still lists the company as before.
    const auto elsewhere = [this](const char* sql, const char* seNr) {
        const platform::db::CAendring andetSted("den anden arbejdsstation", platform::db::kUdenSkaerm);
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        anden.GetDatabase().Execute(sql, {seNr});
        anden.CloseAll();
    };

    // Deleted elsewhere: "Medarbejdere" opens no list of it; the menu goes on with the first
    // company left.
    elsewhere("delete from Virksomhedsdata where se_nr = ?", "11111111");
    m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    ASSERT_TRUE(m_messages.AllShown());
    // The message names the company as the menu listed it, number and name, although its row can
    // no longer be read.
    EXPECT_NE(m_messages.Shown().back().find("11 11 11 11  Anders"), std::string::npos);
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2}));
    EXPECT_EQ(menu->GetCompanyChoice()->GetCount(), 2u);
    EXPECT_EQ(menu->GetCompanyChoice()->GetSelection(), 0);
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "22222222");

    // Archived elsewhere: the same for a dialog of the company.
    elsewhere("update Virksomhedsdata set ophoert = -1 where se_nr = ?", "22222222");
    m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
    Click(menu, CLoenView::ID_FIRMA);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "33333333");

    // A company still there: the command runs, after the list is read again.
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    // The earlier clicks opened nothing, so view 3 is new here and belongs to Carl, the last
    // company left.
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2, 3}));
}

TEST_F(CLoenViewTest, APlaceholderCompanyGoneElsewhereIsNotTakenForAnother)
{
    // Two new companies share the placeholder number; the chosen one is deleted elsewhere.
    AddCompany("11111111", "Anders");
    AddCompany("00000000", "Nyt firma 1");
    AddCompany("00000000", "Nyt firma 2");
    CLoenView* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 3u);
    // The number cannot tell the two new companies apart. After the deletion 00000000 is still
    // found, as "Nyt firma 1", so a check by number alone would open the wrong company's dialog.
    Choose(menu, 2);
    ASSERT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Nyt firma 2");
    {
        const platform::db::CAendring andetSted("den anden arbejdsstation", platform::db::kUdenSkaerm);
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        anden.GetDatabase().Execute("delete from Virksomhedsdata where navn = ?",
                                    {"Nyt firma 2"});
        anden.CloseAll();
    }
    m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
    Click(menu, CLoenView::ID_FIRMA);
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("00 00 00 00  Nyt firma 2"), std::string::npos);
    EXPECT_EQ(menu->GetCompanyChoice()->GetCount(), 2u);
    // The menu goes on with the first entry, Anders, and not with the other company under the same
    // zeros.
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "11111111");
}

TEST_F(CLoenViewTest, TheCompanyListAndDialogOfThisProgramLeaveTheMenuItsCompanyAndTabs)
{
    AddCompany("11111111", "Anders");
    AddCompany("23456788", "Bodil");
    m_app.GetActiveDoc()->SetSeNr("23456788");
    CLoenView* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    ASSERT_EQ(OpenNumbers(), (std::vector<int>{2, 3}));

    // Funktioner > Virksomheder... beside the menu empties the document's company; the list
    // is read again when its tab is shown. The menu's next button runs on its own company.
    Command(ID_VIRKSOMHEDER);
    Pump();
    auto* list = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    ASSERT_NE(list, nullptr);
    list->ReloadRows();
    Click(menu, CLoenView::ID_FERIEREGNSKAB);
    // View 3 has stayed open for Bodil, and 13 comes last. The click has put the menu's own
    // company back into the document, which the company list had emptied.
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2, 3, 1, 13}));
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "23456788");
    EXPECT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Bodil");

    // This program gives the company a new number in the company dialog: the screens under
    // the old number close, and the menu follows its company to the new one.
    Command(ID_VIRKSOMHEDER);
    Pump();
    wxTEST_DIALOG(Command(ID_FIRMA),
                  FirmaDialog(CFirmaOplysningerDlg::ID_SE_NR, "23 45 67 88", "12 34 56 74"));
    Pump();
    EXPECT_EQ(menu->GetCompanyChoice()->GetStringSelection().utf8_string(),
              "12 34 56 74  Bodil");
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    Click(menu, CLoenView::ID_FERIEREGNSKAB);
    // The order shows that the employee view was closed and opened anew: before the renumbering 3
    // stood ahead of 1, now it follows it.
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2, 1, 3, 13}));
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "12345674");
    EXPECT_EQ(m_app.GetViewSeNr(false), "12345674");

    // The same for the second of two new companies under the placeholder number, which
    // this program gives its number.
    AddCompany("00000000", "Nyt firma 1");
    AddCompany("00000000", "Nyt firma 2");
    // The two rows were written straight to the table, so the open menu has to read its list again
    // before they can be chosen.
    menu->ReloadRows();
    Choose(menu, 3);
    ASSERT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Nyt firma 2");
    Command(ID_VIRKSOMHEDER);
    Pump();
    wxTEST_DIALOG(Click(menu, CLoenView::ID_FIRMA),
                  FirmaDialog(CFirmaOplysningerDlg::ID_SE_NR, "00 00 00 00", "33 33 33 31"));
    Command(ID_VIRKSOMHEDER);
    Pump();
    // Opened once more with nothing typed: the number in the field shows that the menu asks for
    // the company it has followed, and not for "Nyt firma 1", which still has the zeros.
    wxTEST_DIALOG(Click(menu, CLoenView::ID_FIRMA),
                  FirmaDialog(CFirmaOplysningerDlg::ID_SE_NR, "33 33 33 31", nullptr));
    EXPECT_EQ(menu->GetCompanyChoice()->GetStringSelection().utf8_string(),
              "33 33 33 31  Nyt firma 2");
}

TEST_F(CLoenViewTest, ACompanyWhoseNumberAnotherWorkstationGaveToAnotherIsToldAsGone)
{
    // Both workstations find Anders under 12345674 and Bodil under 22222222.
    AddCompany("12345674", "Anders");
    AddCompany("22222222", "Bodil");
    m_app.GetActiveDoc()->SetSeNr("12345674");
    CLoenView* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Anders");
    // The other workstation gives Anders another number, and Bodil the one Anders had.
    const auto elsewhere = [this](std::vector<std::pair<const char*, const char*>> numre) {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        for (const auto& [fra, til] : numre)
            RenumberElsewhere(anden, fra, til);
        anden.CloseAll();
    };
    // Runs one command on a company whose number has changed hands and checks the outcome. vist is
    // the entry as the menu showed it before the change, which the message must repeat.
    const auto toldGone = [&](const std::function<void()>& kommando, const char* vist) {
        m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
        kommando();
        ASSERT_TRUE(m_messages.AllShown());
        EXPECT_NE(m_messages.Shown().back().find(vist), std::string::npos);
        // Nothing of Bodil opened; the menu goes on with the companies as they now are.
        EXPECT_EQ(OpenNumbers(), (std::vector<int>{2}));
        // An entry is eight digits in pairs with three spaces between them, then two spaces and
        // the name: 11 + 2 = 13 characters before "Anders".
        EXPECT_EQ(menu->GetCompanyChoice()->GetStringSelection().utf8_string().substr(13),
                  "Anders");
        EXPECT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Anders");
    };

    elsewhere({{"12345674", "33333331"}, {"22222222", "12345674"}});
    // The menu still holds 12345674 for Anders. That number exists but is now Bodil's, so number
    // and name no longer fit together and the command is refused; the menu then finds Anders under
    // 33333331.
    toldGone([&] { Click(menu, CLoenView::ID_MEDARBEJDERE); }, "12 34 56 74  Anders");
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "33333331");

    // Once more, for a dialog of the company.
    elsewhere({{"33333331", "23456788"}, {"12345674", "33333331"}});
    toldGone([&] { Click(menu, CLoenView::ID_FIRMA); }, "33 33 33 31  Anders");
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "23456788");

    // And for the main window's command on the menu's company.
    elsewhere({{"23456788", "12345674"}, {"33333331", "23456788"}});
    // By now Anders has gone from 23456788 back to 12345674 and Bodil has taken 23456788. The main
    // window's command has to notice this just as the menu's buttons do.
    toldGone([&] { Command(ID_MEDARBEJDERE); }, "23 45 67 88  Anders");
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "12345674");

    // The company the menu now shows, unchanged since, opens.
    Click(menu, CLoenView::ID_MEDARBEJDERE);
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2, 3}));
}

} // namespace
