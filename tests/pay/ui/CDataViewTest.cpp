/*
 * Drives the pay view through its real pages, selectors and buttons against a test database, and
 * checks both what the view shows and what the rows hold afterwards. A shared fixture freezes the
 * clock and stores one company with two employees; a test gives a period, types into pages, and
 * then causes a store by choosing another employee, leaving the view or closing its tab. Expected
 * questions are queued with their answers before the action that raises them, and a queued
 * callback runs while its question is up. Another workstation is played by a second connection to
 * the same database, and failing reads or writes by planned step failures or a trigger. Views are
 * built either directly on the fixture's own document or through the application's switchboard on
 * its active document.
 */
#include "ui/WxTesting.h"
#include "ui/Brugerhaendelser.h"

#include "../../app/ui/AppFixture.h"
#include "pay/ui/OkDialoger.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CSorteretVaelger.h"
#include "data/ui/CommandIds.h"
#include "employees/ui/CprDlgExpect.h"
#include "data/ui/CDialogRegistry.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CSettingsExtraTabel.h"
#include "employees/SkattekortTestSupport.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CAnsatView.h"
#include "employees/ui/CDiverse.h"
#include "employees/ui/CFritvalgDlg.h"
#include "employees/ui/CStamdata.h"
#include "employees/ui/CeIndkomst.h"
#include "employees/ui/CSkattekort.h"
#include "employees/ui/CTFDlg.h"
#include "employees/ui/CTaellevaerk.h"
#include "payslips/CLoensedelKoersel.h"
#include "payslips/CMailLoensedler.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "pay/CLoenBeregner.h"
#include "pay/CLoenperiode.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/CLoenVisning.h"
#include "pay/ui/AnsatPeriodeKommandoer.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CDataView.h"
#include "pay/ui/CLoenperiodeDlg.h"
#include "employees/ui/COverfoerFritvalgDlg.h"
#include "statistics/CStatistikTabel.h"
#include "statistics/ui/CStatistikDlg.h"
#include "payments/ui/CPension.h"

#include "common/TabelLaesefejl.h"
#include "platform/Clock.h"
#include "platform/db/StepFailure.h"
#include "print/CRecordingDevice.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/prntbase.h>
#include <wx/textctrl.h>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::ui::Answer;

namespace
{

// The fixture stores its company under this number, and the helpers that look up one employee pass
// it along with the CPR number. Rows stored under another number would not be found by them. The
// view's title shows it grouped, as 12 34 56 74.
const std::string kSe = "12345674";

// Dialog 197 as the S&H or free-choice page opens it: its caption and accrual label.
class ExpectOverfoer : public wxExpectModalBase<COverfoerFritvalgDlg>
{
public:
    ExpectOverfoer(std::string titel, std::string optjening)
        : m_titel(std::move(titel)), m_optjening(std::move(optjening))
    {
    }

protected:
    // Runs when the page calls ShowModal on the dialog, so no modal loop is entered. It compares
    // the caption and the label, then answers Cancel, so the check ends without a transfer being
    // confirmed.
    int OnInvoked(COverfoerFritvalgDlg* dlg) const override
    {
        EXPECT_EQ(dlg->GetTitle().utf8_string(), m_titel);
        EXPECT_EQ(dlg->FindWindow(COverfoerFritvalgDlg::ID_OPTJENING)->GetLabel().utf8_string(),
                  m_optjening);
        return wxID_CANCEL;
    }

private:
    std::string m_titel;
    std::string m_optjening;
};

// Dialog 204 answered with the given button; the rows it shows are kept.
class ExpectAendringer : public wxExpectModalBase<CAendringerDlg>
{
public:
    // The vector is held by reference, so it must outlive the expectation. Rows are appended to
    // whatever it already holds; a caller that uses the same vector for two dialogs clears it in
    // between.
    ExpectAendringer(int svar, std::vector<std::string>& felter) : m_svar(svar), m_felter(felter)
    {
    }

protected:
    // The method is const because the wx base class declares it so. It can still fill the caller's
    // vector, since constness does not reach through a reference member.
    int OnInvoked(CAendringerDlg* dlg) const override
    {
        wxListCtrl* liste = dlg->GetList();
        // Joins columns 1 to 3 of each row with bars and leaves column 0 out. A changed salary
        // thus becomes "Fast løn|20.000,00|21.000,00": the field, the old value and the new one,
        // which a test can search for as one string.
        for (long i = 0; i < liste->GetItemCount(); ++i)
            m_felter.push_back((liste->GetItemText(i, 1) + "|" + liste->GetItemText(i, 2) + "|"
                                + liste->GetItemText(i, 3))
                                   .utf8_string());
        return m_svar;
    }

private:
    int m_svar;
    std::vector<std::string>& m_felter;
};


// Fixture for the pay view tests. It holds a document and a frame of its own for views built by
// MakeView, next to the application object inherited from AppFixture. The helpers named after
// stored things read the database afresh, so they show what was written, whatever the view holds
// in memory.
class DataViewTest : public AppFixture
{
protected:
    // The base class goes first because the company and the employees are stored through the
    // application's database. Both employees start without period dates, which is why the period
    // selector of a new view first says "Ingen slutdato".
    void SetUp() override
    {
        AppFixture::SetUp();
        // The frozen day decides the lock. A disposition date of 27 March is still ahead and
        // leaves the period editable, while 14 March has passed and makes the view open it locked.
        // Moving this date changes the outcome of the tests that rely on either.
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        Medarbejder("0101800001", "Anna");
        Medarbejder("0202900002", "Bent");
        // MakeView hands this document to the view. Views opened through the application use the
        // active document instead, which ShowCompany prepares, so a test has to select employees
        // in the document that its view will read.
        m_doc.SetSeNr(kSe);
        // wxWidgets owns the frame once it exists, so it is created with new and ended with
        // Destroy, not delete. Views made under it go with it.
        m_testFrame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    // Destroy on a top-level window only schedules the deletion, so pending events are run before
    // the base class takes the application down. Otherwise views under the frame could outlive the
    // database they were given. The clock is reset so that the frozen day does not reach other
    // tests.
    void TearDown() override
    {
        m_testFrame->Destroy();
        Pump();
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    // Stores a current row with a fixed salary of 20,000 and no period. The birth date is the same
    // for each employee and does not follow the CPR number. In the calls to Save here, true adds a
    // new row and false updates the one that exists.
    void Medarbejder(const std::string& cpr, const std::string& navn)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.fast_lon = 20000;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    /// A tax card valid from 2024 on, so that storing and closing do not warn of its lack.
    void Skattekort(const std::string& cpr)
    {
        testsupport::GemSkattekort(m_app.GetDatabase(), kSe, cpr, CDateTime(2024, 1, 1));
    }
    // Builds the view without the application's switchboard, so the initial update has to be
    // called by hand. The view keeps using the dialog object later, for instance when a new period
    // is started, so that object must live as long as the view. The sheet may be null on return if
    // the view found nobody to show.
    CDataView* MakeView(IPeriodeDialoger& dialoger)
    {
        auto* view = new CDataView(m_testFrame, m_doc, m_app.Kontekst(), &dialoger);
        view->OnInitialUpdate();
        return view;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the read
    // fails the test is marked failed but goes on with the default record, so later mismatches in
    // the same test may follow from this one.
    CMedarbejderData Stored(const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, cpr, m));
        return m;
    }
    std::string StoredOrdning(const std::string& cpr)
    {
        std::string udbetaler;
        EXPECT_TRUE(CMedarbejdereExtraTabel(m_app.GetDatabase())
                        .GetFeriepengeUdbetaler(kSe, cpr, udbetaler));
        return udbetaler;
    }
    // Counts regular files in the folder and below it, so a PDF placed in a subfolder is counted
    // too. The error code overload makes a folder that does not exist count as 0 instead of
    // throwing.
    static int Files(const std::filesystem::path& folder)
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    // The condition is added to the statement as raw SQL, so it must use the values as stored: a
    // true flag is -1, not 1. "nyeste = -1" finds the current row and "nyeste = 0" the closed
    // ones.
    long Rows(const std::string& where)
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        tabel.OpenSql(tabel.TableSql("select count(*) as n from %s where " + where));
        const long n = tabel.Recordset().GetFieldValue("n").AsLong();
        tabel.Close();
        return n;
    }

    /// Types a value into a field of a page; leave: the field then loses the focus.
    static void Type(wxWindow* page, int id, const char* value, bool leave)
    {
        // ASSERT leaves only this helper, not the test that called it, so a missing field is
        // reported while the test carries on. SetValue sends a text event of its own, as typing
        // does; ChangeValue would not.
        auto* ctrl = dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
        ASSERT_NE(ctrl, nullptr);
        ctrl->SetValue(wxString::FromUTF8(value));
        if (!leave)
            return;
        // The focus event is made by hand and sent to the control's handler, so the page reacts as
        // if the user had left the field, without depending on which window really has the focus.
        // The event object is set so that handlers can tell the sender.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(lost);
    }
    // Reads the stored lines for the period that ends on 31 March 2024, the one most helpers here
    // create. Lines still being edited on the page do not appear, which lets a test tell typing
    // from storing.
    std::vector<CTillaegFradragData> Lines(const std::string& cpr)
    {
        std::vector<CTillaegFradragData> lines;
        EXPECT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                        .ReadPeriod(cpr, kSe, CDateTime(2024, 3, 31), lines));
        return lines;
    }
    // Gives a view on the first employee with a March period already started. The setting is
    // switched on so that a store asks first, and the three dates are what the dialog object will
    // answer: start, end and disposition date. They must be set before the period is started,
    // because no real dialog is shown.
    CDataView* ViewWithMarch(COkDialoger& dialoger)
    {
        m_app.GetSettings().bSpoergGem = true;
        dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
        CDataView* view = MakeView(dialoger);
        view->OnStartNyLoenperiode();
        return view;
    }
    std::vector<CStatistikData> Statistik(const std::string& cpr)
    {
        return CStatistikTabel(m_app.GetDatabase()).ReadAllRows(kSe, cpr);
    }
    // SetSelection does not send an event, so the choice event is built and sent here. The entry
    // is a position in the list, not the code that is stored: for the job status, entry 3 is
    // stored as 9 and entry 1 as 3, and for the terms of employment entry 0 is stored as 1.
    static void Choose(CStatistikDlg* page, int id, int entry)
    {
        auto* choice = dynamic_cast<wxChoice*>(page->Control(id));
        choice->SetSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, id);
        chosen.SetEventObject(choice);
        chosen.SetInt(entry);
        choice->GetEventHandler()->ProcessEvent(chosen);
    }

    /// Anna in March, and the pay view opened on her through the switchboard, as "Vælg" in
    /// the employee list opens it.
    CDataView* OpenPayViewOnAnna()
    {
        // Writes the March dates straight into the current row, so the view opens on an existing
        // period and no new-period command is needed. A salary stored earlier in the test is kept,
        // because the row is read first and only its dates are changed.
        CMedarbejderData anna = Stored("0101800001");
        anna.startdato = CDateTime(2024, 3, 1);
        anna.slutdato = CDateTime(2024, 3, 31);
        anna.dispdato = CDateTime(2024, 3, 27);
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(anna, false));
        ShowCompany();
        // The selection must be in place before the view is created, as it decides whom the view
        // opens on. Number 4 is the pay view and 3 the employee list, as the casts on IsViewOpen
        // show.
        m_app.GetActiveDoc()->ValgteMedarbejdere() = {"0101800001"};
        m_app.CreateView(4);
        auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
        EXPECT_NE(view, nullptr);
        return view;
    }
    /// Anna's payslips go by mail, as PDFs protected by "Hemmelig42"; the view shows her
    /// stored period again.
    void MailTilAnna(CDataView* view)
    {
        // Reads and updates the extra row, so that row must exist already; the tests call this
        // after a period has been started. The reload at the end is needed because the view read
        // the employee before the mail settings were changed behind its back.
        CMedarbejdereExtraData x;
        CMedarbejdereExtraTabel extra(m_app.GetDatabase());
        ASSERT_TRUE(extra.ReadCurrent(kSe, "0101800001", x));
        x.mailFormat = 4;
        x.mailKodeord = "Hemmelig42";
        ASSERT_TRUE(extra.Save(x, false));
        view->ReloadEmployee();
    }
    /// Types the fixed salary on the pay page without leaving the field.
    static void TypePay(CDataView* view, const char* value)
    {
        // Leaves the focus event out on purpose. A store that took values only from fields already
        // left would miss this text, so tests using it also check that the store collects the
        // field still being typed in.
        Type(view->GetSheet()->GetLoen(), CLoenRegler::ID_FAST_LON, value, false);
    }
    /// The company's screens open in the program, which asks before it stores.
    void ShowCompany()
    {
        // The company's settings are added only when missing, because one test may call this
        // several times through EmployeeList and OpenPayViewOnAnna, and each call would otherwise
        // add a second entry.
        if (m_app.GetSettings().FindFirma(kSe) == nullptr)
            m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        m_app.GetSettings().bSpoergGem = true;
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }
    /// The employee list with one employee selected.
    CAnsatView* EmployeeList(const std::string& visning)
    {
        // The argument is the CPR number as the list shows it, such as "01 01 80-0001", not the
        // ten digits stored. With a number that matches no row, the loop leaves nothing selected.
        ShowCompany();
        m_app.OpenView(3);
        auto* liste = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
        EXPECT_NE(liste, nullptr);
        if (liste == nullptr)
            return nullptr;
        wxListCtrl* list = liste->GetList();
        // Each row is set explicitly, to selected or not, so a selection left from an earlier call
        // is removed. The list's own handler is then called once, after the whole selection is in
        // place.
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, list->GetItemText(i, 0) == visning ? wxLIST_STATE_SELECTED : 0,
                               wxLIST_STATE_SELECTED);
        liste->OnItemChanged();
        return liste;
    }

    CLoenDoc m_doc;
    wxFrame* m_testFrame = nullptr;
};

