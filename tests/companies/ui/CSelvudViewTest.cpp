/*
 * Checks the screen where users put together their own printouts: choosing fields, keeping several
 * named printouts, and exporting them as CSV or PDF. The fixture supplies a database with one
 * company, settings with two departments and a frame that owns the views. A test makes a view,
 * changes its sheet or calls its handlers, and then compares the list, the ticks and the stored
 * tables. Ticks reach the database when the view stores them, on an explicit Store or on a change
 * of printout. Some tests force a statement to fail or write through a second connection, to see
 * that the screen then shows what is really stored.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "../../companies/CompanyDbTest.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CViewRegistry.h"
#include "platform/Clock.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "platform/FileIo.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/ui/CSelvudSider.h"
#include "companies/ui/CSelvudView.h"
#include "print/ui/CUdskriftNavnDlg.h"

#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

/// Answers the name dialog with a typed name.
template <>
class wxExpectModal<CUdskriftNavnDlg> : public wxExpectModalBase<CUdskriftNavnDlg>
{
public:
    // Keeps the pointer and not a copy, so the text must outlive the modal call. The string
    // literals passed by the tests do.
    explicit wxExpectModal(const char* navn) : m_navn(navn) {}

protected:
    int OnInvoked(CUdskriftNavnDlg* dlg) const override
    {
        // The dialog is filled first, so that its own starting text cannot overwrite the typed
        // name. The transfer back is made by hand because no OK handler runs.
        dlg->TransferDataToWindow();
        dlg->GetNavnCtrl()->SetValue(wxString::FromUTF8(m_navn));
        dlg->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    const char* m_navn;
};

namespace
{

class SelvudViewTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        BringUpTables();
        CFirmaData firma;
        firma.se_nr = "12345678";
        firma.navn = "Bager";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
        m_doc.SetSeNr("12345678");
        // The second name is an older spelling as far as the screen is concerned: the tests see it
        // ticked as "sum af pensionsordning". Together the two names give the first printout its 2
        // ticks.
        m_settings.egenUdskriftFelter = {"navn", "sum af kapitalpension"};
        auto firmaSettings = std::make_unique<CFirmaSettings>("12345678");
        firmaSettings->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Lager"));
        firmaSettings->afdelinger.push_back(std::make_unique<CAfdSettings>(2, "Kontor"));
        m_settings.firmaer.push_back(std::move(firmaSettings));
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // Destroy on a frame only schedules the deletion, and handling the pending events carries
        // it out. Both must happen before the base class tears down, so that the views, which are
        // children of the frame, are gone while the database is still there.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        CompanyDbTest::TearDown();
    }
    // The view belongs to m_frame through the parent link, so tests must not delete it.
    // OnInitialUpdate is called here by hand and has to come before the view is used.
    CSelvudView* MakeView()
    {
        auto* view = new CSelvudView(m_frame, m_doc, m_alene.Kontekst());
        view->OnInitialUpdate();
        return view;
    }
    // Returns the field names in the order of the sheet's list, not in the order they were ticked.
    static std::vector<std::string> Ticked(CSelvudView& view)
    {
        return view.GetSheet()->GetUdvaelg()->GetSelectedNames();
    }

    CLoenDoc m_doc;
    CSettings m_settings;
    // Declared after m_settings because members are initialised in declaration order, and Ny is
    // handed that object.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

TEST_F(SelvudViewTest, AFreshDatabaseGetsTheFirstPrintoutFromTheSettings)
{
    EXPECT_TRUE(IsViewRegistered(17));
    EXPECT_TRUE(IsDialogRegistered(130));
    EXPECT_TRUE(IsDialogRegistered(201));
    CSelvudView* view = MakeView();
    EXPECT_EQ(view->GetTitle(), "Lav selv en udskrift - 12 34 56 78   Bager");
    ASSERT_EQ(view->GetUdskrifter()->GetCount(), 1U);
    EXPECT_EQ(view->GetUdskrifter()->GetString(0).utf8_string(), "Udskrift 1");
    // The only printout may not be deleted, so the button stays disabled until there are two.
    EXPECT_FALSE(view->GetSlet()->IsEnabled());
    EXPECT_EQ(Ticked(*view), (std::vector<std::string>{"navn", "sum af pensionsordning"}));
    // Shown, not stored: opening and leaving the screen unchanged stores nothing; a tick
    // stores the printout with its fields when the screen is left.
    CEgenUdskriftTabel udskrifter(&m_db);
    (void)view->Store(lagring::Lukning::Tvungen);
    EXPECT_TRUE(udskrifter.ReadAll().empty());
    // Entry 36 is "sum af ATP", as the stored names below show. The list allows several
    // selections, so this adds a tick and keeps the two that were there.
    view->GetSheet()->GetUdvaelg()->GetList()->SetSelection(36);
    (void)view->Store(lagring::Lukning::Tvungen);
    const std::vector<CEgenUdskriftData> gemte = udskrifter.ReadAll();
    ASSERT_EQ(gemte.size(), 1U);
    EXPECT_EQ(gemte[0].navn, "Udskrift 1");
    // The view must take over the id given to the new row, or a later store would not find the
    // printout it has just written.
    EXPECT_EQ(view->GetCurrentId(), gemte[0].id);
    EXPECT_EQ(CEgenUdskriftFelterTabel(&m_db).ReadFieldNames(gemte[0].id),
              (std::vector<std::string>{"navn", "sum af ATP", "sum af pensionsordning"}));

    CSelvudAfdeling* afd = view->GetSheet()->GetAfdeling();
    EXPECT_EQ(afd->GetAfdelinger(), (std::vector<int>{1, 2}));
    EXPECT_EQ(afd->GetFilterIndex(), 0);
    // The handler works as a toggle: with both departments selected it clears them, and with just
    // one selected, as further down, it selects all.
    afd->OnSelectAll();
    EXPECT_TRUE(afd->GetAfdelinger().empty());
    afd->GetList()->SetSelection(1);
    afd->OnSelectAll();
    EXPECT_EQ(afd->GetAfdelinger(), (std::vector<int>{1, 2}));
}

TEST_F(SelvudViewTest, TicksAreStoredPerPrintoutAndTheLastCannotBeDeleted)
{
    CSelvudView* view = MakeView();
    {
        // The spaces around the name are there to be trimmed; the list shows "Min liste".
        wxTEST_DIALOG(view->OnNew(), wxExpectModal<CUdskriftNavnDlg>("  Min liste  "));
    }
    ASSERT_EQ(view->GetUdskrifter()->GetCount(), 2U);
    EXPECT_EQ(view->GetUdskrifter()->GetString(1).utf8_string(), "Min liste");
    EXPECT_TRUE(view->GetSlet()->IsEnabled());
    // A new printout becomes the current one and starts without ticks, instead of inheriting those
    // of the printout shown before.
    EXPECT_TRUE(Ticked(*view).empty());

    view->GetSheet()->GetUdvaelg()->GetList()->SetSelection(36);
    view->GetUdskrifter()->SetSelection(0);
    // SetSelection on a list box sends no event, so the handler is called directly. Leaving a
    // printout stores its ticks, which is why "sum af ATP" is back when the selection returns to
    // row 1.
    view->OnSelectPrintout();
    EXPECT_EQ(Ticked(*view).size(), 2U);
    view->GetUdskrifter()->SetSelection(1);
    view->OnSelectPrintout();
    EXPECT_EQ(Ticked(*view), std::vector<std::string>{"sum af ATP"});

    // The id is saved first because the view moves on to another printout once this one is
    // deleted, and the id is needed to check that its field rows went too.
    const std::int32_t deleted = view->GetCurrentId();
    m_messages.Expect("Slet udskriften Min liste?", platform::ui::Answer::Yes);
    view->OnDelete();
    EXPECT_EQ(view->GetUdskrifter()->GetCount(), 1U);
    EXPECT_FALSE(view->GetSlet()->IsEnabled());
    EXPECT_EQ(Ticked(*view).size(), 2U);
    CEgenUdskriftFelterTabel felter(&m_db);
    EXPECT_TRUE(felter.ReadFieldNames(deleted).empty());
}

TEST_F(SelvudViewTest, APrintoutThatCannotBeDeletedStaysInTheList)
{
    CSelvudView* view = MakeView();
    {
        wxTEST_DIALOG(view->OnNew(), wxExpectModal<CUdskriftNavnDlg>("Min liste"));
    }
    const std::int32_t id = view->GetCurrentId();
    {
        // The space at the end of the text keeps it from also fitting a delete from
        // EgenUdskriftFelter. The failure lasts until the end of this block.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "delete from EgenUdskrift ");
        m_messages.Expect("Slet udskriften Min liste?", platform::ui::Answer::Yes);
        m_messages.Expect("Tabellen EgenUdskrift kunne ikke skrives");
        view->OnDelete();
    }
    // After the failed delete the list, the current id and the button are all as before, so the
    // user can try again.
    ASSERT_EQ(view->GetUdskrifter()->GetCount(), 2U);
    EXPECT_EQ(view->GetUdskrifter()->GetString(1).utf8_string(), "Min liste");
    EXPECT_EQ(view->GetCurrentId(), id);
    EXPECT_TRUE(view->GetSlet()->IsEnabled());
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(SelvudViewTest, ARenameThatCannotBeStoredIsToldOnce)
{
    CSelvudView* view = MakeView();
    // The first printout is not stored until it is renamed. This rename therefore creates the row,
    // and the next one becomes an UPDATE, the statement the planned failure is aimed at.
    wxTEST_DIALOG(view->OnRename(), wxExpectModal<CUdskriftNavnDlg>("Omdøbt"));
    ASSERT_EQ(CEgenUdskriftTabel(&m_db).ReadAll().size(), 1U);
    // A stored printout whose rename fails is told once, with the cause, and the list keeps
    // the old name.
    {
        // The closing quote after the table name keeps the text from fitting EgenUdskriftFelter.
        // SQLITE_CORRUPT is the code behind the cause given at the end of the expected message.
        platform::db::CPlannedStepFailure fejl({"UPDATE \"EgenUdskrift\"", "", SQLITE_CORRUPT});
        m_messages.Expect("Tabellen EgenUdskrift kunne ikke skrives.\n\nDatabasefilen er beskadiget.");
        wxTEST_DIALOG(view->OnRename(), wxExpectModal<CUdskriftNavnDlg>("Igen"));
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(view->GetUdskrifter()->GetString(0).utf8_string(), "Omdøbt");
}

// A field unticked whose row another workstation changed meanwhile: told once, the sheet
// ticks the fields as stored, and the next store starts from them.
TEST_F(SelvudViewTest, AFieldChangedElsewhereIsToldOnceAndTheStoredFieldsAreShown)
{
    CSelvudView* view = MakeView();
    {
        wxTEST_DIALOG(view->OnNew(), wxExpectModal<CUdskriftNavnDlg>("Min liste"));
    }
    view->GetSheet()->GetUdvaelg()->GetList()->SetSelection(36);
    // The tick must be stored first, so that there is a row for the other connection to change.
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    const std::int32_t id = view->GetCurrentId();
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
        // The printout has a single field row, which now says "navn" instead of "sum af ATP".
        // Unticking entry 36 then asks to remove a field that is no longer stored under that name.
        anden.GetDatabase().Execute(
            "update EgenUdskriftFelter set feltnavn = 'navn' where selvudId = ?", {id});
    }
    view->GetSheet()->GetUdvaelg()->GetList()->Deselect(36);
    m_messages.Expect("Feltet «sum af ATP» er ændret fra en anden arbejdsstation");
    EXPECT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Fejlet);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Ticked(*view), std::vector<std::string>{"navn"});
    // Nothing is ticked or unticked in between. This store succeeds because the failed one left
    // the sheet showing the stored field.
    EXPECT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    EXPECT_EQ(CEgenUdskriftFelterTabel(&m_db).ReadFieldNames(id),
              std::vector<std::string>{"navn"});
}

TEST_F(SelvudViewTest, RenameKeepsTheFieldsAndOutputsReportTheirResult)
{
    CSelvudView* view = MakeView();
    {
        wxTEST_DIALOG(view->OnRename(), wxExpectModal<CUdskriftNavnDlg>("Omdøbt"));
    }
    EXPECT_EQ(view->GetUdskrifter()->GetString(0).utf8_string(), "Omdøbt");
    EXPECT_EQ(Ticked(*view).size(), 2U);
    // The first printout is stored by its rename, under the new name.
    const std::vector<CEgenUdskriftData> gemte = CEgenUdskriftTabel(&m_db).ReadAll();
    ASSERT_EQ(gemte.size(), 1U);
    EXPECT_EQ(gemte[0].navn, "Omdøbt");


    const auto csv = m_folder.File("ud.csv");
    m_messages.Expect("Filen er dannet!");
    view->ExportCsvTo(csv);
    // No employees are added, so the file holds the heading line alone: quoted names, a semicolon
    // between them and CRLF at the end. The heading "sum pension" is shorter than the field name
    // shown on the screen.
    EXPECT_EQ(platform::file::ReadAll(csv).value_or(""), "\"navn\";\"sum pension\"\r\n");

    // The save dialog's answer is the file: the extension is added only when missing.
    for (const char* typed : {"x.csv", "y"})
    {
        SCOPED_TRACE(typed);
        m_messages.Expect("Filen er dannet!");
        wxTEST_DIALOG(view->ExportCsv(),
                      wxExpectModal<wxFileDialog>(m_folder.File(typed).string()));
    }
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("x.csv")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("x.csv.csv")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("y.csv")));
    // An existing file that only the added extension names is asked about first.
    m_messages.Expect("findes allerede", platform::ui::Answer::No);
    // "y" becomes y.csv, which the loop above created, so the user is asked. After No, no message
    // about a finished file is expected.
    wxTEST_DIALOG(view->ExportCsv(), wxExpectModal<wxFileDialog>(m_folder.File("y").string()));

    view->GetSheet()->GetUdvaelg()->OnDeselectAll();
    // Cancelling the question about the paper direction ends in the message that the PDF could not
    // be saved, so the user is not left thinking a file was made.
    m_messages.Expect("papirretningen", platform::ui::Answer::Cancel);
    m_messages.Expect("PDF'en kunne ikke gemmes.");
    view->SaveAsPdfTo(m_folder.File("ud.pdf"));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(SelvudViewTest, PeriodPageFollowsTheDateOptions)
{
    // The period page takes its starting values from the clock, so it is fixed before the view is
    // built.
    platform::clock::Set(platform::CDateTime(2024, 12, 10));
    {
        CSelvudView* view = MakeView();
        CSelvudPeriode* periode = view->GetSheet()->GetPeriode();
        EXPECT_TRUE(periode->UsesDatePickers());
        EXPECT_FALSE(periode->Radio(CSelvudPeriode::ID_BEGGE)->IsShown());
        const SelvudPeriode p = periode->GetPeriode();
        EXPECT_EQ(p.basis, 0);
        EXPECT_EQ(p.art, 2);
        EXPECT_EQ(p.maaned, 11);
        EXPECT_EQ(p.maanedAar, "2024");
        EXPECT_EQ(periode->Radio(CSelvudPeriode::ID_MAANED)->GetLabel().utf8_string(),
                  "Datoen skal ligge i denne måned:");
    }
    // The new view below is what picks up these two changes: without date pickers the page uses
    // text fields, and bOpgoerPaaEnDato moves basis from 0 to 2.
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    m_settings.bOpgoerPaaEnDato = true;
    CSelvudView* view = MakeView();
    CSelvudPeriode* periode = view->GetSheet()->GetPeriode();
    EXPECT_FALSE(periode->UsesDatePickers());
    auto* fra = static_cast<wxTextCtrl*>(periode->FindWindow(CSelvudPeriode::ID_FRA_TEKST));
    EXPECT_EQ(fra->GetValue(), "10-12-2024");
    // ChangeValue sends no event, so the page has to read the field when the period is asked for
    // and cannot rely on having seen the edit.
    fra->ChangeValue("ikke en dato");
    periode->Radio(CSelvudPeriode::ID_INTERVAL)->SetValue(true);
    const SelvudPeriode p = periode->GetPeriode();
    EXPECT_EQ(p.basis, 2);
    EXPECT_EQ(p.art, 1);
    // The end date was not touched and keeps the clock's date, so one bad field does not spoil the
    // other.
    EXPECT_EQ(p.til, platform::CDateTime(2024, 12, 10));
    // A refused date is no date, never silently today: the output is not made.
    EXPECT_NE(p.fra, platform::CDateTime(2024, 12, 10));
    const auto csv = m_folder.File("ud.csv");
    // Three ways to be wrong: text that is no date, a year far out of range, and a day that
    // February does not have. Each must give the message and leave no file behind.
    for (const char* typed : {"ikke en dato", "1-1-0234", "31-02-2024"})
    {
        SCOPED_TRACE(typed);
        fra->ChangeValue(typed);
        m_messages.Expect("er ikke en gyldig dato");
        view->ExportCsvTo(csv);
        EXPECT_FALSE(std::filesystem::exists(csv));
    }
    fra->ChangeValue("01-12-2024");
    EXPECT_EQ(periode->GetPeriode().fra, platform::CDateTime(2024, 12, 1));
}

} // namespace
