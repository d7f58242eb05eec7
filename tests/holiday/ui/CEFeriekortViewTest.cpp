/*
 * Drives the eFeriekort tab and the card dialog through real wx controls on a test database, with
 * the clock and the message boxes under the test's control. The fixture stores one company and one
 * employee, then tests type into fields, press buttons or call handlers directly, and compare the
 * controls with what was stored. Expected messages are registered before the action that shows
 * them. The dialog tests reuse the same fixture but work on the stored card for 2018.
 */
#include "ui/WxTesting.h"
#include "platform/db/Aendring.h"
#include "common/AleneSkaerm.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/ui/CViewRegistry.h"
#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CEFeriekortTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/EFeriekortSkema.h"
#include "holiday/ui/CEFeriekortDlg.h"
#include "holiday/ui/CEFeriekortView.h"

#include "platform/Clock.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using platform::CDateTime;
using platform::ui::Answer;
namespace
{

// The screens show this number as "01 01 80-1235", while the tables and CollectIncluded use the
// plain digits.
const std::string kCpr = "0101801235";
const std::string kSeA = "11111111";

/// A company under ACF with one employee paid in March 2018, the clock in April 2018.
class EFeriekortViewTest : public testsupport::StartetDbTest
{
protected:
    // The base class comes first because it prepares the database the records go into. Company and
    // employee are stored before any view is created, and the document must already point at the
    // company when a view opens.
    void SetUp() override
    {
        StartetDbTest::SetUp();
        platform::clock::Set(CDateTime(2018, 4, 2, 10, 0));
        m_settings.SetDefaults();
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.navn = "Bager";
        firma.cvr_nr = "12345678";
        firma.mo_kode = "1234";
        EXPECT_EQ(firmaer.Write(firma, true), 1);
        AddEmployee("acf");
        m_doc.SetSeNr(kSeA);
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // wx deletes a destroyed frame later, from its pending list. Processing pending events
        // here removes the frame and its views while the database is still there.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        // The clock is shared by the whole process, so the fixed time must not follow into later
        // tests.
        platform::clock::Reset();
        DbTest::TearDown();
    }
    // The scheme goes into the extra record, not the main one. That record copies its common
    // values from m, so m must be complete before SetFromMedarbejder is called.
    void AddEmployee(const std::string& ordning)
    {
        CMedarbejderData m;
        m.se_nr = kSeA;
        m.cpr_nr = kCpr;
        m.nyeste = true;
        m.navn = "Søren Ærø";
        m.startdato = CDateTime(2018, 3, 1);
        m.slutdato = m.dispdato = CDateTime(2018, 3, 31);
        m.ansatdato = CDateTime(2010, 1, 1);
        m.bogf_ferie = 1000;
        m.feriepes_til_dato_sidste_periode = 2000;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(m);
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
    }
    // Each call makes a new view that reads the stored settings again. The frame is its parent and
    // deletes it, so tests must not. OnInitialUpdate is called by hand, as no framework does it
    // here.
    CEFeriekortView* View()
    {
        auto* view = new CEFeriekortView(m_frame, m_doc, m_alene.Kontekst());
        view->OnInitialUpdate();
        return view;
    }
    // Reads the company afresh, so the result is what was saved and not what a view holds.
    std::string StoredFilnavn()
    {
        CFirmaData firma;
        EXPECT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSeA, &firma));
        return firma.eferiekort_filnavn;
    }
    // Sends the click straight to the button's handlers and returns when they are done, so results
    // can be checked at once. The id must belong to a child of parent, as the pointer is used
    // without a test.
    static void Click(wxWindow* parent, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(parent->FindWindow(id));
        parent->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }

    CLoenDoc m_doc;
    CSettings m_settings;
    // Members are initialised in the order they are declared, so this must stay below m_settings,
    // which its initialiser uses.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