// Follows one period through its life: started, edited, stored by a change of employee, closed and
// opened again. The row count tells the states apart: one current row while open, a booked and an
// empty current row once closed, and one row again after reopening.
TEST_F(DataViewTest, StartEditStoreAndCloseAPeriod)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "Ingen slutdato");
    EXPECT_EQ(view->GetSheet()->GetActiveIndex(), CDataPropertySheet::kStamdata);

    view->OnStartNyLoenperiode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    EXPECT_EQ(view->GetTitle(), "Løn - 12 34 56 74   Bageriet");

    // "Fast løn" changed on the pay page and stored by choosing the next employee.
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    // Amounts are typed in Danish notation, with a point between thousands and a comma before
    // decimals, so this is 25000. The text is only in the field until the change of employee below
    // asks about it.
    fastLon->SetValue("25.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    // Going back from Bent needs no queued question: nothing was typed for him, so there is
    // nothing to store. The record is read again, so the 25000 checked next comes from the
    // database.
    view->SelectCpr("0101800001");
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 25000);

    // Anna has no ATP hours: told before the close, which goes on on Yes. Changed since
    // printing: the warning, then the close.
    m_messages.Expect("01 01 80-0001  Anna: intet ATP (ingen ATP-timer)", Answer::Yes);
    m_messages.Expect("Der er blevet foretaget ændringer siden lønafregningen", Answer::Yes);
    // The same command both closes and reopens. With an open period it closes, after the two
    // questions queued above in the order they come; once the employee is between periods, the
    // button is relabelled and the command reopens.
    view->OnAfslutGenaabenPeriode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "Mellem perioder");
    EXPECT_EQ(view->GetButton(CDataView::ID_AFSLUT)->GetLabel().utf8_string(), "Genåben periode");
    // Closing leaves a current row without an end date, stored as 0, beside the booked row. Later
    // code in this test relies on that pair when it reads the booked row by "nyeste = 0".
    EXPECT_EQ(Rows("cpr_nr = '0101800001' and nyeste = -1 and slutdato = 0"), 1);

    CMedarbejderData booked;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = 0"),
                                {std::string("0101800001")}, booked));
    EXPECT_DOUBLE_EQ(booked.fast_lon, 25000);
    // Calculates a copy of the booked row again and expects the same payout and tax. The booked
    // amounts are thereby shown to be a full result of the stored input, not figures left from
    // before the salary was changed.
    CMedarbejderData igen = booked;
    EXPECT_TRUE(CLoenBeregner(nullptr, m_app.GetDatabase(), m_app.GetSettings()).Compute(igen, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(igen.udbetaling, booked.udbetaling);
    EXPECT_DOUBLE_EQ(igen.a_skat, booked.a_skat);

    // "Genåben periode" makes the closed period current again.
    m_messages.Expect("Genåben periode?", Answer::Yes);
    view->OnAfslutGenaabenPeriode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 1);
}

// Checks the way from the pension page to the row: the company name and the own amount are typed,
// stored by a change of employee, and read back. The calculated field amp must be 500 as well, so
// the typed amount has to reach the calculation before the row is written.
TEST_F(DataViewTest, PensionAmountsTypedAreStored)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    auto* page = dynamic_cast<CPension*>(view->GetSheet()->GetPage(CDataPropertySheet::kPension));
    ASSERT_NE(page, nullptr);
    auto* eget = dynamic_cast<wxTextCtrl*>(page->Control(CPension::ID_EGET_BELOEB, 1));
    // The own amount must be open for typing before text is put in, since SetValue works on a
    // disabled control too and would hide a page that refuses the user.
    ASSERT_TRUE(eget->IsEnabled());
    eget->SetValue("500,00");
    dynamic_cast<wxTextCtrl*>(page->Control(CPension::ID_SELSKAB, 1))->SetValue("PFA");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");

    CMedarbejderData gemt;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = -1"),
                                {std::string("0101800001")}, gemt));
    EXPECT_DOUBLE_EQ(gemt.amp_eget_beloeb, 500);
    EXPECT_EQ(gemt.amp_bank, "PFA");
    EXPECT_DOUBLE_EQ(gemt.amp, 500); // the calculation took the own amount
}

// The disposition date is one day before the frozen clock, so the period is locked as soon as it
// is started. Unlocking lasts only while the employee stays shown; the flag for the passed date
// stays true throughout.
TEST_F(DataViewTest, PassedDispositionDateLocksAndWarns)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 14)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    EXPECT_TRUE(view->IsLocked());
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // title begins with the warning and accepts whatever follows it.
    EXPECT_EQ(view->GetTitle().rfind("ADVARSEL: Evt. ændringer foretages efter dispositionsdatoen!",
                                     0),
              0u);
    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen.");
    view->OnLaasOp();
    EXPECT_FALSE(view->IsLocked());
    // The colour follows the disposition date, not the lock.
    EXPECT_TRUE(view->IsAfterDispositionDate());
    // Showing another employee and back locks again.
    view->SelectCpr("0202900002");
    view->SelectCpr("0101800001");
    EXPECT_TRUE(view->IsLocked());
}

TEST_F(DataViewTest, PayslipOfTheShownPeriod)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    // Each printed row as its texts from left to right.
    auto rows = [&] {
        // A new recording device is used for each call, so texts from an earlier drawing cannot
        // satisfy a later check. The page variable is passed by reference and is reset to 1 each
        // time.
        CRecordingDevice device;
        int page = 1;
        view->DrawPayslip(device, true, page, 1);
        // Texts drawn at the same height make one row. The map sorts the rows from top to bottom,
        // while the texts within a row keep the order in which they were drawn, so the expected
        // strings depend on that order.
        std::map<int, std::vector<std::string>> byY;
        for (const RecordedItem& item : device.Items())
            if (item.kind == RecordedItem::Kind::Text && !item.text.empty())
                byY[item.y].push_back(item.text);
        std::vector<std::string> lines;
        for (const auto& [y, texts] : byY)
        {
            std::string line;
            for (const std::string& text : texts)
                line += (line.empty() ? "" : " | ") + text;
            lines.push_back(line);
        }
        return lines;
    };
    // Compares whole rows, not parts of them. An amount that is right but stands beside the wrong
    // caption is therefore not found.
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };

    // Anna's 20,000 kr fixed pay, 8 % AM contribution and no tax percentage.
    std::vector<std::string> lines = rows();
    // 8 % of 20,000 is 1,600, and 20,000 less 1,600 is 18,400. As no tax is drawn, the income
    // after the contribution and the payout are the same figure.
    for (const char* line : {"Anna",
                             "CPR-nr 01 01 80-0001 | "
                             "Lønperiode: fredag 1/3 2024 - søndag 31/3 2024",
                             "Månedsløn | 20.000,00",
                             "Arbejdsmarkedsbidrag (8,00% af bruttoløn) | - | 1.600,00",
                             "A-indkomst efter fradrag af AM-bidrag | 18.400,00",
                             "Til udbetaling onsdag 27/3 | 18.400,00"})
        EXPECT_TRUE(has(lines, line)) << line;

    // A stored change of the shown period is on the next payslip: 21,000 less 1,680.
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    fastLon->SetValue("21.000,00");
    // With the first argument false the store runs without asking, so no question is queued. The
    // drawing that follows must show the new salary, and the last check makes sure that the old
    // row is gone and not merely joined by a new one.
    view->SaveCurrent(false, false);
    lines = rows();
    for (const char* line : {"Månedsløn | 21.000,00",
                             "Arbejdsmarkedsbidrag (8,00% af bruttoløn) | - | 1.680,00",
                             "Til udbetaling onsdag 27/3 | 19.320,00"})
        EXPECT_TRUE(has(lines, line)) << line;
    EXPECT_FALSE(has(lines, "Månedsløn | 20.000,00"));
}

// The printed mark, bset, may change only when output succeeded. The test clears it with a stored
// edit before each attempt, then tries a failed mail, an accepted mail, a successful PDF and a PDF
// that cannot be written.
TEST_F(DataViewTest, PdfAndMailMarkThePayslipPrintedOnlyWhenTheyWentThrough)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    MailTilAnna(view);
    // A stored edit clears the printed mark of the new period.
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    fastLon->SetValue("20.500,00");
    view->SaveCurrent(false, false);
    ASSERT_FALSE(Stored("0101800001").bset);

    // A mail that failed leaves the mark; an accepted one sets it.
    int result = CMailLoensedler::kFejl;
    std::string kodeord;
    // Replaces the real sending. The fourth argument is the password for the PDF, kept so that the
    // test can see that the one stored for the employee reaches the mail code.
    view->SetMailFunktion([&](const std::string&, const std::string&, const CDateTime&,
                              const std::string& k) {
        kodeord = k;
        return result;
    });
    view->OnMailLoenafregning();
    EXPECT_EQ(kodeord, "Hemmelig42");
    EXPECT_FALSE(Stored("0101800001").bset);
    result = CMailLoensedler::kSendt;
    view->OnMailLoenafregning();
    EXPECT_TRUE(Stored("0101800001").bset);
    EXPECT_TRUE(view->GetRecord().bset);

    // A stored edit clears the mark; the PDF folders then get a plain and a protected file.
    fastLon->SetValue("21.000,00");
    view->SaveCurrent(false, false);
    EXPECT_FALSE(Stored("0101800001").bset);
    const auto almindelig = m_folder.File("pdf");
    const auto beskyttet = m_folder.File("beskyttet");
    CSettingsExtraTabel settings(m_app.GetDatabase());
    settings.SetValue(CSettingsExtraTabel::kPdfPath, almindelig.string());
    settings.SetValue(CSettingsExtraTabel::kPdfPathProtect, beskyttet.string());
    view->SetSkaerm({});
    view->OnGemSomPdf();
    EXPECT_EQ(Files(almindelig), 1);
    EXPECT_EQ(Files(beskyttet), 1);
    EXPECT_TRUE(Stored("0101800001").bset);

    // A PDF that could not be made leaves the mark as it was.
    fastLon->SetValue("22.000,00");
    view->SaveCurrent(false, false);
    settings.SetValue(CSettingsExtraTabel::kPdfPath, "");
    settings.SetValue(CSettingsExtraTabel::kPdfPathProtect, "");
    LoenVisningSkaerm skaerm;
    // The chosen file lies in a folder that the test does not make, so writing it fails after the
    // user has picked a name. The two messages queued below come in that order: the password
    // question, then the failure.
    skaerm.vaelgPdfFil = [&] {
        return std::optional<std::string>((m_folder.File("mangler") / "x.pdf").string());
    };
    view->SetSkaerm(skaerm);
    m_messages.Expect("Gem PDF med kodeordsbeskyttelse?", Answer::No);
    m_messages.Expect("Lønafregningen kan ikke gemmes under navnet");
    view->OnGemSomPdf();
    EXPECT_FALSE(Stored("0101800001").bset);
    EXPECT_TRUE(m_messages.AllShown());
}

// With several employees selected the view is a printing view: only the message page is shown, the
// commands that act on one period are hidden, and printing stays available. The employees are
// selected in the opposite order of their CPR numbers, which the printout is to follow.
TEST_F(DataViewTest, SeveralEmployeesShowOnlyTheMessageAndPrintEach)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    // Starts the same March for both employees before the view exists. The view can then show one
    // common period end in its selector.
    CPeriodeKontrol(m_app.GetDatabase(), m_app.GetSettings())
        .NewPeriodForEmployees({"0101800001", "0202900002"}, true, kSe, dialoger);
    m_doc.ValgteMedarbejdere() = {"0202900002", "0101800001"};
    CDataView* view = MakeView(dialoger);
    for (CSorteretVaelger* selector : {view->GetCprChoice(), view->GetNameChoice()})
    {
        // Three entries are the count line and the two employees. The count line is entry 0 and
        // must stay selected when F3 is pressed, since stepping has no meaning while all the
        // chosen are shown together.
        EXPECT_EQ(selector->GetCount(), 3u);
        EXPECT_EQ(selector->GetStringSelection().utf8_string(), " 2 medarbejdere:");
    }
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    EXPECT_EQ(view->GetSheet()->GetShownCount(), 1);
    EXPECT_EQ(view->GetSheet()->GetActiveIndex(), CDataPropertySheet::kBesked);
    for (int id : {CDataView::ID_START, CDataView::ID_FJERN, CDataView::ID_AFSLUT,
                   CDataView::ID_VIS, CDataView::ID_MAIL, CDataView::ID_PDF})
        EXPECT_FALSE(view->GetButton(id)->IsShown()) << id;
    EXPECT_TRUE(view->GetButton(CDataView::ID_UDSKRIV)->IsEnabled());
    // F3 keeps the count selected.
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetCprChoice()->GetSelection(), 0);

    // The counting pass: each employee from a new page, in the chosen order.
    CRecordingDevice device;
    int page = 1;
    // With -1 as the last argument the call only counts. The page number goes in as 1 and comes
    // out as 2, because the second employee begins a new page. The device is cleared afterwards so
    // that the next check sees the drawn page alone.
    view->DrawPayslip(device, true, page, -1);
    EXPECT_EQ(page, 2);
    device.Clear();
    view->DrawPayslip(device, true, page, 1);
    bool bent = false;
    for (const RecordedItem& item : device.Items())
        bent = bent || item.text.find("Bent") != std::string::npos;
    EXPECT_TRUE(bent);
}

// The holiday balance is set to follow the fixed pay before the view is made, so a typed salary
// must change it. The refresh works on the text in the fields, which is why the balance moves
// while the stored salary is still 20,000.
TEST_F(DataViewTest, RefreshRecalculatesTheShPage)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CMedarbejderData anna = Stored("0101800001");
    anna.sh_af_fast = true;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(anna, false));
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    auto* saldo = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetDiverse()->FindWindow(CDiverse::ID_SH_SALDO));
    ASSERT_NE(saldo, nullptr);
    const wxString foer = saldo->GetValue();
    // Makes sure there is a balance to compare with. If it were zero from the start, a later
    // difference would say little about the calculation.
    EXPECT_NE(foer, "0,00");
    dynamic_cast<wxTextCtrl*>(view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON))
        ->SetValue("40.000,00");
    view->RefreshPages();
    EXPECT_NE(saldo->GetValue(), foer);
    // Nothing is stored by a refresh.
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 20000);
}

// Covers the two kinds of data kept outside the pay row: lines and tax cards. A line stays in
// memory through a refresh and is written together with the period, while a new tax card reaches
// the row even when nothing else was changed.
TEST_F(DataViewTest, LinesAndTaxCardsOfTheSheetAreStoredWithThePeriod)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    const double foer = Stored("0101800001").udbetaling;

    // A line typed on the line page is only in memory until the period is stored.
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
    // Does what the fixture's Type does with leave set: the text is put in and the focus event
    // follows, so the line page takes each value into the line being edited.
    const auto edit = [tf](int id, const char* value) {
        auto* ctrl = dynamic_cast<wxTextCtrl*>(tf->FindWindow(id));
        ctrl->SetValue(wxString::FromUTF8(value));
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(lost);
    };
    edit(CTFDlg::ID_TEKST, "Weekendtillæg");
    edit(CTFDlg::ID_ANTAL, "8");
    edit(CTFDlg::ID_SATS, "125");
    view->RefreshPages();
    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines));
    EXPECT_TRUE(lines.empty());

    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    // 8 units at 125 give 1,000. The payout is compared as well, since the line must be both
    // stored and included in the calculation of the row written with it.
    EXPECT_DOUBLE_EQ(lines[0].total, 1000.0);
    EXPECT_GT(Stored("0101800001").udbetaling, foer);

    // A new tax card alone is stored without the question.
    view->SelectCpr("0101800001");
    // Replaces the prompt for the card's first day of validity; returning true accepts the date
    // filled in. No question is queued for the change of employee that follows, so one asked there
    // would fail the test.
    view->GetSheet()->GetSkattekort()->SetDatoDialog([](CDateTime& dato, const CDateTime&) {
        dato = CDateTime(2024, 1, 1);
        return true;
    });
    view->GetSheet()->GetSkattekort()->OnNewCard();
    view->SelectCpr("0202900002");
    EXPECT_EQ(Stored("0101800001").skattekorttype, -1);
    EXPECT_TRUE(m_messages.AllShown());
}

// F3 and F6 move forward in the list, F2 and F5 back. At either end the key still counts as
// handled, which the true return shows, but the employee stays the same.
TEST_F(DataViewTest, FunctionKeysStepThroughTheEmployees)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    EXPECT_TRUE(view->OnViewCommand(ID_F5));
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Anna");
    // No wrap-around at either end.
    EXPECT_TRUE(view->OnViewCommand(ID_F2));
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    view->OnViewCommand(ID_F6);
    EXPECT_TRUE(view->OnViewCommand(ID_F6));
    EXPECT_EQ(view->GetRecord().navn, "Bent");

    // A list closed without a choice shows again what the pages show.
    view->GetCprChoice()->SetSelection(0);
    view->RestoreSelection(CDataView::ID_CPR);
    EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "02 02 90-0002");
}

// Typed characters add up to a prefix, and case does not matter. "B" finds Bent, the following "o"
// makes "Bo", which finds the employee stored as "bo". Typing in the other selector starts a
// prefix of its own.
TEST_F(DataViewTest, TypingInASelectorChoosesTheFirstEmployeeItBeginsWith)
{
    Medarbejder("0303700003", "bo");
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    const auto type = [this](wxWindow* selector, const std::string& text) {
        for (const char c : text)
        {
            // The event is filled in by hand with both the key code and the Unicode character,
            // because a handler may read either. It is sent to the selector's handler, so the test
            // does not depend on the keyboard focus.
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = c;
            key.m_uniChar = static_cast<wxChar>(c);
            key.SetEventObject(selector);
            selector->GetEventHandler()->ProcessEvent(key);
            // The list posts its choice as a pending event.
            Pump();
        }
    };
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    type(view->GetNameChoice(), "B");
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "02 02 90-0002");
    type(view->GetNameChoice(), "o");
    EXPECT_EQ(view->GetRecord().navn, "bo");
    type(view->GetCprChoice(), "01");
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Anna");
}

// Both pages open the same dialog class, and the caption and label are what tell the two uses
// apart. Each click must open exactly that dialog; the expectation answers Cancel, so the second
// page starts from the same data as the first.
TEST_F(DataViewTest, TransferToPensionOpensDialog197FromBothPages)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    wxWindow* sh = view->GetSheet()->GetDiverse()->FindWindow(CDiverse::ID_OVERFOER);
    ASSERT_NE(sh, nullptr);
    // Any message (such as a "not there yet") would fail the test.
    wxTEST_DIALOG(Click(sh), ExpectOverfoer("Overfør SH til pension (egen del)", "SH-optjening"));
    wxWindow* fv = view->GetSheet()->GetFritvalg()->FindWindow(CFritvalgDlg::ID_OVERFOER);
    ASSERT_NE(fv, nullptr);
    wxTEST_DIALOG(Click(fv), ExpectOverfoer("Overfør FritValg til pension (egen del)",
                                            "FritValgs-optjening"));
}

// Two pages show the same production unit number and must follow each other in both directions.
// The number is first stored in the row, then changed on one page, then on the other, and the last
// value typed is the one stored.
TEST_F(DataViewTest, ProductionUnitNumberPassesBetweenEIndkomstAndStatistics)
{
    CMedarbejderData anna = Stored("0101800001");
    anna.prodenhedsnr = "1011121314";
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(anna, false));
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    CeIndkomst* eindkomst = view->GetSheet()->GetEIndkomst();
    auto* statistik =
        dynamic_cast<CStatistikDlg*>(view->GetSheet()->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(statistik, nullptr);
    auto* pnummer = dynamic_cast<wxTextCtrl*>(statistik->Control(CStatistikDlg::ID_ARBEJDSSTED));
    ASSERT_NE(pnummer, nullptr);
    // The statistics page without a number of its own shows the eIndkomst page's.
    EXPECT_EQ(pnummer->GetValue().utf8_string(), "1011121314");

    auto* eFelt = dynamic_cast<wxTextCtrl*>(eindkomst->FindWindow(CeIndkomst::ID_PNUMMER));
    ASSERT_NE(eFelt, nullptr);
    eFelt->SetValue("1022223333");
    LeaveField(eFelt);
    EXPECT_EQ(pnummer->GetValue().utf8_string(), "1022223333");

    // ChangeValue sends no text event, so the number can pass to the other page only when the
    // field is left. The step above uses SetValue, which does send one.
    pnummer->ChangeValue("1044445555");
    LeaveField(pnummer);
    EXPECT_EQ(eindkomst->GetPNummer(), "1044445555");
    EXPECT_TRUE(m_messages.Shown().empty()) << "no disposition-date warning";

    // The number typed on the statistics page is stored with the period.
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    // Switched on just before the store, so that this is the one step in the test that asks. The
    // queued question would otherwise remain unshown.
    m_app.GetSettings().bSpoergGem = true;
    view->SelectCpr("0202900002");
    EXPECT_EQ(Stored("0101800001").prodenhedsnr, "1044445555");
}

// The employee list belongs to the application and the pay view to the test's frame, each with its
// own document for the same company. A name or number typed in the view must reach the list as
// soon as the field is left, and be taken back when storing is declined.
TEST_F(DataViewTest, ChangedNameAndNumberReachTheOpenEmployeeList)
{
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    m_app.GetActiveDoc()->SetSeNr(kSe);
    m_app.CreateView(3);
    auto* liste = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(liste, nullptr);
    // Returns "?" when the employee has no row in the list. An employee without a number gives an
    // empty text, so the two cases cannot be confused in the checks below.
    const auto row = [liste](int column) {
        wxListCtrl* list = liste->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == "01 01 80-0001")
                return list->GetItemText(i, column).utf8_string();
        return std::string("?");
    };
    EXPECT_EQ(row(2), "Anna");

    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    CStamdata* stamdata = view->GetSheet()->GetStamdata();
    auto* navn = dynamic_cast<wxTextCtrl*>(stamdata->FindWindow(CStamdata::ID_NAVN));
    auto* nummer = dynamic_cast<wxTextCtrl*>(stamdata->FindWindow(CStamdata::ID_MEDARBNR));
    ASSERT_NE(navn, nullptr);
    ASSERT_NE(nummer, nullptr);
    navn->SetValue("Anna Berg");
    LeaveField(navn);
    nummer->SetValue("77");
    LeaveField(nummer);
    EXPECT_EQ(row(2), "Anna Berg");
    EXPECT_EQ(row(1), "77");
    EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Anna Berg");

    // "Nej" to storing: the list and the name selector show the stored name and number.
    m_messages.Expect("Skal ændringerne for Anna Berg gemmes ?", Answer::No);
    view->SelectCpr("0202900002");
    EXPECT_EQ(row(2), "Anna");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(view->GetNameChoice()->FindString("Anna Berg"), wxNOT_FOUND);
    EXPECT_NE(view->GetNameChoice()->FindString("Anna"), wxNOT_FOUND);
    EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Bent");
    EXPECT_EQ(Stored("0101800001").navn, "Anna");
}