TEST_F(EFeriekortViewTest, NoMoCodeNoFileOfAnyType)
{
    EXPECT_TRUE(IsViewRegistered(22));
    CFirmaData firma;
    EXPECT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSeA, &firma));
    firma.mo_kode.clear();
    EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, false), 1);
    CEFeriekortView* view = View();
    // rfind from position 0 can only match at the start, so this tests the title's beginning and
    // leaves the rest open.
    EXPECT_EQ(view->GetTitle().rfind("eFeriekort - ", 0), 0u);
    // The name already has its ending, so the check after the loop looks for the very file that
    // would have been written.
    const auto file = m_folder.File("kort.xml");
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE(type);
        view->SetReportType(type);
        view->Filnavn()->ChangeValue(wxString::FromUTF8(file.string()));
        // The message names the window where the code is typed.
        m_messages.Expect("Der mangler en MO-kode for virksomheden. Den angives i hovedmenuen "
                          "under knappen \"Firma\" (vinduet \"Firma oplysninger\")");
        view->OnMakeFile();
        EXPECT_TRUE(m_messages.AllShown());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(EFeriekortViewTest, TheFileNameGetsItsEndingAndIsKeptWithTheCompanyOnClose)
{
    CEFeriekortView* view = View();
    // typed goes into the field; kept must afterwards be both in the field and in the database.
    // The check for an ending ignores case, ".xml" alone counts as a name without one, and ".12"
    // in a date is not taken for an extension.
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // A name with an extension of its own is kept as typed, as the save dialogs keep it.
    const Case cases[] = {{"kort", "kort.xml"},
                          {"KORT.XML", "KORT.XML"},
                          {".xml", ".xml.xml"},
                          {"fil.txt", "fil.txt"},
                          {"Løn 01.12", "Løn 01.12.xml"}};
    // The same view takes the names in turn, so a close must also notice a change made after an
    // earlier close.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        view->Filnavn()->ChangeValue(wxString::FromUTF8(c.typed));
        Click(view, CEFeriekortView::ID_LUK);
        EXPECT_EQ(view->Filnavn()->GetValue().utf8_string(), c.kept);
        EXPECT_EQ(StoredFilnavn(), c.kept);
    }
    // An emptied name is kept too; the next "Dan fil" asks for one.
    view->Filnavn()->ChangeValue("");
    Click(view, CEFeriekortView::ID_LUK);
    // An empty name stays empty instead of becoming ".xml", and a newly opened view shows it empty
    // rather than proposing a default.
    EXPECT_EQ(StoredFilnavn(), "");
    EXPECT_EQ(View()->Filnavn()->GetValue(), "");
    m_messages.Expect("Hvilken fil skal indberetning gemmes i?");
    view->OnMakeFile();
}

TEST_F(EFeriekortViewTest, AnnualCardsNeedChosenEmployeesAndAYearUpTo2100)
{
    CEFeriekortView* view = View();
    view->SetReportType(2);
    view->Filnavn()->ChangeValue(wxString::FromUTF8(m_folder.File("aar.xml").string()));
    ASSERT_EQ(view->Liste()->GetItemCount(), 1);
    EXPECT_EQ(view->Liste()->GetItemText(0, 0).utf8_string(), "01 01 80-1235");

    // The year is invalid too, but the message is about employees: the selection is checked before
    // the year.
    view->Aar()->ChangeValue("1850");
    m_messages.Expect("Der er ikke valgt nogen medarbejdere");
    view->OnMakeFile();

    view->Liste()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Highlighting a row is not enough; MarkSelected turns the highlighted rows into included
    // ones, and only those are collected.
    view->MarkSelected(true);
    EXPECT_EQ(view->CollectIncluded(), std::vector<std::string>{kCpr});
    // The nearest years that are refused on either side; 2100 below gets past this check.
    for (const char* aar : {"1899", "2101"})
    {
        view->Aar()->ChangeValue(aar);
        m_messages.Expect("Angiv det år feriekortene gælder");
        view->OnMakeFile();
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("aar.xml")));
    // 2100 is a year, but the employee has no holiday pay that year: without a card to
    // send, no file is made, and the message names the employee.
    view->Aar()->ChangeValue("2100");
    m_messages.Expect("Ingen af de valgte medarbejdere har et eFeriekort at indberette. Disse "
                      "mangler feriepenge eller feriedage:\n\n01 01 80-1235");
    view->OnMakeFile();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("aar.xml")));

    // Excluded again, it is no longer chosen.
    view->MarkSelected(false);
    EXPECT_TRUE(view->CollectIncluded().empty());
}

TEST_F(EFeriekortViewTest, AMonthlyFileIsMadeAndValid)
{
    CEFeriekortView* view = View();
    auto* maaned = dynamic_cast<wxChoice*>(view->FindWindow(CEFeriekortView::ID_MAANED));
    ASSERT_NE(maaned, nullptr);
    EXPECT_EQ(maaned->GetSelection(), 3); // the clock's April
    // The choice counts from zero, so 3 is April and 2 is March, the month the employee was paid.
    maaned->SetSelection(2);
    const auto file = m_folder.File("maaned");
    view->Filnavn()->ChangeValue(wxString::FromUTF8(file.string()));
    // Expect needs only part of the message: the same message also holds the file's path, which is
    // checked below.
    m_messages.Expect("Filen er dannet og kan indsendes til www.eferiekort.dk");
    view->OnMakeFile();
    EXPECT_TRUE(m_messages.AllShown());
    const std::string written = file.string() + ".xml";
    EXPECT_TRUE(ValidatesAgainstSchema(written));
    // The message says where the file is.
    EXPECT_NE(m_messages.Shown().back().find("Filen ligger her:\n" + written), std::string::npos)
        << m_messages.Shown().back();
    // The ending is added in the field as well, so the user sees the name that was actually used.
    EXPECT_EQ(view->Filnavn()->GetValue().utf8_string(), written);
}