// Follows a declined name through a late focus event, the closing of the view and a delete
// question. At each point the list and the selector must show the stored name, and Bent, who is
// shown meanwhile, must keep his own.
TEST_F(DataViewTest, ANameAnsweredNejIsShownNowhereAndTheDeleteQuestionNamesTheStoredName)
{
    // Julie comes after Bent by CPR number: F2 goes to Bent.
    Medarbejder("2207901019", "Julie Nielsen");
    CAnsatView* liste = EmployeeList("22 07 90-1019");
    ASSERT_NE(liste, nullptr);
    const auto listName = [liste](const char* visning) {
        wxListCtrl* list = liste->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == visning)
                return list->GetItemText(i, 2).utf8_string();
        return std::string("?");
    };
    m_app.GetActiveDoc()->ValgteMedarbejdere() = {"2207901019"};
    m_app.CreateView(4);
    auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetRecord().navn, "Julie Nielsen");
    CSorteretVaelger* navne = view->GetNameChoice();
    auto* navn = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetStamdata()->FindWindow(CStamdata::ID_NAVN));
    ASSERT_NE(navn, nullptr);

    // Typed and left: shown at once in the selector and the list.
    navn->SetValue("Zeta Test");
    LeaveField(navn);
    EXPECT_EQ(navne->GetStringSelection().utf8_string(), "Zeta Test");
    EXPECT_EQ(listName("22 07 90-1019"), "Zeta Test");

    // Back in the field, F2: the question's box takes the focus from the field, which gives
    // up its text once more while the selectors already show Bent.
    navn->SetFocus();
    // The callback runs while the question is up and makes the name field report its text again.
    // By then the selectors have moved on to Bent, so a handler that used the selected employee
    // would give him the typed name.
    m_messages.Expect("Skal ændringerne for Zeta Test gemmes ?", Answer::No,
                      [navn] { LeaveField(navn); });
    EXPECT_TRUE(view->OnViewCommand(ID_F2));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    EXPECT_EQ(Stored("2207901019").navn, "Julie Nielsen");
    EXPECT_EQ(navne->FindString("Zeta Test"), wxNOT_FOUND);
    EXPECT_NE(navne->FindString(wxString::FromUTF8("Julie Nielsen")), wxNOT_FOUND);
    EXPECT_EQ(navne->GetStringSelection().utf8_string(), "Bent");
    EXPECT_EQ(listName("22 07 90-1019"), "Julie Nielsen");
    EXPECT_EQ(listName("02 02 90-0002"), "Bent");

    // Closed, the list still names everyone as stored, and so does its delete question.
    ASSERT_TRUE(m_app.CloseView(4));
    Pump();
    EXPECT_EQ(listName("22 07 90-1019"), "Julie Nielsen");
    EXPECT_EQ(listName("02 02 90-0002"), "Bent");
    // The question takes its text from the list, so it shows which name the list really holds.
    // Answering No keeps the employee in the database.
    m_messages.Expect("Slet medarbejderen: 22 07 90-1019 Julie Nielsen?", Answer::No);
    liste->OnDelete();
    EXPECT_TRUE(m_messages.AllShown());
}

// Declining to store must not cancel the choice that raised the question. The two cases use the
// same steps on different selectors: one chooses another period of the same employee, the other
// another employee.
TEST_F(DataViewTest, NejToTheStoreQuestionOfAChoiceShowsWhatWasChosen)
{
    // Carl: a closed March and an open April period.
    AddMarchAndApril(kSe, "0303700003", "Carl", 0, 30);
    m_app.GetSettings().bSpoergGem = true;
    m_doc.ValgteMedarbejdere() = {"0303700003"};
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    struct Case
    {
        const char* what;
        std::function<wxWindow*(CDataView*)> selector;
        const char* entry;
        std::string navn;
        CDateTime slut;
    };
    // A default date in the last field means that the end date is not compared; the loop tests for
    // 0 before it looks. The second case needs none, as the employee it goes to has no period.
    const Case cases[] = {
        {"the period selector",
         [](CDataView* v) -> wxWindow* { return v->GetPeriodChoice(); }, "28-03-2024", "Carl",
         CDateTime(2024, 3, 28)},
        {"the CPR selector", [](CDataView* v) -> wxWindow* { return v->GetCprChoice(); },
         "01 01 80-0001", "Anna", CDateTime()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDataView* view = MakeView(dialoger);
        ASSERT_EQ(view->GetRecord().navn, "Carl");
        TypePay(view, "30.000,00");
        // As GTK sends them: the list closes first (which sets the selector back once the
        // events queued meanwhile run, as they do while the question's box is up), then the
        // choice.
        wxWindow* selector = c.selector(view);
        auto* entries = dynamic_cast<wxItemContainer*>(selector);
        ASSERT_NE(entries, nullptr);
        const int pos = entries->FindString(c.entry);
        ASSERT_NE(pos, wxNOT_FOUND);
        // The selection is moved before the events are sent, as a native list does it. The
        // position is kept as well, because the choice event carries it and the selector may have
        // been set back by the time that event is handled.
        entries->SetSelection(pos);
        wxCommandEvent closeup(wxEVT_COMBOBOX_CLOSEUP, selector->GetId());
        closeup.SetEventObject(selector);
        selector->GetEventHandler()->ProcessEvent(closeup);
        // Running the queued events from inside the question is the point of the test: the setting
        // back requested by the closed list then happens before the choice is finished. The entry
        // chosen must still win.
        m_messages.Expect("Skal ændringerne for Carl gemmes ?", Answer::No, [] { PumpEvents(); });
        wxCommandEvent chosen(wxEVT_COMBOBOX, selector->GetId());
        chosen.SetEventObject(selector);
        chosen.SetInt(pos);
        selector->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(view->GetRecord().navn, c.navn);
        if (c.slut.GetOleDate() != 0)
        {
            EXPECT_EQ(view->GetRecord().slutdato, c.slut);
        }
        EXPECT_EQ(entries->GetStringSelection().utf8_string(), c.entry);
        EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), c.navn);
        // The salary must still be 0, the value it had before 30,000 was typed. This also means
        // that the second case starts from the same data as the first.
        EXPECT_DOUBLE_EQ(Stored("0303700003").fast_lon, 0);
        view->Destroy();
    }
}

// A locked period is loaded with its fields closed, so unlocking must load the pages again and not
// just change a flag. The balance field is emptied first; a value other than zero afterwards can
// come only from a new calculation.
TEST_F(DataViewTest, UnlockingLoadsThePagesEditableAndRecalculates)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 14)};
    CMedarbejderData anna = Stored("0101800001");
    anna.sh_af_fast = true;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(anna, false));
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    ASSERT_TRUE(view->IsLocked());
    auto* saldo = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetDiverse()->FindWindow(CDiverse::ID_SH_SALDO));
    // The locked load showed the balance; clearing it shows whether the unlock recalculates.
    saldo->ChangeValue("");
    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen.");
    view->OnLaasOp();
    EXPECT_FALSE(view->GetButton(CDataView::ID_LAAS_OP)->IsEnabled());
    EXPECT_NE(saldo->GetValue(), "");
    EXPECT_NE(saldo->GetValue(), "0,00");
    EXPECT_TRUE(view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON)->IsEnabled());
}

TEST_F(DataViewTest, AStoppedEmployeeAloneClosesTheView)
{
    {
        // The raw update stands in a CAendring of its own, which ends with the block, so the
        // change is finished before the view reads the employees.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute("update Medarbejdere set stoppet = -1");
    }
    m_doc.ValgteMedarbejdere() = {"0101800001"};
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    EXPECT_EQ(view->GetSheet(), nullptr) << "no empty view is built";
}

// Builds two months that differ in known ways and checks that the new-period command shows those
// differences first. Cancelling the list of changes ends the command; confirming it leads to the
// period dialog, which is cancelled so that no period starts.
TEST_F(DataViewTest, NewPeriodFromTheEmployeeListShowsOneEmployeesChanges)
{
    // February booked, March current and printed, with a changed salary and statistics.
    CMedarbejderData feb = Stored("0101800001");
    feb.startdato = CDateTime(2024, 2, 1);
    feb.slutdato = CDateTime(2024, 2, 29);
    feb.dispdato = CDateTime(2024, 2, 27);
    feb.nyeste = false;
    feb.bset = true;
    // March is a copy of February, so the fields set below are the only differences between the
    // months. The list of changes should then hold the salary and nothing unexpected from the row.
    CMedarbejderData mar = feb;
    mar.startdato = CDateTime(2024, 3, 1);
    mar.slutdato = CDateTime(2024, 3, 31);
    mar.dispdato = CDateTime(2024, 3, 27);
    mar.nyeste = true;
    mar.fast_lon = 21000;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    // The order matters for which call adds a row. March overwrites the current row that the
    // fixture made, and February is then added beside it as a closed one.
    ASSERT_TRUE(tabel.Save(mar, false));
    ASSERT_TRUE(tabel.Save(feb, true));
    CStatistikTabel statistik(m_app.GetDatabase());
    CStatistikData s;
    s.se_nr = kSe;
    s.cpr_nr = "0101800001";
    s.dato = CDateTime(2024, 1, 1);
    s.vilkaar = 1;
    s.jobstatus = 9;
    s.disco08 = "241100";
    ASSERT_GT(statistik.Save(s, true), 0);
    // The January row is what applied in February, and this second row takes over from March. Job
    // status goes from 9 to 3 and the weekly hours from 37 to 30, while the other two fields stay
    // equal, so exactly two statistics rows are expected below.
    s.dato = CDateTime(2024, 3, 1);
    s.jobstatus = 3;
    s.normaluge = 30;
    ASSERT_GT(statistik.Save(s, true), 0);

    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    m_app.GetActiveDoc()->SetSeNr(kSe);
    m_app.CreateView(3);
    auto* liste = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(liste, nullptr);
    wxListCtrl* list = liste->GetList();
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, list->GetItemText(i, 0) == "01 01 80-0001" ? wxLIST_STATE_SELECTED
                                                                          : 0,
                           wxLIST_STATE_SELECTED);
    liste->OnItemChanged();
    // Connects the list's command to the function that carries it out. The call must come before
    // OnNewPeriod, which reaches the pay code through it.
    SetAnsatKommando(AnsatKommando::NyLoenperiode, NyLoenperiodeForValgte);

    // Cancel in dialog 204 ends the command before the new-period dialog.
    std::vector<std::string> felter;
    // Only one dialog is listed, so opening the period dialog after Cancel would fail the test.
    wxTEST_DIALOG(liste->OnNewPeriod(), ExpectAendringer(wxID_CANCEL, felter));
    EXPECT_NE(std::find(felter.begin(), felter.end(), "Fast løn|20.000,00|21.000,00"),
              felter.end());
    for (const char* rowText : {"Statistik: Jobstatus|Øvrige/almindelige medarbejdere|Ledere og "
                                "mellemledere",
                                "Statistik: Normaltimer pr. uge|37,00|30,00"})
        EXPECT_NE(std::find(felter.begin(), felter.end(), rowText), felter.end()) << rowText;
    EXPECT_EQ(std::count_if(felter.begin(), felter.end(),
                            [](const std::string& f) { return f.rfind("Statistik: ", 0) == 0; }),
              2);

    // OK goes on to dialog 108.
    felter.clear();
    wxTEST_DIALOG(liste->OnNewPeriod(), ExpectAendringer(wxID_OK, felter),
                  wxExpectDismissableModal<CLoenperiodeDlg>(wxID_CANCEL));
}

// Pressing a function key moves no focus, so the field in use has not yet given up its text. The
// store must fetch it from each page, and from the line page in time for the total to be
// calculated: 8 times 125 is 1,000.
TEST_F(DataViewTest, KeyboardStoresTakeTheFieldStillBeingTypedIn)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    // Sats left, then 8 typed in Antal and F3 straight away: no field lost the focus.
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
    Type(tf, CTFDlg::ID_TEKST, "Weekendtillæg", true);
    Type(tf, CTFDlg::ID_SATS, "125", true);
    Type(tf, CTFDlg::ID_ANTAL, "8", false);
    // The S&H page's days of the period, typed and not left: the count to date follows.
    Type(view->GetSheet()->GetDiverse(), CDiverse::ID_PERIODE_ANTAL, "3", false);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetRecord().navn, "Bent");

    const std::vector<CTillaegFradragData> lines = Lines("0101800001");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].antal, 8);
    EXPECT_DOUBLE_EQ(lines[0].total, 1000.0);
    const CMedarbejderData anna = Stored("0101800001");
    EXPECT_EQ(anna.ndagp, 3);
    EXPECT_EQ(anna.ndagp_til_dato, 0);
    EXPECT_TRUE(m_messages.AllShown());
}

// A store writes to several tables, and a failure in the last of them must undo the others. The
// view must then stay on the employee with the typed line in place, so that the user can store
// again without typing anything twice.
TEST_F(DataViewTest, AFailedStoreWritesNothingAndKeepsTheEditsShown)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    const double udbetaling = Stored("0101800001").udbetaling;
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
    Type(tf, CTFDlg::ID_TEKST, "Weekendtillæg", true);
    Type(tf, CTFDlg::ID_ANTAL, "8", true);
    Type(tf, CTFDlg::ID_SATS, "125", true);
    auto* statistik =
        dynamic_cast<CStatistikDlg*>(view->GetSheet()->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(statistik, nullptr);
    Type(statistik, CStatistikDlg::ID_DISCO08, "512010", true);
    Choose(statistik, CStatistikDlg::ID_VILKAAR, 0);
    Choose(statistik, CStatistikDlg::ID_JOBSTATUS, 3);
    EXPECT_TRUE(Statistik("0101800001").empty());

    // The row write fails after the lines and the statistics were written.
    testsupport::FailOn(m_app.GetDatabase()->GetDatabase(), "Medarbejdere", "UPDATE");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives.");
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "01 01 80-0001");
    EXPECT_TRUE(Lines("0101800001").empty());
    EXPECT_TRUE(Statistik("0101800001").empty());
    EXPECT_DOUBLE_EQ(Stored("0101800001").udbetaling, udbetaling);
    EXPECT_EQ(tf->GetListe()->GetCount(), 1);

    // Once the table takes writes again, the same edits are stored whole.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute("DROP TRIGGER fail_Medarbejdere_UPDATE", {});
    }
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    const std::vector<CTillaegFradragData> lines = Lines("0101800001");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].total, 1000.0);
    // The payout is compared with the value read before the edits. It stayed equal after the
    // failed store and is larger now, so the line was counted once the store went through.
    EXPECT_GT(Stored("0101800001").udbetaling, udbetaling);
    const std::vector<CStatistikData> rows = Statistik("0101800001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].jobstatus, 9);
    EXPECT_EQ(rows[0].dato, CDateTime(2024, 3, 1));
    EXPECT_TRUE(m_messages.AllShown());
}

// The statistics page follows the rest of the sheet: leaving a field or choosing an entry writes
// nothing, "Nej" brings the stored values back, and "Ja" writes them with the period.
TEST_F(DataViewTest, StatisticsAreStoredWithThePeriodAndNoTakesThemBack)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    CStatistikData row;
    row.se_nr = kSe;
    row.cpr_nr = "0101800001";
    row.dato = CDateTime(2024, 3, 1);
    row.vilkaar = 1;
    row.disco08 = "512010";
    row.jobstatus = 9;
    ASSERT_NE(CStatistikTabel(m_app.GetDatabase()).Save(row, true), -1);
    // The row was written directly to the table after the view had read the employee, so without
    // this reload the page would still be empty.
    view->ReloadEmployee();
    auto* statistik =
        dynamic_cast<CStatistikDlg*>(view->GetSheet()->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(statistik, nullptr);
    auto* disco08 = dynamic_cast<wxTextCtrl*>(statistik->Control(CStatistikDlg::ID_DISCO08));
    ASSERT_TRUE(disco08->GetValue().StartsWith("512010"));

    // Emptying a required field and leaving it changes nothing yet; "Nej" takes it back.
    Type(statistik, CStatistikDlg::ID_DISCO08, "", true);
    EXPECT_EQ(Statistik("0101800001").size(), 1u);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::No);
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(Statistik("0101800001").size(), 1u);
    view->OnViewCommand(ID_F2);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_TRUE(disco08->GetValue().StartsWith("512010"));

    // Stored with the period: the changed job status updates the period's row.
    Choose(statistik, CStatistikDlg::ID_JOBSTATUS, 1);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnViewCommand(ID_F3);
    const std::vector<CStatistikData> rows = Statistik("0101800001");
    // One row both before and after shows that the change updated the row starting on 1 March and
    // did not add another for the same date.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].jobstatus, 3);
    EXPECT_TRUE(m_messages.AllShown());
}

// A statistics page with only some of its required fields filled in cannot be stored, so the user
// is asked what to do with it. The answers are easy to mix up: "Nej" drops the values and goes on,
// "Ja" stays to complete them.
TEST_F(DataViewTest, AnIncompleteStatisticsPageIsAskedAboutAndStoredOnceComplete)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    auto* statistik =
        dynamic_cast<CStatistikDlg*>(view->GetSheet()->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(statistik, nullptr);
    auto* disco08 = dynamic_cast<wxTextCtrl*>(statistik->Control(CStatistikDlg::ID_DISCO08));

    // "Nej" lets the incomplete page go: nothing is stored, and it is empty on return.
    Type(statistik, CStatistikDlg::ID_DISCO08, "512010", true);
    m_messages.Expect("Der mangler: Ansættelsesvilkår og Jobstatus.", Answer::No);
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    view->OnViewCommand(ID_F2);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_TRUE(Statistik("0101800001").empty());
    EXPECT_EQ(disco08->GetValue(), "");

    // "Ja" keeps the employee and the typed values, on the statistics page.
    Type(statistik, CStatistikDlg::ID_DISCO08, "512010", true);
    Choose(statistik, CStatistikDlg::ID_VILKAAR, 0);
    // Moves away from the statistics page first. The check on the active page below then proves
    // that "Ja" brings the user to the page that lacks something.
    view->GetSheet()->SetActivePage(CDataPropertySheet::kLoen);
    m_messages.Expect("Der mangler: Jobstatus.", Answer::Yes);
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "01 01 80-0001");
    EXPECT_EQ(view->GetSheet()->GetActiveIndex(), CDataPropertySheet::kStatistik);
    EXPECT_TRUE(disco08->GetValue().StartsWith("512010"));
    EXPECT_TRUE(Statistik("0101800001").empty());

    // Completed, the page is stored with the period as usual.
    Choose(statistik, CStatistikDlg::ID_JOBSTATUS, 3);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnViewCommand(ID_F3);
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    const std::vector<CStatistikData> rows = Statistik("0101800001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].disco08, "512010");
    EXPECT_EQ(rows[0].vilkaar, 1);
    EXPECT_EQ(rows[0].jobstatus, 9);
    EXPECT_TRUE(m_messages.AllShown());
}

// Shows that an adjustment on the counter page is reason enough to ask and store, with no other
// field changed. The value is typed without leaving the field, and "2,5" must be read with a
// decimal comma.
TEST_F(DataViewTest, ACounterAdjustmentAloneIsStoredWithThePeriod)
{
    CTaellevaerkData timer;
    timer.se_nr = kSe;
    timer.navn = "Timer";
    timer.plus = true;
    // The counter is defined before the view is built, so the page finds it when it loads and has
    // it selected from the start.
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(timer, true));
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    CTaellevaerk* page = view->GetSheet()->GetTaellevaerk();
    ASSERT_EQ(page->GetSelected(), 0);
    const int id = page->GetSide().GetRows()[0].def.id;
    Type(page, CTaellevaerk::ID_OPNED, "2,5", false);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnViewCommand(ID_F3);
    EXPECT_TRUE(m_messages.AllShown());
    CTaelData value;
    ASSERT_EQ(CTaelTabel(m_app.GetDatabase())
                  .FindValueForPeriod(id, kSe, "0101800001", CDateTime(2024, 3, 31), value),
              0);
    EXPECT_DOUBLE_EQ(value.opned, 2.5);
}

// The period's store refused for the counter page's adjustment another workstation stored
// too: the page keeps the typed adjustment and shows the other's comment, and the next store
// writes the typing over the other's adjustment and keeps its comment.
TEST_F(DataViewTest, ARefusedCounterAdjustmentStaysTypedForTheNextStore)
{
    CTaellevaerkData timer;
    timer.se_nr = kSe;
    timer.navn = "Timer";
    timer.plus = true;
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(timer, true));
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    CTaellevaerk* page = view->GetSheet()->GetTaellevaerk();
    const int id = page->GetSide().GetRows()[0].def.id;
    Type(page, CTaellevaerk::ID_OPNED, "2,5", false);
    // This first store creates the counter's value for the period. The other workstation needs
    // that row, since its statement below updates what is there and adds nothing.
    EXPECT_TRUE(view->SaveCurrent(false, false));
    ASSERT_TRUE(m_messages.AllShown());
    Type(page, CTaellevaerk::ID_OPNED, "4", false);
    {
        // A second database object on the same file plays the other workstation. Its changes do
        // not pass through this view, so the view learns of them only when it stores or reads
        // again.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring andenStation("anden arbejdsstation",
                                                   platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Tael set opned = 7, ialt = 7, kommentar = 'Fra B'");
        anden.CloseAll();
    }
    m_messages.Expect("«+/- op-/nedskrivning»: du har skrevet 4,00; gemt er nu 7,00");
    m_messages.Expect("Lønperioden kunne ikke gemmes");
    EXPECT_FALSE(view->SaveCurrent(false, false));
    EXPECT_TRUE(m_messages.AllShown());
    auto* opned = dynamic_cast<wxTextCtrl*>(page->FindWindow(CTaellevaerk::ID_OPNED));
    auto* kommentar = dynamic_cast<wxTextCtrl*>(page->FindWindow(CTaellevaerk::ID_KOMMENTAR));
    EXPECT_EQ(opned->GetValue().utf8_string(), "4,00");
    EXPECT_EQ(kommentar->GetValue().utf8_string(), "Fra B");
    // The second attempt succeeds with the same text in the field. The user has now been shown the
    // 7 stored elsewhere, so writing 4 over it is a decision and no longer an accident.
    EXPECT_TRUE(view->SaveCurrent(false, false));
    EXPECT_TRUE(m_messages.AllShown());
    CTaelData value;
    ASSERT_EQ(CTaelTabel(m_app.GetDatabase())
                  .FindValueForPeriod(id, kSe, "0101800001", CDateTime(2024, 3, 31), value),
              0);
    EXPECT_DOUBLE_EQ(value.opned, 4);
    EXPECT_EQ(value.kommentar, "Fra B");
}

TEST_F(DataViewTest, ACounterDefinedElsewhereIsListedWhenTheViewReadsTheEmployeeAgain)
{
    CTaellevaerkData timer;
    timer.se_nr = kSe;
    timer.navn = "Timer";
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(timer, true));
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    CTaellevaerk* page = view->GetSheet()->GetTaellevaerk();
    // The counter selected is number 0 of one. After "Akkord" has been added in front, "Timer" is
    // number 1, so a page that kept the position and not the counter would select the wrong one.
    ASSERT_EQ(page->GetSide().GetCount(), 1);
    ASSERT_EQ(page->GetSelected(), 0);

    // Another workstation defines "Akkord", which sorts before the chosen "Timer".
    CLoenDatabase anden;
    anden.Open(m_app.GetDatabase()->GetName(), false, "");
    {
        const platform::db::CAendring andenStation("anden arbejdsstation",
                                                   platform::db::kUdenSkaerm);
        CTaellevaerkData akkord;
        akkord.se_nr = kSe;
        akkord.navn = "Akkord";
        ASSERT_TRUE(CTaellevaerkTabel(&anden).WriteRow(akkord, true));
    }
    anden.CloseAll();

    view->ReloadEmployee();
    const auto& rows = page->GetSide().GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].def.navn, "Akkord");
    EXPECT_EQ(rows[1].def.navn, "Timer");
    // The counter chosen before stays chosen.
    EXPECT_EQ(page->GetSelected(), 1);
}