TEST_F(EFeriekortViewTest, ANameStoredElsewhereAfterMakingTheFileStaysAtTheClose)
{
    CEFeriekortView* view = View();
    dynamic_cast<wxChoice*>(view->FindWindow(CEFeriekortView::ID_MAANED))->SetSelection(2);
    const auto file = m_folder.File("maaned");
    view->Filnavn()->ChangeValue(wxString::FromUTF8(file.string()));
    m_messages.Expect("Filen er dannet og kan indsendes til www.eferiekort.dk");
    view->OnMakeFile();
    EXPECT_TRUE(m_messages.AllShown());
    // Making the file already stores the name, so the close further down has nothing new to save.
    EXPECT_EQ(StoredFilnavn(), file.string() + ".xml");

    // Another workstation stores its own name while this tab stays open, untouched.
    {
        // A second connection to the same database writes behind the open view's back, and is
        // closed again before the view is used.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        CFirmaData firma;
        ASSERT_TRUE(CVirksomhedsdataTabel(&anden).ReadBySeNr(kSeA, &firma));
        firma.eferiekort_filnavn = "andet.xml";
        ASSERT_EQ(CVirksomhedsdataTabel(&anden).Write(firma, false), 1);
        anden.CloseAll();
    }
    Click(view, CEFeriekortView::ID_LUK);
    // Closing may save only a name changed in this view. Writing the field back regardless would
    // replace "andet.xml" with the older name.
    EXPECT_EQ(StoredFilnavn(), "andet.xml");
}

class EFeriekortDlgTest : public EFeriekortViewTest
{
protected:
    // Gives null when the id is missing or is not a text field.
    wxTextCtrl* Felt(CEFeriekortDlg& dlg, int id)
    {
        return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    }
    // Reads the 2018 card from the database, so edits still in the dialog do not show. If there is
    // none, the test fails and a default card is returned.
    CEFeriekortData Stored()
    {
        CEFeriekortData kort;
        EXPECT_TRUE(CEFeriekortTabel(&m_db).Find(kCpr, kSeA, 2018, kort));
        return kort;
    }
};

TEST_F(EFeriekortDlgTest, OpeningStoresTheCardAndTypedAmountsAreNormalised)
{
    CEFeriekortDlg dlg(&m_db, m_settings, kCpr, kSeA, 2018);
    // Called by hand because wx does this only when a dialog is shown, and this one never is.
    dlg.TransferDataToWindow();
    // Stored on opening, whatever the user does next.
    const CEFeriekortData opened = Stored();
    EXPECT_GT(opened.id, 0);
    EXPECT_EQ(Felt(dlg, CEFeriekortDlg::ID_AAR)->GetValue(), "2018");
    EXPECT_TRUE(Felt(dlg, CEFeriekortDlg::ID_NETTO)->IsEditable());

    wxTextCtrl* netto = Felt(dlg, CEFeriekortDlg::ID_NETTO);
    netto->ChangeValue("75,5");
    // ChangeValue sends no event, so leaving the field is simulated here. The amount is then
    // rewritten with two decimals, a decimal comma and a dot between thousands.
    dlg.Forlad(netto);
    EXPECT_EQ(netto->GetValue(), "75,50");
    netto->ChangeValue("1234,5");
    dlg.Forlad(netto);
    EXPECT_EQ(netto->GetValue(), "1.234,50");

    // No to the question keeps what was typed and what is stored.
    m_messages.Expect("Overskriv data i dette feriekort?", Answer::No);
    wxCommandEvent hent(wxEVT_BUTTON, CEFeriekortDlg::ID_HENT_DATA);
    dlg.OnHentData(hent);
    EXPECT_EQ(netto->GetValue(), "1.234,50");
    // Typed amounts reach the database only through Gem, so the stored card is still as it was on
    // opening.
    EXPECT_EQ(Stored().Netto_feriepenge_beloeb, opened.Netto_feriepenge_beloeb);

    ASSERT_TRUE(dlg.Gem());
    EXPECT_EQ(Stored().Netto_feriepenge_beloeb, 1234.5);
    // The total is worked out again when saving, from the new net amount plus the stored surplus,
    // and does not keep its old value.
    EXPECT_EQ(Stored().Netto_til_ferie_ialt_beloeb,
              1234.5 + opened.SH_Fritvalgoverskud_netto_beloeb);

    // A card deleted meanwhile is not added again: the dialog stays open and says so.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from EFeriekort", {});
    }
    m_messages.Expect("Feriekortet kunne ikke gemmes");
    EXPECT_FALSE(dlg.Gem());
    CEFeriekortData gone;
    EXPECT_FALSE(CEFeriekortTabel(&m_db).Find(kCpr, kSeA, 2018, gone));
}

TEST_F(EFeriekortDlgTest, OutsideAcfTheAmountsCanOnlyBeRead)
{
    CMedarbejdereExtraData extra;
    EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).ReadCurrent(kSeA, kCpr, extra));
    // The fixture stored "acf", so the letter case is the only difference, and it is enough to
    // make the amounts read-only. It must be saved before the dialog is constructed.
    extra.feriepengeUdbetaler = "ACF";
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, false));
    CEFeriekortDlg dlg(&m_db, m_settings, kCpr, kSeA, 2018);
    dlg.TransferDataToWindow();
    EXPECT_FALSE(Felt(dlg, CEFeriekortDlg::ID_FERIEDAGE)->IsEditable());
    EXPECT_FALSE(Felt(dlg, CEFeriekortDlg::ID_NETTO)->IsEditable());
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "eFeriekort for 01 01 80-1235 Søren Ærø");
}

} // namespace