// Another workstation stores Anna while this one shows her.
void AndenGemmerAnna(CLoenDatabase* db, const std::function<void(CMedarbejderData&)>& ret)
{
    // Opens a connection of its own, reads the row afresh and lets the callback change it. Fields
    // that the callback does not touch are written back as they stood, so the other side changes
    // just what the test names.
    CLoenDatabase anden;
    anden.Open(db->GetName(), false, "");
    {
        // The table object lives in an inner block and is gone before the connection under it is
        // closed.
        CMedarbejdereTabel tabel(&anden);
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent(kSe, "0101800001", m));
        ret(m);
        ASSERT_TRUE(tabel.Save(m, false));
    }
    anden.CloseAll();
}

// Goes through the ways two workstations can change one employee. Different fields are merged
// without a word; the same field is refused once, with both values told, and is stored at the next
// attempt because the user has then seen the other value.
TEST_F(DataViewTest, AnEmployeeStoredElsewhereMeanwhileKeepsWhatTheOtherStored)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    // Looks the field up at each use and keeps no pointer, since a store may load the pages again.
    const auto fastLon = [view] {
        return dynamic_cast<wxTextCtrl*>(
            view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    };
    ASSERT_NE(fastLon(), nullptr);

    // Her position stored elsewhere, her pay typed here: both are stored, and shown.
    AndenGemmerAnna(m_app.GetDatabase(), [](CMedarbejderData& m) { m.stilling = "Bager"; });
    fastLon()->SetValue("25.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    // Leaving the view is what causes the store here. The employee stays the same, so the record
    // and the fields can be compared right after it.
    view->OnDeactivateView();
    EXPECT_TRUE(m_messages.AllShown());
    // One message means that the question was all that was shown; merging the position with the
    // salary gives the user nothing to decide.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(Stored("0101800001").stilling, "Bager");
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25000);
    EXPECT_EQ(view->GetRecord().stilling, "Bager");
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 25000);

    // A store of something else keeps the position the pages now show.
    fastLon()->SetValue("25.500,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnDeactivateView();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Stored("0101800001").stilling, "Bager");
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25500);

    // Her pay stored elsewhere too: refused, told with both values, and the pay typed stays
    // in its field; the field left shows what the other stored.
    AndenGemmerAnna(m_app.GetDatabase(), [](CMedarbejderData& m) {
        // One field that is also typed here and one that is not. The salary must end in a
        // conflict, while the 500 must appear in its own field although the store as a whole was
        // refused.
        m.fast_lon = 22000;
        m.akkord_lon = 500;
    });
    fastLon()->SetValue("26.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect("Fast løn: du har skrevet 26.000,00; gemt er nu 22.000,00");
    view->OnDeactivateView();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 22000);
    // The view's record keeps 26,000 while the row holds 22,000. Losing either would take away the
    // typed value or hide that the store was refused.
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 26000);
    ASSERT_NE(fastLon(), nullptr);
    EXPECT_EQ(fastLon()->GetValue().utf8_string(), "26.000,00");
    const auto* akkord = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_AKKORD));
    ASSERT_NE(akkord, nullptr);
    EXPECT_EQ(akkord->GetValue().utf8_string(), "500,00");

    // Stored again, having been shown the other's pay: the typed pay over it.
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnDeactivateView();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 26000);
    EXPECT_DOUBLE_EQ(Stored("0101800001").akkord_lon, 500);
    EXPECT_EQ(Stored("0101800001").stilling, "Bager");
}

// The period may change between the moment the close command asks and the moment it writes. Here
// another workstation closes March and starts April in that gap, and the command must notice it
// instead of closing a second time.
TEST_F(DataViewTest, ClosingTheShownPeriodLeavesOneClosedElsewhereMeanwhile)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    // March printed, so the close asks only about the missing ATP hours.
    ASSERT_EQ(CMedarbejdereTabel(m_app.GetDatabase()).MarkPrinted(kSe, "0101800001"), 1);
    // The mark was set directly in the table. Leaving the employee and coming back makes the view
    // read it, and the close then has no reason to warn about changes after printing.
    view->SelectCpr("0202900002");
    view->SelectCpr("0101800001");
    ASSERT_TRUE(view->GetRecord().bset);

    // While the question waits, another workstation closes March and starts April.
    const Loenperiode marts{CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    const Loenperiode april{CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), CDateTime(2024, 4, 26)};
    const auto andenKopi = [&] {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        EXPECT_EQ(CPeriodeKontrol(&anden, m_app.GetSettings()).ClosePeriod("0101800001", kSe, marts),
                  CPeriodeKontrol::Lukning::Lukket);
        CNyLoenperiode start(&anden, m_app.GetSettings());
        EXPECT_TRUE(start.Start(kSe, {"0101800001"}, marts, april));
        anden.CloseAll();
    };
    // The third argument runs while the question is up, so the other workstation acts after the
    // command has begun but before the answer arrives. The second message is what the command says
    // when it finds March already closed.
    m_messages.Expect("01 01 80-0001  Anna: intet ATP", Answer::Yes, andenKopi);
    m_messages.Expect("perioden er allerede afsluttet eller ændret fra en anden arbejdsstation");
    view->OnAfslutGenaabenPeriode();

    // March is booked once, April stays open and is shown.
    EXPECT_EQ(Rows("cpr_nr = '0101800001' and nyeste = 0"), 1);
    // The end date is stored as a number of days, so the date is turned into its number to be
    // compared in SQL.
    EXPECT_EQ(Rows("cpr_nr = '0101800001' and nyeste = -1 and slutdato = "
                   + std::to_string(april.slut.GetOleDate())),
              1);
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "30-04-2024");
}

// The same gap as in the close test, but the employee is gone altogether. The message must name
// her as deleted, and the view has to move on to somebody who still exists instead of showing rows
// that are no longer stored.
TEST_F(DataViewTest, ClosingTheShownPeriodOfAnEmployeeDeletedElsewhereTellsItAsGone)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    ASSERT_EQ(CMedarbejdereTabel(m_app.GetDatabase()).MarkPrinted(kSe, "0101800001"), 1);
    view->SelectCpr("0202900002");
    view->SelectCpr("0101800001");

    // While the question waits, another workstation deletes the employee.
    const auto andenKopi = [&] {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        EXPECT_TRUE(CSletMedarbejderTabeller(&anden).DeleteMedarbejder("0101800001", kSe));
        anden.CloseAll();
    };
    m_messages.Expect("01 01 80-0001  Anna: intet ATP", Answer::Yes, andenKopi);
    m_messages.Expect("Anna (01 01 80-0001) findes ikke længere (slettet fra en anden "
                      "arbejdsstation). Perioden er ikke afsluttet.");
    view->OnAfslutGenaabenPeriode();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 2u);
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 0);
    // Nothing of her is shown any more: the next employee is.
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    EXPECT_EQ(view->GetCprChoice()->GetCount(), 1u);
}

// Covers the remove command against two changes made while its question is up: first a newer
// period has appeared, then the newest has already been removed. In both cases the command must
// leave the data alone, say why, and show what is stored now.
TEST_F(DataViewTest, RemovingThePeriodShownLeavesWhatAnotherWorkstationDidMeanwhile)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    const Loenperiode marts{CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    const Loenperiode april{CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), CDateTime(2024, 4, 26)};
    const auto andenKopi = [&](const std::function<void(CLoenDatabase&)>& goer) {
        // The work to do is copied into the returned callback, because the parameter is gone by
        // the time the question runs it. The rest is captured by reference and lives as long as
        // the test.
        return [&, goer] {
            CLoenDatabase anden;
            anden.Open(m_app.GetDatabase()->GetName(), false, "");
            goer(anden);
            anden.CloseAll();
        };
    };
    // While the question waits, another workstation closes March, starts April and types
    // its pay.
    m_messages.Expect("Der findes kun en lønperiode", Answer::Yes,
                      andenKopi([&](CLoenDatabase& anden) {
                          EXPECT_EQ(CPeriodeKontrol(&anden, m_app.GetSettings())
                                        .ClosePeriod("0101800001", kSe, marts),
                                    CPeriodeKontrol::Lukning::Lukket);
                          EXPECT_TRUE(CNyLoenperiode(&anden, m_app.GetSettings())
                                          .Start(kSe, {"0101800001"}, marts, april));
                          CMedarbejdereTabel tabel(&anden);
                          CMedarbejderData m;
                          ASSERT_TRUE(tabel.ReadCurrent(kSe, "0101800001", m));
                          m.fast_lon = 31000;
                          ASSERT_TRUE(tabel.Save(m, false));
                      }));
    m_messages.Expect("Lønperioderne for 01 01 80-0001 er ændret fra en anden arbejdsstation");
    Click(view->GetButton(CDataView::ID_FJERN));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 2u);
    // Two rows are the booked March and the open April. Had the command gone on with the period it
    // first asked about, one of them would be missing.
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 2);
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 31000);
    // April is shown, with what the other workstation typed.
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "30-04-2024");
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 31000);

    // The other workstation takes April back while this one asks to: March is current, and
    // is not taken back too.
    m_messages.Expect("Fjern den nyeste lønperiode", Answer::Yes,
                      andenKopi([&](CLoenDatabase& anden) {
                          VistePerioder vist;
                          // The removal is given the list of periods its user was looking at, so
                          // it must be read first. The same comparison is what stops the command
                          // in this view afterwards.
                          ASSERT_TRUE(CLoenVisning(&anden, m_app.GetSettings())
                                          .Perioder(kSe, "0101800001", &vist));
                          std::string navn;
                          EXPECT_EQ(CPeriodeFjern(&anden).DropNewestPeriod(kSe, "0101800001",
                                                                           vist, navn),
                                    CPeriodeFjern::Udfald::Fjernet);
                      }));
    m_messages.Expect("Lønperioderne for 01 01 80-0001 er ændret fra en anden arbejdsstation");
    Click(view->GetButton(CDataView::ID_FJERN));
    EXPECT_TRUE(m_messages.AllShown());
    // The count covers the whole test: two messages from the first round and two from this one.
    EXPECT_EQ(m_messages.Shown().size(), 4u);
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 1);
    EXPECT_EQ(Stored("0101800001").slutdato, marts.slut);
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
}

// The view read the row before the mark was set, so its copy is out of date when the command runs.
// A mark made through the same workstation must not be taken for a change by somebody else, which
// would cost the user a refusal and a second press.
TEST_F(DataViewTest, APayslipMarkedHereLetsThePayViewRemoveThePeriodAtOnce)
{
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "update Medarbejdere set bset = 0 where cpr_nr = '0101800001'");
    }
    CDataView* view = OpenPayViewOnAnna();
    ASSERT_NE(view, nullptr);
    // The employee list's "Udskriv nye lønafregninger" for Anna marks her payslip handed out
    // through this workstation's connection and leaves the pay view open.
    CLoenDatabase* db = m_app.GetDatabase();
    const CMedarbejderData anna = Stored("0101800001");
    ASSERT_FALSE(anna.bset);
    // The row is read again just before it is marked and passed along with the record, and the
    // result tells whether the mark was set. The last argument is the text for the case where it
    // was not.
    ASSERT_TRUE(CLoensedelKoersel::MaerkUdleveret(
        db, kSe, anna, CLoensedelKoersel::LaesRaekke(db, kSe, anna), "Ikke markeret."));
    ASSERT_TRUE(Stored("0101800001").bset);
    // "Fjern ny lønperiode" removes the only period at the first press: only its question.
    m_messages.Expect("Der findes kun en lønperiode", Answer::Yes);
    Click(view->GetButton(CDataView::ID_FJERN));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    // Removing the only period does not delete the employee. The current row stays, with its dates
    // set to 0.
    EXPECT_EQ(Stored("0101800001").slutdato, CDateTime(0.0));
    EXPECT_EQ(view->GetRecord().slutdato, CDateTime(0.0));
}

// The preview frame a "Vis" opened, if any.
wxPreviewFrame* AabenForhaandsvisning()
{
    // Frames already on their way out are skipped. Destroy on a top-level window takes effect
    // later, so a preview closed in an earlier round may still be in the list. The result is null
    // when no preview is open.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p != nullptr && !p->IsBeingDeleted())
            return p;
    return nullptr;
}

// The view shows an employee between periods, with a button that reopens February. A March started
// elsewhere takes away the ground for that, so pressing the button must tell it, load the periods
// anew and reopen nothing.
TEST_F(DataViewTest, ReopenOnAPeriodGoneElsewhereShowsWhatIsStoredNow)
{
    // Anna between periods after a closed February.
    CMedarbejderData feb = Stored("0101800001");
    feb.nyeste = false;
    feb.startdato = CDateTime(2024, 2, 1);
    feb.slutdato = CDateTime(2024, 2, 29);
    feb.dispdato = CDateTime(2024, 2, 27);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(feb, true));
    CMedarbejderData mellem = Stored("0101800001");
    // Dates of 0 in the current row are how the time between two periods is stored. Together with
    // the closed February row this makes the selector say so.
    mellem.startdato = mellem.slutdato = mellem.dispdato = CDateTime(0.0);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(mellem, false));
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    m_doc.ValgteMedarbejdere() = {"0101800001"};
    CDataView* view = MakeView(dialoger);
    ASSERT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(),
              CLoenVisning::kMellemPerioder);

    // Another workstation starts March meanwhile.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "update Medarbejdere set startdato = ?, slutdato = ?, dispdato = ? where "
            "cpr_nr = ? and nyeste = -1",
            {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27),
             "0101800001"});
    }
    // Told once; March and February are shown, and nothing is reopened.
    m_messages.Expect("Lønperioden for 01 01 80-0001 findes ikke længere i databasen og "
                      "vises ikke.");
    // Messages are counted from here, so the check after the click means one new message whatever
    // came before.
    const std::size_t vist = m_messages.Shown().size();
    Click(view->GetButton(CDataView::ID_AFSLUT));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), vist + 1);
    EXPECT_EQ(view->GetRecord().startdato, CDateTime(2024, 3, 1));
    EXPECT_EQ(view->GetPeriodChoice()->GetCount(), 2u);
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 2);
    view->Destroy();
    Pump();
}

TEST_F(DataViewTest, AnEmployeeDeletedElsewhereIsNeitherShownNorPreviewedAfterItIsTold)
{
    // Anna in March after a closed February, shown with either period; Bent's March.
    for (const char* cpr : {"0101800001", "0202900002"})
    {
        CMedarbejderData m = Stored(cpr);
        m.startdato = CDateTime(2024, 3, 1);
        m.slutdato = CDateTime(2024, 3, 31);
        m.dispdato = CDateTime(2024, 3, 27);
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, false));
    }
    CMedarbejderData feb = Stored("0101800001");
    feb.nyeste = false;
    feb.startdato = CDateTime(2024, 2, 1);
    feb.slutdato = CDateTime(2024, 2, 29);
    feb.dispdato = CDateTime(2024, 2, 27);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(feb, true));
    // Position 0 in the period selector is the current period and 1 the closed February. The
    // deletion must be noticed from either, as the view reads a different row in each round.
    for (const int periode : {0, 1})
    {
        SCOPED_TRACE(periode == 0 ? "current period" : "closed period");
        COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
        m_doc.ValgteMedarbejdere() = {"0101800001"};
        CDataView* view = MakeView(dialoger);
        ASSERT_EQ(view->GetRecord().navn, "Anna");
        ASSERT_EQ(view->GetPeriodChoice()->GetCount(), 2u);
        view->GetPeriodChoice()->SetSelection(periode);
        // Setting the selection sends no event, so the view is told of the choice directly.
        view->SelectPeriode(periode);
        ASSERT_EQ(view->GetRecord().nyeste, periode == 0);

        // Keeps the current row so that it can be put back at the end of the round; February is
        // kept above for the same reason. Without both, the second round would have nobody to
        // show.
        CMedarbejderData gemtAnna = Stored("0101800001");
        {
            CLoenDatabase anden;
            anden.Open(m_app.GetDatabase()->GetName(), false, "");
            EXPECT_TRUE(CSletMedarbejderTabeller(&anden).DeleteMedarbejder("0101800001", kSe));
            anden.CloseAll();
        }
        // The tab is shown again: her period is read again, and is gone.
        m_messages.Expect("Lønperioden for 01 01 80-0001 findes ikke længere i databasen og "
                          "vises ikke.");
        const std::size_t vist = m_messages.Shown().size();
        view->ReloadRows();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), vist + 1);
        EXPECT_EQ(view->GetRecord().navn, "Bent");
        EXPECT_EQ(view->GetCprChoice()->GetCount(), 1u);
        EXPECT_EQ(view->GetNameChoice()->FindString("Anna"), wxNOT_FOUND);

        // "Vis" previews Bent's payslip, nothing of hers.
        view->PrintPayslip(false);
        Pump();
        wxPreviewFrame* forhaandsvisning = AabenForhaandsvisning();
        ASSERT_NE(forhaandsvisning, nullptr);
        CRecordingDevice device;
        int side = 1;
        // Draws what the view would print after the employee was deleted. Each text is searched
        // for her name, because a preview that used an old copy of the record would still show it.
        view->DrawPayslip(device, false, side, 1);
        for (const RecordedItem& item : device.Items())
            EXPECT_EQ(item.text.find("Anna"), std::string::npos) << item.text;
        forhaandsvisning->Destroy();
        Pump();
        view->Destroy();
        Pump();

        // Anna back, as before, for the next round.
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(gemtAnna, true));
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(feb, true));
    }
}

// The company dialog rewrites the rows of all employees, one of which is open with an unstored
// edit. The edit must be settled first, or the view would later store against rows that have
// changed under it. The three messages are queued in the order that shows this.
TEST_F(DataViewTest, ANewHolidaySchemeStoresTheOpenPayViewsEditFirst)
{
    Skattekort("0101800001");
    CDataView* view = OpenPayViewOnAnna();
    ASSERT_NE(view, nullptr);
    TypePay(view, "25.000,00");
    // Entry 1 is the scheme stored as "egen", and entry 0 another one. The last part of the test
    // uses entry 0, so that a changed scheme can be seen there as well.
    const auto vaelgEgen = [](CFirmaOplysningerDlg& d) {
        static_cast<wxChoice*>(d.FindWindow(CFirmaOplysningerDlg::ID_ORDNING))->SetSelection(1);
    };
    m_messages.Expect("Skal alle medarbejdere opdateres med den valgte feriepenge-ordning?",
                      Answer::Yes);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect("Medarbejderne blev opdateret med den valgte feriepenge-ordning");
    wxTEST_DIALOG(RunDialog(IDD_FIRMA_OPLYSNINGER, m_app.Kontekst(), {.seNr = kSe}),
                  wxExpectModal<CFirmaOplysningerDlg>(vaelgEgen));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25000);
    EXPECT_EQ(StoredOrdning("0101800001"), "egen");

    // The view shows the rows as they are now: the next edit is stored, with the new scheme.
    ASSERT_EQ(m_app.IsViewOpen(4), view);
    TypePay(view, "26.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    EXPECT_TRUE(view->SaveCurrent(true, false));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 26000);
    EXPECT_EQ(StoredOrdning("0101800001"), "egen");

    // "Nej" drops the edit: the update goes on and the view shows what is stored.
    TypePay(view, "27.000,00");
    const auto vaelgFond = [](CFirmaOplysningerDlg& d) {
        static_cast<wxChoice*>(d.FindWindow(CFirmaOplysningerDlg::ID_ORDNING))->SetSelection(0);
    };
    m_messages.Expect("Skal alle medarbejdere opdateres", Answer::Yes);
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::No);
    m_messages.Expect("Medarbejderne blev opdateret");
    wxTEST_DIALOG(RunDialog(IDD_FIRMA_OPLYSNINGER, m_app.Kontekst(), {.seNr = kSe}),
                  wxExpectModal<CFirmaOplysningerDlg>(vaelgFond));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 26000);
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 26000);
    EXPECT_NE(StoredOrdning("0101800001"), "egen");
}

// The close question has three outcomes. Cancel keeps the tab and the typed text, "Ja" stores and
// closes, and "Nej" closes without storing. Each round queues one question, so being asked twice
// would fail.
TEST_F(DataViewTest, AnnullerOnTheCloseQuestionKeepsThePayViewWithItsEdit)
{
    Skattekort("0101800001");
    const double stored = Stored("0101800001").fast_lon;
    // Closes the view's tab, the question answered as given; the view left open, if any.
    const auto close = [this](Answer answer) {
        m_messages.Expect("Skal ændringerne for Anna gemmes ?", answer);
        (void)m_app.CloseView(4);
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        return dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    };
    CDataView* view = OpenPayViewOnAnna();
    ASSERT_NE(view, nullptr);
    TypePay(view, "25.400,00");

    // Escape (Annuller) on the question: the view stays, the typed pay still in its field.
    ASSERT_EQ(close(Answer::Cancel), view);
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    EXPECT_EQ(fastLon->GetValue().utf8_string(), "25.400,00");
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, stored);

    // Asked again on the next close: "Ja" stores and closes, asked once.
    EXPECT_EQ(close(Answer::Yes), nullptr);
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25400);

    // "Nej" drops the edit and closes, asked once.
    view = OpenPayViewOnAnna();
    ASSERT_NE(view, nullptr);
    TypePay(view, "25.500,00");
    EXPECT_EQ(close(Answer::No), nullptr);
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25400);
}

// Closing a tab must not lose edits that could not be stored. A write error and a field that
// refuses its text both keep the tab, while a forced close, which cannot be held back, stores what
// it can.
TEST_F(DataViewTest, AStoreThatFailsOrARefusedFieldKeepsThePayTabWithItsEdits)
{
    Skattekort("0101800001");
    CDataView* view = OpenPayViewOnAnna();
    ASSERT_NE(view, nullptr);
    const double stored = Stored("0101800001").fast_lon;
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    // A line on its page, written in the store's transaction before the row.
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
    Type(tf, CTFDlg::ID_TEKST, "Weekendtillæg", true);
    Type(tf, CTFDlg::ID_ANTAL, "8", true);
    Type(tf, CTFDlg::ID_SATS, "125", true);
    const auto close = [this] {
        (void)m_app.CloseView(4);
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        return dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    };
    // Checks all that must survive an attempt: the text in the field, the line on its page, and an
    // unchanged database. The field pointer stays usable because the view is never rebuilt while
    // the tab is kept.
    const auto edits = [&](const char* pay) {
        EXPECT_EQ(fastLon->GetValue().utf8_string(), pay);
        EXPECT_EQ(tf->GetListe()->GetCount(), 1);
        EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, stored);
        EXPECT_TRUE(Lines("0101800001").empty());
    };

    // The row's write meets a disk error: told with the cause, nothing written, and the tab
    // stays with the edits.
    TypePay(view, "25.400,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect(std::string(CLoenVisning::kIkkeGemt)
                      + "\n\nDisken med databasen meldte en fejl ved skrivning.");
    {
        // Makes the matching statement fail with a disk error for as long as this object exists.
        // The block ends right after the close attempt, so the checks that follow read the
        // database normally.
        platform::db::CPlannedStepFailure fejl({"UPDATE \"Medarbejdere\" SET", {}, SQLITE_IOERR});
        ASSERT_EQ(close(), view);
    }
    edits("25.400,00");
    // The table is named, and the cause once.
    const std::string& vist = m_messages.Shown().back();
    EXPECT_EQ(vist.rfind("Tabellen Medarbejdere kunne ikke skrives.", 0), 0u) << vist;
    // The first and the last place where the cause is found are the same, which means that it
    // stands in the message once.
    EXPECT_EQ(vist.find("Disken med databasen meldte"),
              vist.rfind("Disken med databasen meldte")) << vist;

    // A field that refuses its text: named, and the tab stays with nothing stored.
    TypePay(view, "abc");
    m_messages.Expect("Fast løn");
    ASSERT_EQ(close(), view);
    edits("abc");

    // A close that cannot be refused stores the rest; the refused field gives the value it
    // last took.
    m_messages.Expect("Fast løn");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    // Passing true tells wxWidgets that the close cannot be vetoed. The field still holds "abc",
    // so its last accepted value, 25,400, is stored, together with the line that has been waiting
    // since the start.
    view->OwnFrame()->Close(true);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25400);
    const std::vector<CTillaegFradragData> lines = Lines("0101800001");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].total, 1000.0);
}

// Three commands of the employee list each close the pay view first, and its edit must be asked
// about in that moment. The cases differ in where the question comes among the command's own
// messages; the delete command asks it only after the deletion is confirmed.
TEST_F(DataViewTest, EmployeeListCommandsAskBeforeTheyCloseThePayView)
{
    Skattekort("0101800001");
    struct Case
    {
        const char* what;
        std::string selected;
        // Each case types a different salary, so a value stored by an earlier case cannot make a
        // later one pass.
        const char* typed;
        double stored;
        /// The command's messages in order, with "Gem" where the pay view's question comes.
        std::vector<std::pair<std::string, Answer>> messages;
        std::function<void(CAnsatView*)> run;
    };
    const std::pair<std::string, Answer> gem{"Skal ændringerne for Anna gemmes ?", Answer::Yes};
    const Case cases[] = {
        {"Ny medarbejder", "01 01 80-0001", "25.100,00", 25100, {gem},
         [](CAnsatView* liste) {
             wxTEST_DIALOG(liste->OnNewEmployee(),
                           wxExpectModal<CCprNummerDlg>(
                               [](CCprNummerDlg* dlg) { dlg->SetReturnCode(wxID_CANCEL); }));
         }},
        // Anna was stored after her payslip: the command's own question comes next.
        {"Start ny lønperiode", "01 01 80-0001", "25.200,00", 25200,
         {gem, {"er blevet ændret siden lønafregningen sidst blev udskrevet", Answer::No}},
         [](CAnsatView* liste) { liste->OnNewPeriod(); }},
        {"Slet", "02 02 90-0002", "25.300,00", 25300,
         {{"Slet medarbejderen: 02 02 90-0002 Bent?", Answer::Yes},
          gem,
          {"Bent er slettet!", Answer::Ok}},
         [](CAnsatView* liste) { liste->OnDelete(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAnsatView* liste = EmployeeList(c.selected);
        ASSERT_NE(liste, nullptr);
        CDataView* view = OpenPayViewOnAnna();
        ASSERT_NE(view, nullptr);
        TypePay(view, c.typed);
        for (const auto& [text, answer] : c.messages)
            m_messages.Expect(text, answer);
        c.run(liste);
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
        EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, c.stored);
    }
}

} // namespace

namespace
{

// The question about rates must not appear while pages are loading. It is held until events are
// run, concerns only a year that was really calculated, and is not repeated once answered, as
// stepping away and back shows.
TEST_F(DataViewTest, TheAtpQuestionComesForAComputedYearAfterTheViewIsShownOnce)
{
    // The shipped ATP rates are known to 2024; today is in 2026.
    platform::clock::Set(CDateTime(2026, 12, 15, 9, 0, 0));
    m_app.InstallSatsSpoergsmaal();
    CMedarbejderData bent = Stored("0202900002");
    bent.startdato = CDateTime(2026, 12, 1);
    bent.slutdato = CDateTime(2026, 12, 31);
    bent.dispdato = CDateTime(2026, 12, 30);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(bent, false));

    // Anna has no period yet: nothing is computed for a year, nothing asked.
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    Pump();
    // Bent's December period is computed while his pages are loaded; the question waits
    // until that is done, and names 2026 alone.
    view->SelectCpr("0202900002");
    EXPECT_TRUE(m_messages.Shown().empty());
    m_messages.Expect("kender ATP-satserne til og med 2024.\n\nGælder de nyeste ATP-satser "
                      "også i 2026?",
                      Answer::Yes);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    // The answer is remembered in the register of rates, which now counts as known to 2026. This
    // is why the final check still finds one message.
    EXPECT_EQ(m_app.GetSettings().satsRegister.KendtTil(true), 2026);
    view->SelectCpr("0101800001");
    view->SelectCpr("0202900002");
    Pump();
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

} // namespace

namespace
{

/// Bent's extra row holds what made-up defaults would not: the scheme "acf" and 7 paid days.
void GemBentsExtra(CLoenDatabase* db)
{
    // The test needs values that could not come from a row filled with defaults, because a view
    // that failed to read the extra row and made up a new one would then be noticed.
    CMedarbejderData bent;
    ASSERT_TRUE(CMedarbejdereTabel(db).ReadCurrent(kSe, "0202900002", bent));
    CMedarbejdereExtraData extra;
    extra.SetFromMedarbejder(bent);
    extra.feriepengeUdbetaler = "acf";
    extra.betalteFerieDage = 7;
    ASSERT_TRUE(CMedarbejdereExtraTabel(db).Save(extra, true));
}

long ExtraRows(CLoenDatabase* db, const std::string& cpr)
{
    CMedarbejdereExtraTabel tabel(db);
    // The count always gives one row, so OpenSql must return 1 here even when the employee has no
    // extra rows. The number of rows itself is in the field n.
    EXPECT_EQ(tabel.OpenSql(tabel.TableSql("select count(*) as n from %s where cpr_nr = ?"),
                            {cpr}),
              1);
    const long n = tabel.Recordset().GetFieldValue("n").AsLong();
    tabel.Close();
    return n;
}

// The fixed beginning of the message. The cause comes after it and depends on the failure, so one
// test adds it and another matches the beginning alone.
const char* const kBentIkkeLaest =
    "Lønperioden for 02 02 90-0002 kunne ikke læses fra databasen og vises ikke.\n\nÅrsag:\n";

// An employee who cannot be read must not be shown half loaded, because a later store could then
// write wrong values over good ones. The view stays on Anna with each selector, the period list
// and the pages unchanged, and works normally once the reads succeed.
TEST_F(DataViewTest, AnEmployeeWhoseRowsCannotBeReadIsNotShownAndNothingIsWritten)
{
    GemBentsExtra(m_app.GetDatabase());
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    ASSERT_EQ(view->GetRecord().navn, "Anna");
    const wxArrayString perioder = view->GetPeriodChoice()->GetStrings();
    auto* navn = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetStamdata()->FindWindow(CStamdata::ID_NAVN));
    ASSERT_NE(navn, nullptr);

    // Bent's extra row; his pay row, which the period list reads first.
    for (const testsupport::TabelLaesefejl& c : testsupport::kPeriodensLaesefejl)
    {
        SCOPED_TRACE(c.table);
        // Already while the user reads why, the selectors name the employee shown.
        m_messages.Expect(kBentIkkeLaest + std::string(c.cause), Answer::Ok, [&] {
            EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(),
                      "01 01 80-0001");
        });
        {
            // The reads fail, and the rows are there to be written.
            platform::db::CPlannedStepFailure fejl({c.table, "0202900002", c.code, 1, 3});
            EXPECT_TRUE(view->OnViewCommand(ID_F3));
        }
        EXPECT_TRUE(m_messages.AllShown());
        // Selectors, period list and pages stay on Anna.
        EXPECT_EQ(view->GetRecord().navn, "Anna");
        EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "01 01 80-0001");
        EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Anna");
        EXPECT_EQ(view->GetPeriodChoice()->GetStrings(), perioder);
        EXPECT_EQ(navn->GetValue().utf8_string(), "Anna");
        // One extra row shows that no replacement was added for the one that could not be read.
        EXPECT_EQ(ExtraRows(m_app.GetDatabase(), "0202900002"), 1);
    }

    // What is typed now is Anna's, and is stored as hers.
    TypePay(view, "26.000,00");
    ASSERT_TRUE(view->SaveCurrent(false, false));
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 26000);
    EXPECT_DOUBLE_EQ(Stored("0202900002").fast_lon, 20000);

    // Read, Bent is shown with what is stored.
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    // The scheme shown is the stored "acf", so the pages were loaded from Bent's own row.
    EXPECT_EQ(view->GetSheet()->GetStamdata()->Regler().GetLoadedOrdning(), "acf");
    EXPECT_EQ(ExtraRows(m_app.GetDatabase(), "0202900002"), 1);
}

// Here there is no employee to stay on, as the view is just being opened. It gives the message and
// closes, and the extra row is still there once.
TEST_F(DataViewTest, AViewOpenedOnAnEmployeeWhoCannotBeReadSaysSoAndCloses)
{
    GemBentsExtra(m_app.GetDatabase());
    ShowCompany();
    m_app.GetActiveDoc()->ValgteMedarbejdere() = {"0202900002"};
    m_messages.Expect(kBentIkkeLaest);
    {
        platform::db::CPlannedStepFailure fejl(
            {"MedarbejdereExtra", "0202900002", SQLITE_IOERR, 1, 3});
        m_app.CreateView(4);
    }
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
    EXPECT_EQ(ExtraRows(m_app.GetDatabase(), "0202900002"), 1);
}

// Differs from a failed change of employee: the period is already shown and only its second
// reading fails. It stays visible but cannot be edited, and mailing is refused, since what is
// shown may no longer be what is stored.
TEST_F(DataViewTest, APeriodThatCannotBeReadAgainStaysLockedAndIsNotOutput)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    MailTilAnna(view);
    // A stored edit clears the printed mark.
    TypePay(view, "20.500,00");
    ASSERT_TRUE(view->SaveCurrent(false, false));
    ASSERT_FALSE(Stored("0101800001").bset);
    int sendt = 0;
    view->SetMailFunktion([&](const std::string&, const std::string&, const CDateTime&,
                              const std::string&) {
        ++sendt;
        return CMailLoensedler::kSendt;
    });
    wxWindow* fastLon = view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON);
    ASSERT_TRUE(fastLon->IsEnabled());
    {
        platform::db::CPlannedStepFailure fejl({"MedarbejdereExtra", "0101800001", SQLITE_IOERR});
        // The period is read again (after a change, as a page or another copy asks), and
        // cannot be: it stays shown as it was, locked.
        m_messages.Expect("Lønperioden for 01 01 80-0001 kunne ikke læses");
        view->ReloadEmployee();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(view->GetRecord().navn, "Anna");
        EXPECT_FALSE(fastLon->IsEnabled());
        // Neither mailed nor marked printed while it cannot be read.
        m_messages.Expect("Lønperioden for 01 01 80-0001 kunne ikke læses");
        view->OnMailLoenafregning();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(sendt, 0);
        EXPECT_FALSE(Stored("0101800001").bset);
    }
    // Read again, it can be edited and mailed.
    view->OnMailLoenafregning();
    EXPECT_TRUE(fastLon->IsEnabled());
    EXPECT_EQ(sendt, 1);
    EXPECT_TRUE(Stored("0101800001").bset);
}

// Each command must read the period before it acts on one that could not be read. Two failures are
// tried against four buttons, eight combinations in all, and none may change the number of rows or
// the end date.
TEST_F(DataViewTest, ACommandOnAPeriodThatCouldNotBeReadAgainReadsItFirst)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = ViewWithMarch(dialoger);
    wxWindow* fastLon = view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON);
    const long rows = Rows("cpr_nr = '0101800001'");
    const CDateTime slut = Stored("0101800001").slutdato;
    const platform::db::StepFailure extra{"MedarbejdereExtra", "0101800001", SQLITE_IOERR};
    {
        platform::db::CPlannedStepFailure fejl(extra);
        // After a change the period cannot be read again: shown as it was, locked.
        m_messages.Expect("Lønperioden for 01 01 80-0001 kunne ikke læses");
        view->ReloadEmployee();
        ASSERT_FALSE(fastLon->IsEnabled());
    }
    // Each command reads it first, with its period list (which one that failed part-way
    // would give too few periods), and does nothing while either cannot be read.
    const platform::db::StepFailure liste{"slutdato from Medarbejdere where", "0101800001",
                                          SQLITE_IOERR};
    for (const platform::db::StepFailure& f : {extra, liste})
        for (const int id : {CDataView::ID_FJERN, CDataView::ID_AFSLUT, CDataView::ID_START,
                             CDataView::ID_AENDR_DATOER})
        {
            SCOPED_TRACE(f.sqlPart + " " + std::to_string(id));
            platform::db::CPlannedStepFailure fejl(f);
            m_messages.Expect("Lønperioden for 01 01 80-0001 kunne ikke læses");
            Click(view->GetButton(id));
            EXPECT_TRUE(m_messages.AllShown());
            // Proves that the planned failure was really met. If a statement were reworded, the
            // plan would match nothing, and the case would no longer test a failed read.
            EXPECT_GT(platform::db::FailedSteps(), 0);
            EXPECT_FALSE(fastLon->IsEnabled());
        }
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), rows);
    EXPECT_EQ(Stored("0101800001").slutdato, slut);

    // Read, the command acts on the period now shown.
    m_messages.Expect("Der findes kun en lønperiode for den valgte medarbejder.", Answer::No);
    Click(view->GetButton(CDataView::ID_FJERN));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(fastLon->IsEnabled());
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), rows);
}

} // namespace
