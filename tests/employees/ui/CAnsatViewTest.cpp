/*
 * Drives the employee list view against a real database, with scripted answers in place of a user.
 * A test stores rows by SQL, opens the view, selects rows and runs a command, then compares the
 * list, the buttons and the tables with what it expects. Message boxes are queued in m_messages
 * before the command runs, while modal dialogs are met by the expectations of wxTEST_DIALOG in the
 * order they open. The later tests change the same database through a second connection, before a
 * command or while its question is open, to show that the command acts on the rows as they are
 * now. Rows stored after the view was opened need a reload before they can be selected.
 */
#include "ui/WxTesting.h"
#include "platform/db/Aendring.h"

#include "ui/Brugerhaendelser.h"

#include "data/CSettingsExtraTabel.h"
#include "data/CSettingsStore.h"
#include "app/ui/AppFixture.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/db/CDaoRecordset.h"
#include "data/ui/CChildFrame.h"
#include "employees/CAnsatListe.h"
#include "employees/ui/AnsatKommandoer.h"
#include "employees/ui/CAnsatView.h"
#include "employees/ui/CprDlgExpect.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "pay/AfslutPeriode.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CAfslutPeriodeDlg.h"
#include "platform/Clock.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using Answer = platform::ui::Answer;

// wxWidgets' test hook picks the expectation by dialog type and calls OnInvoked instead of running
// the modal loop; what OnInvoked returns becomes the result of ShowModal.
template <>
class wxExpectModal<CUdenlandskMedarbejderDlg>
    : public wxExpectModalBase<CUdenlandskMedarbejderDlg>
{
public:
    explicit wxExpectModal(std::function<void(CUdenlandskMedarbejderDlg*)> act)
        : m_act(std::move(act))
    {
    }

protected:
    int OnInvoked(CUdenlandskMedarbejderDlg* dlg) const override
    {
        // The answer is the return code the act leaves behind, so the act must itself end the
        // dialog, for instance through its OK handler.
        m_act(dlg);
        return dlg->GetReturnCode();
    }

private:
    std::function<void(CUdenlandskMedarbejderDlg*)> m_act;
};

/// The close dialog: the test acts in it and says how it ended.
template <>
class wxExpectModal<CAfslutPeriodeDlg> : public wxExpectModalBase<CAfslutPeriodeDlg>
{
public:
    explicit wxExpectModal(std::function<int(CAfslutPeriodeDlg*)> act) : m_act(std::move(act))
    {
    }

protected:
    // Here the act's own return value is the answer; the dialog's return code is not read.
    int OnInvoked(CAfslutPeriodeDlg* dlg) const override { return m_act(dlg); }

private:
    std::function<int(CAfslutPeriodeDlg*)> m_act;
};

/// One employee's changes before the close, which list the text: OK closes the period.
template <>
class wxExpectModal<CAendringerDlg> : public wxExpectModalBase<CAendringerDlg>
{
public:
    // The text must equal an entry in the first column exactly; the id is the button the dialog is
    // to be closed with.
    wxExpectModal(const std::string& listed, int id) : m_listed(listed), m_id(id) {}

protected:
    int OnInvoked(CAendringerDlg* dlg) const override
    {
        const wxListCtrl* list = dlg->GetList();
        bool found = false;
        // The search stops at the first match, so the same text on several rows does no harm, and
        // an empty list leaves found false.
        for (long i = 0; i < list->GetItemCount() && !found; ++i)
            found = list->GetItemText(i, 0).utf8_string() == m_listed;
        EXPECT_TRUE(found) << m_listed;
        // The id is returned even when the text was missing: the test is then marked as failed,
        // but the command still gets its answer and runs to its end.
        return m_id;
    }

private:
    std::string m_listed;
    int m_id;
};

namespace
{

const std::string kSe = "11111111";

// Gives a test one company, chosen in the active document, and a fixed date. The helpers fall in
// two groups: Add, Count and Db work on the program's own database, and the two "Elsewhere"
// helpers open the same file a second time, so that the view learns of their changes by reading
// again.
class AnsatViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, as the lines between them use what it
        // sets up.
        AppFixture::SetUp();
        // A fixed day keeps the dates in the tests on the right side of today: the termination
        // date 31 May 2026 that Add stores is yesterday, and a birth date in 2031 lies in the
        // future.
        platform::clock::Set(platform::CDateTime(2026, 6, 1));
        AddCompany(kSe, "Bageriet");
        // The view looks for the company in the settings as well as in the database; the test of a
        // company made by another copy removes this entry again.
        m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        m_app.GetActiveDoc()->SetSeNr(kSe);
        // The program installs the real command; these tests start without it and give
        // it back for the tests that follow in the same process.
        m_nyLoenperiode = GetAnsatKommando(AnsatKommando::NyLoenperiode);
        // An empty function stands for a command that is not installed, which the new-period test
        // counts on for its first message.
        SetAnsatKommando(AnsatKommando::NyLoenperiode, nullptr);
    }
    void TearDown() override
    {
        // The command table outlives the test. A test may have installed a lambda that refers to
        // its own local variables, so that one must be gone before another test can call it.
        SetAnsatKommando(AnsatKommando::NyLoenperiode, m_nyLoenperiode);
        platform::clock::Reset();
        AppFixture::TearDown();
    }

    // Stores a current employee who is not stopped, with a row in both tables that hold employee
    // data; a test that counts MedarbejdereExtra rows relies on the second one. An open view does
    // not show the employee until it reads its rows again.
    void Add(const std::string& cpr, const std::string& navn, const std::string& nr = "",
             bool udland = false, int afloenForm = 0)
    {
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            // Truth values are stored as -1 and 0, which is why the tests compare with -1. The
            // termination date is filled in so that a move to the terminated employees goes
            // straight to its question, without the warning about missing dates.
            Db().Execute("insert into Medarbejdere (se_nr, cpr_nr, navn, medarbnr, udland, "
                         "afloen_form, nyeste, stoppet, ophoerdato) "
                         "values (?, ?, ?, ?, ?, ?, -1, 0, ?)",
                         {kSe, cpr, navn, nr, udland ? -1L : 0L, static_cast<long>(afloenForm),
                          platform::CDateTime(2026, 5, 31).GetOleDate()});
        }
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            Db().Execute("insert into MedarbejdereExtra (se_nr, cpr_nr, nyeste) values (?, ?, -1)",
                         {kSe, cpr});
        }
    }
    platform::db::CDaoDatabase& Db() { return m_app.GetDatabase()->GetDatabase(); }
    // Meant for count(*) queries, which give one row even when nothing matches; the first field of
    // that row is the answer.
    long Count(const std::string& sql, const platform::db::Params& params = {})
    {
        platform::db::CDaoRecordset rs(&Db());
        rs.OpenSql(sql, params);
        return rs.GetFieldValue(0).AsLong();
    }

    // Opens the employee list, view 3. A failed cast is reported but the null pointer is still
    // returned, so a caller that goes on to use the view should assert on it first.
    CAnsatView* Open()
    {
        m_app.CreateView(3);
        auto* view = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The texts of one column from top to bottom, so a comparison checks the sort order too.
    // Column 0 is the CPR number, 1 the employee number and 2 the name.
    static std::vector<std::string> Column(CAnsatView* view, int column,
                                           bool onlySelected = false)
    {
        std::vector<std::string> texts;
        wxListCtrl* list = view->GetList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (!onlySelected || list->GetItemState(row, wxLIST_STATE_SELECTED) != 0)
                texts.push_back(list->GetItemText(row, column).utf8_string());
        return texts;
    }
    // Replaces the selection. The rows are positions in the list as it is shown now, so they
    // change meaning after a sort, a delete or a reload.
    static void Select(CAnsatView* view, std::initializer_list<long> rows)
    {
        wxListCtrl* list = view->GetList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        for (long row : rows)
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // Called directly, so that the buttons match the finished selection whether or not the
        // list has sent events for the single rows.
        view->OnItemChanged();
    }
    /// The index of the group box entry with the text, or -1.
    static int Entry(CAnsatView* view, const std::string& text)
    {
        // Tests look entries up by text because the positions move when the company has no
        // departments.
        const auto& entries = view->GetGruppeEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].tekst == text)
                return static_cast<int>(i);
        return -1;
    }
    using Texts = std::vector<std::string>;

    /// Another workstation deletes the employee, as its list's "Slet" does.
    void DeleteElsewhere(const std::string& cpr)
    {
        // A database object of its own on the same file plays the other workstation; nothing in
        // the program under test is told about what it does.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        CAnsatListe liste(&anden, kSe);
        bool slettet = false;
        // A failed read counts as an empty list: the loop finds nobody, slettet stays false and
        // the check below reports the number.
        for (const AnsatRaekke& row : liste.Hent(0).value_or(std::vector<AnsatRaekke>()))
            if (row.cprNr == cpr)
                slettet = liste.SletMedarbejder(row.Vist()) == VistUdfald::Gjort;
        EXPECT_TRUE(slettet) << cpr;
        anden.CloseAll();
    }
    /// Another workstation corrects two employees' swapped CPR numbers with its CPR change.
    void SwapElsewhere(const std::string& a, const std::string& b)
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        CMedarbejderTabeller tabeller(&anden);
        // Two employees cannot trade numbers directly, as one number would be in use twice on the
        // way. With a = 0101010001 and b = 0202020002, a's owner moves to this number, b's owner
        // takes a, and the first then takes b. No employee in a test may have this number already.
        const std::string mellem = "0909090009";
        EXPECT_EQ(tabeller.ChangeCprNr(kSe, a, mellem), AnsatUdfald::Gjort);
        EXPECT_EQ(tabeller.ChangeCprNr(kSe, b, a), AnsatUdfald::Gjort);
        EXPECT_EQ(tabeller.ChangeCprNr(kSe, mellem, b), AnsatUdfald::Gjort);
        anden.CloseAll();
    }

    // The command that was installed before the test, kept from SetUp to TearDown.
    AnsatKommandoFunktion m_nyLoenperiode;
};

} // namespace

TEST_F(AnsatViewTest, NewEmployeeFromATypedCprNumber)
{
    Add("0202020002", "Anna", "1");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Medarbejdere - 11 11 11 11   Bageriet");

    // The number is typed with spaces and a hyphen and stored as ten bare digits, which the counts
    // below search for.
    wxTEST_DIALOG(view->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("01 01 80-1235"));
    // The new row is put last although 0101801235 sorts before Anna's number; a later refill would
    // order them.
    EXPECT_EQ(Column(view, 2), (Texts{"Anna", "Ny medarbejder"}));
    // The new employee is the sole selected row, ready for the next command.
    EXPECT_EQ(Column(view, 0, true), (Texts{"01 01 80-1235"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = ? and nyeste = -1",
                    {"0101801235"}),
              1);
    EXPECT_EQ(Count("select count(*) from MedarbejdereExtra where cpr_nr = ? and nyeste = -1",
                    {"0101801235"}),
              1);
    CMedarbejderData m;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, "0101801235", m));
    // Sex and birth date come from the number itself: the odd last digit 5 gives 1, and 010180
    // with 1 as the seventh digit gives 1 January 1980.
    EXPECT_EQ(m.koen, 1);
    EXPECT_EQ(m.foedsel, platform::CDateTime(1980, 1, 1));
    EXPECT_EQ(m.landkode, "DK");
    EXPECT_EQ(m.antal_md_fradrag, 1);

    // The same number again: refused, asked anew, and nothing deleted.
    m_messages.Expect("Cpr-nummeret er allerede brugt!");
    // A refused number leads to a second dialog rather than back to the first, so two expectations
    // are needed. The second one cancels, as the command would otherwise ask again.
    wxTEST_DIALOG(view->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("0101801235"),
                  wxExpectModal<CCprNummerDlg>([](CCprNummerDlg* dlg) {
                      EXPECT_TRUE(dlg->GetNummer()->GetValue().empty());
                      dlg->SetReturnCode(wxID_CANCEL);
                  }));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = ?", {"0101801235"}), 1);
}

TEST_F(AnsatViewTest, TheTwoDialogsRefuseBadInput)
{
    // The dialog writes its outcome to these two variables by reference. A result that is still
    // kCprAfbrudt after OnOK therefore means that the input was refused.
    int resultat = kCprAfbrudt;
    std::string nummer;
    {
        // The dialog is built but not run, and OnOK is called directly, so several inputs can be
        // tried on one dialog.
        CCprNummerDlg dlg(nullptr, resultat, nummer, false);
        // One digit too few and one too many: nine and eleven.
        for (const char* bad : {"010180123", "01018012355"})
        {
            m_messages.Expect("Prøv igen!");
            dlg.GetNummer()->SetValue(bad);
            dlg.OnOK();
        }
        EXPECT_EQ(resultat, kCprAfbrudt);
        EXPECT_EQ(dlg.GetNummer()->GetValue(), "01018012355") << "the text stays as typed";
        EXPECT_TRUE(dlg.GetUdlaending()->IsEnabled());
    }
    {
        // With true as the last argument the dialog changes an existing number: it has another
        // title and does not offer the way to a foreign employee.
        CCprNummerDlg dlg(nullptr, resultat, nummer, true);
        EXPECT_EQ(dlg.GetTitle(), "Skift CPR-nummer");
        EXPECT_FALSE(dlg.GetUdlaending()->IsEnabled());
    }

    // Must be set before the dialog is built, as the dialog settles then whether the date is a
    // picker or the text field that this test types in.
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("EXTRA_NO_DATEPICKER", "1");
    platform::CDateTime foedsel;
    CUdenlandskMedarbejderDlg dlg(nullptr, resultat, nummer, foedsel, m_app.GetDatabase());
    ASSERT_FALSE(dlg.UsesDatePicker());
    m_messages.Expect("Identifikationsnummeret skal bestå af heltal (0 til 9)");
    // A space inside the number is refused, while the spaces around the next number are accepted.
    dlg.GetNummer()->SetValue("12 34");
    dlg.OnOK();
    m_messages.Expect("Der skal angives en gyldig fødselsdato");
    dlg.GetNummer()->SetValue(" 12345678901 ");
    // The number passes this time, so the check reaches the date, and 31 February does not exist.
    dlg.GetDatofelt()->SetValue("31-02-1990");
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAfbrudt);
    // Six digits without separators are read as day, month and two-digit year: 17 May 1990.
    dlg.GetDatofelt()->SetValue("170590");
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAngivet);
    // The spaces are gone, and of the eleven digits typed the first ten are kept.
    EXPECT_EQ(nummer, "1234567890");
    EXPECT_EQ(foedsel, platform::CDateTime(1990, 5, 17));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(AnsatViewTest, TheCprDialogSaysWhyAndLetsTheUserConfirmAFailedModulus11)
{
    int resultat = kCprAfbrudt;
    std::string nummer;
    CCprNummerDlg dlg(nullptr, resultat, nummer, false);
    m_messages.Expect("CPR-nummeret 30 02 90-1234 er ugyldigt: de første seks cifre er ikke en "
                      "fødselsdato");
    // Day 30 of month 02 cannot be a date, so the dialog refuses outright instead of asking.
    dlg.GetNummer()->SetValue("300290-1234");
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAfbrudt);

    // Numbers issued since 2007 need not pass modulus 11: the user decides.
    dlg.GetNummer()->SetValue("070761-4286");
    // The same text is tried twice: No keeps the dialog's outcome at cancelled, and Yes accepts
    // the very number that was asked about.
    m_messages.Expect("CPR-nummeret 07 07 61-4286 opfylder ikke modulus 11", Answer::No);
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAfbrudt);
    m_messages.Expect("CPR-nummeret 07 07 61-4286 opfylder ikke modulus 11", Answer::Yes);
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAngivet);
    EXPECT_EQ(nummer, "0707614286");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(AnsatViewTest, TheCprDialogRefusesOtherTextAndAsksAboutABirthDateInTheFuture)
{
    int resultat = kCprAfbrudt;
    std::string nummer;
    CCprNummerDlg dlg(nullptr, resultat, nummer, false);
    m_messages.Expect("CPR-nummeret må kun bestå af 10 cifre");
    // The first ten characters form a number that another test accepts, so this shows that
    // trailing letters are not cut off silently.
    dlg.GetNummer()->SetValue("0101801235abc");
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAfbrudt);
    EXPECT_EQ(dlg.GetNummer()->GetValue(), "0101801235abc") << "the text stays as typed";

    // The clock says 1 June 2026: the number passes modulus 11, but its birth date is 2031.
    dlg.GetNummer()->SetValue("051231-6425");
    m_messages.Expect("CPR-nummeret 05 12 31-6425 giver fødselsdatoen 05-12-2031",
                      Answer::No);
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAfbrudt);
    // The expected text is a shorter part of the same message; matching goes by the part given.
    m_messages.Expect("fødselsdatoen 05-12-2031", Answer::Yes);
    dlg.OnOK();
    EXPECT_EQ(resultat, kCprAngivet);
    EXPECT_EQ(nummer, "0512316425");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(AnsatViewTest, ForeignEmployeeAndTheChangeCprButton)
{
    Add("0202020002", "Anna", "1");
    CAnsatView* view = Open();
    // Set after the view was opened but before the command, which is early enough because the
    // dialog for foreign employees is built later.
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("EXTRA_NO_DATEPICKER", "1");
    // The first dialog is left through its button for foreign employees, and the command then
    // opens the second one.
    wxTEST_DIALOG(view->OnNewEmployee(),
                  wxExpectModal<CCprNummerDlg>([](CCprNummerDlg* dlg) { dlg->OnUdlaending(); }),
                  wxExpectModal<CUdenlandskMedarbejderDlg>([](CUdenlandskMedarbejderDlg* dlg) {
                      dlg->GetNummer()->SetValue("4711");
                      dlg->GetDatofelt()->SetValue("01-02-1970");
                      dlg->OnOK();
                  }));
    // A number of another length is shown as stored.
    EXPECT_EQ(Column(view, 0), (Texts{"02 02 02-0002", "4711"}));
    // The button for a new number goes with one selected foreign employee, which is what the
    // command has just left in the list.
    wxButton* skift = view->GetButton(CAnsatView::ID_SKIFT_CPR);
    EXPECT_TRUE(skift->IsShown());
    // With two rows selected neither a new number nor the year totals make sense: the first button
    // is hidden, the second greyed.
    Select(view, {0, 1});
    EXPECT_FALSE(skift->IsShown());
    EXPECT_FALSE(view->GetButton(CAnsatView::ID_AARSTOTALER)->IsEnabled());
    Select(view, {1});
    EXPECT_TRUE(skift->IsShown());
    // After a refill the one remembered foreign employee shows it again.
    view->FillList();
    EXPECT_TRUE(skift->IsShown());

    // The foreign employee gets a Danish number: every table follows.
    m_messages.Expect("CPR-nummeret er skiftet");
    // The success message is queued before the dialog, since it appears while wxTEST_DIALOG is
    // still running the command.
    wxTEST_DIALOG(view->OnChangeCpr(), wxExpectModal<CCprNummerDlg>("0101901234"));
    // The list is in order of CPR number again, so the employee who was last as 4711 now comes
    // first.
    EXPECT_EQ(Column(view, 0), (Texts{"01 01 90-1234", "02 02 02-0002"}));
    EXPECT_EQ(Count("select count(*) from MedarbejdereExtra where cpr_nr = ?", {"0101901234"}),
              1);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(AnsatViewTest, AFailedCprChangeLeavesEverythingUnderTheOldNumber)
{
    Add("4711", "Udlænding", "1", true);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The change must have a Tael row to update: the trigger below fires per row, and without
        // one the change would succeed.
        Db().Execute("insert into Tael (se_nr, cpr_nr) values (?, ?)", {kSe, "4711"});
        // Makes the database itself refuse the update of Tael, while inserts and the other tables
        // work as usual. That lets the change fail part of the way through.
        ASSERT_EQ(sqlite3_exec(Db().Handle(),
                               "CREATE TRIGGER fail_tael BEFORE UPDATE ON Tael "
                               "BEGIN SELECT RAISE(ABORT, 'låst'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    CAnsatView* view = Open();
    Select(view, {0});
    // Only the failure is told: no success text.
    m_messages.Expect("Tabellen Tael kunne ikke skrives");
    wxTEST_DIALOG(view->OnChangeCpr(), wxExpectModal<CCprNummerDlg>("0101901234"));
    EXPECT_TRUE(m_messages.AllShown());
    // One failing table must undo the others as well; otherwise the employee's rows would be split
    // between two numbers.
    for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Tael"})
        EXPECT_EQ(Count(std::string("select count(*) from ") + table + " where cpr_nr = ?",
                        {"4711"}),
                  1)
            << table;
    EXPECT_EQ(Column(view, 0), (Texts{"4711"}));
}

TEST_F(AnsatViewTest, DeleteAsksPerRowAndMoveAsksOnce)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    Add("0303030003", "Carl");
    Add("0404040004", "Dorte");
    Add("0505050005", "Erik");
    CAnsatView* view = Open();

    Select(view, {0, 1, 2});
    // The selected rows are handled from the bottom up, so removing one does not move those still
    // waiting. A No skips that employee alone, and the questions go on with the next.
    m_messages.Expect("Slet medarbejderen: 03 03 03-0003 Carl?", Answer::Yes);
    m_messages.Expect("Carl er slettet!");
    m_messages.Expect("Slet medarbejderen: 02 02 02-0002 Bent?", Answer::No);
    m_messages.Expect("Slet medarbejderen: 01 01 01-0001 Anna?", Answer::Yes);
    m_messages.Expect("Anna er slettet!");
    view->OnDelete();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(view, 2), (Texts{"Bent", "Dorte", "Erik"}));
    // Five employees less the two deleted: the rows in the second table go with the employee.
    EXPECT_EQ(Count("select count(*) from MedarbejdereExtra"), 3);

    // The list now holds Bent, Dorte and Erik, so rows 1 and 2 are the last two.
    Select(view, {1, 2});
    m_messages.Expect("Overfør 2 medarbejdere til \"Ophørte medarbejdere\"", Answer::Yes);
    view->OnMoveToTerminated();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(view, 2), (Texts{"Bent"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 2);

    // Without a termination date the user is warned first; No ends the command.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // 0 in the date column counts as no termination date.
        Db().Execute("update Medarbejdere set ophoerdato = 0");
    }
    Select(view, {0});
    // The warning lists the employees without a date, here by number and name.
    m_messages.Expect("0202020002  Bent\r\n", Answer::No);
    view->OnMoveToTerminated();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(view, 2), (Texts{"Bent"}));
}

TEST_F(AnsatViewTest, SortOrderGroupsAndChoosingForThePayView)
{
    // Two of the three have payment form 2, and the employee numbers mix text with numbers of
    // different length, to tell a sort by value from a sort by text.
    Add("0303030003", "Carl", "10", false, 2);
    Add("0101010001", "Anna", "9", false, 0);
    Add("0202020002", "Bent", "abc", false, 2);
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("2", "7");
    CAnsatView* view = Open();
    EXPECT_EQ(Column(view, 2), (Texts{"Anna", "Bent", "Carl"}));
    view->OnColumnClick(1);
    // Sorted by value: 9 comes before 10, which a plain text sort would turn round, and the number
    // that is not numeric comes first.
    EXPECT_EQ(Column(view, 1), (Texts{"abc", "9", "10"}));

    // Without departments the later entries move up and keep their meaning.
    const auto at = [view](const std::string& text) { return Entry(view, text); };
    EXPECT_EQ(view->GetGruppe()->GetCount(), 19u);
    view->OnGroupSelected(at("Tilvælg akkordlønnede"));
    // The group choice follows payment form 2, and the texts come in the list's current order,
    // with Bent above Carl.
    EXPECT_EQ(Column(view, 2, true), (Texts{"Bent", "Carl"}));
    // The box goes back to its first entry after a choice, so the same group can be chosen twice
    // in a row.
    EXPECT_EQ(view->GetGruppe()->GetSelection(), 0);
    view->OnGroupSelected(at("Fravælg alle"));
    EXPECT_TRUE(Column(view, 2, true).empty());
    // Choosing needs a selected row; creating an employee does not.
    EXPECT_FALSE(view->GetButton(CAnsatView::ID_VAELG)->IsEnabled());
    EXPECT_TRUE(view->GetButton(CAnsatView::ID_NY)->IsEnabled());

    // Cancel in the selection dialog changes no row.
    view->OnGroupSelected(at("Tilvælg alle"));
    // The dialog is dismissed with Cancel, and the three selected rows below show that the group
    // choice then has no effect.
    wxTEST_DIALOG(view->OnGroupSelected(at("Fravælg via disp./slutdato")),
                  wxExpectDismissableModal<CPeriodeUdvalgDlg>(wxID_CANCEL));
    EXPECT_EQ(Column(view, 2, true).size(), 3u);

    view->OnChoose();
    // The pay view gets the employees in the order the list shows them, here by employee number:
    // Bent, Anna, Carl.
    EXPECT_EQ(m_app.GetActiveDoc()->ValgteMedarbejdere(),
              (Texts{"0202020002", "0101010001", "0303030003"}));
    EXPECT_NE(m_app.IsViewOpen(4), nullptr);
}

TEST_F(AnsatViewTest, NewPeriodWarnsAboutUnprintedPayslipsThenHandsOver)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // bset = 0 marks the payslip as not printed, which is what the warning counts.
        Db().Execute("update Medarbejdere set startdato = ?, bset = 0",
                     {platform::CDateTime(2026, 5, 1).GetOleDate()});
    }
    CAnsatView* view = Open();
    Select(view, {0, 1});

    // A Yes goes on to the command, and SetUp has removed it, so the second message is the answer
    // to that.
    m_messages.Expect("2 af de valgte medarbejdere er blevet ændret", Answer::Yes);
    m_messages.Expect("Denne funktion findes ikke i programmet");
    view->OnNewPeriod();
    EXPECT_TRUE(m_messages.AllShown());

    // Stays empty until the command is called, which lets the test tell a command that was stopped
    // from one that was called with an empty choice.
    std::optional<AnsatValg> fik;
    // The lambda refers to the local variable above and stays installed until TearDown puts the
    // program's own command back.
    SetAnsatKommando(AnsatKommando::NyLoenperiode, [&fik](const AnsatValg& v) { fik.emplace(v); });
    m_messages.Expect("2 af de valgte medarbejdere er blevet ændret", Answer::No);
    view->OnNewPeriod();
    EXPECT_FALSE(fik) << "No ends the command";
    m_messages.Expect("2 af de valgte medarbejdere er blevet ændret", Answer::Yes);
    view->OnNewPeriod();
    ASSERT_TRUE(fik);
    // The numbers are handed over without spaces or hyphen, top row first.
    EXPECT_EQ(fik->cprNumre, (Texts{"0101010001", "0202020002"}));
    EXPECT_TRUE(fik->flereValgt);
    EXPECT_EQ(fik->seNr, kSe);
    // Compared by address: the command must get the view's own context, not a copy of it.
    EXPECT_EQ(&fik->kontekst, &view->Kontekst());
}

TEST_F(AnsatViewTest, ACompanyMadeByAnotherCopyOpensWithTheSettingsEntryThatCopyStored)
{
    // Another copy of the program made the company and stored its entry, with a
    // department; this copy read its settings before that.
    {
        CSettings anden;
        anden.SetDefaults();
        anden.firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        anden.firmaer.back()->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Butik"));
        ASSERT_TRUE(CSettingsStore().Save(anden));
    }
    // Empties the settings in memory, while the stored ones keep the other copy's entry. The view
    // must then fetch the entry from there.
    m_app.GetSettings().firmaer.clear();
    Add("0101010001", "Anna");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsClosingItself());
    EXPECT_EQ(Column(view, 2), (Texts{"Anna"}));
    const CFirmaSettings* firma = m_app.GetSettings().FindFirma(kSe);
    ASSERT_NE(firma, nullptr);
    ASSERT_EQ(firma->afdelinger.size(), 1u);
    // The department in the fetched entry is put to use: the group box has the entries of a
    // company with departments.
    EXPECT_EQ(view->GetGruppeEntries().size(), CAnsatListe::GruppeEntries(true).size());
    // The view must be closed and the pending events handled before the next Open, so that the
    // list is built anew for the other number.
    EXPECT_TRUE(m_app.CloseView(3));
    Pump();

    // Renumbered by the other copy, whose file has no entry under the new number yet: an
    // empty one, as at start-up.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        Db().Execute("update Virksomhedsdata set se_nr = ? where se_nr = ?", {"22222222", kSe});
    }
    // The document still holds the old number, which no company has any more, so it has to be
    // moved along before the view opens.
    m_app.GetActiveDoc()->SetSeNr("22222222");
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsClosingItself());
    ASSERT_NE(m_app.GetSettings().FindFirma("22222222"), nullptr);
    EXPECT_TRUE(m_app.CloseView(3));
    Pump();

    // A company gone meanwhile is told as gone, and the list closes.
    m_app.GetActiveDoc()->SetSeNr("33333333");
    m_messages.Expect("Virksomheden findes ikke længere i databasen");
    view = Open();
    // The view object still exists here: it has marked itself for closing, and the close takes
    // place when the pending events are handled.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsClosingItself());
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_app.IsViewOpen(3), nullptr);
    // No empty settings entry may be left behind for a company that does not exist.
    EXPECT_EQ(m_app.GetSettings().FindFirma("33333333"), nullptr);
}

TEST_F(AnsatViewTest, CtrlAMarksEveryRow)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    Add("0303030003", "Carl");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    // One row is selected beforehand, to show that the key adds the missing rows and does not turn
    // the selection round.
    Select(view, {1});
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.m_controlDown = true;
    key.SetEventObject(view->GetList());
    // The event is handed straight to the list's handlers, so the test does not depend on keyboard
    // focus.
    view->GetList()->ProcessWindowEvent(key);
    EXPECT_EQ(Column(view, 2, true), (Texts{"Anna", "Bent", "Carl"}));
}

TEST_F(AnsatViewTest, GroupChoicesAndARefillKeepTheButtonsInStepWithTheSelection)
{
    Add("0101010001", "Anna");
    Add("4711", "Bent", "2", true);
    Add("0303030003", "Carl");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Moves Bent to another pay period than the others, so that a group choice can tell him
        // from Anna.
        Db().Execute("update Medarbejdere set afloen_periode = 2 where cpr_nr = ?", {"4711"});
    }
    // A stopped employee of the group has no row in the list.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Carl would belong to the monthly paid. Stopped, he must neither appear in the list nor
        // disturb the choice of that group.
        Db().Execute("update Medarbejdere set stoppet = -1 where cpr_nr = ?", {"0303030003"});
    }
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(view, 2), (Texts{"Anna", "Bent"}));
    const auto at = [view](const std::string& text) { return Entry(view, text); };
    wxButton* skift = view->GetButton(CAnsatView::ID_SKIFT_CPR);
    wxButton* aarstotaler = view->GetButton(CAnsatView::ID_AARSTOTALER);

    view->OnGroupSelected(at("Tilvælg uge aflønnede"));
    EXPECT_EQ(Column(view, 2, true), (Texts{"Bent"}));
    EXPECT_TRUE(skift->IsShown()) << "one foreign employee chosen by group";
    EXPECT_TRUE(aarstotaler->IsEnabled());

    // A group choice adds to the selection: Bent, chosen before, stays selected beside Anna, and
    // with two rows the buttons for one employee go away.
    view->OnGroupSelected(at("Tilvælg månedsaflønnede"));
    EXPECT_EQ(Column(view, 2, true), (Texts{"Anna", "Bent"}));
    EXPECT_FALSE(skift->IsShown());
    EXPECT_FALSE(aarstotaler->IsEnabled());

    // A refill must keep a selection made by group just as it keeps one made by hand.
    view->FillList();
    EXPECT_EQ(Column(view, 2, true), (Texts{"Anna", "Bent"}));
    EXPECT_TRUE(view->GetButton(CAnsatView::ID_VAELG)->IsEnabled());

    // Taking the group out again removes Anna and leaves Bent, so a single foreign employee is
    // selected once more.
    view->OnGroupSelected(at("Fravælg månedsaflønnede"));
    EXPECT_EQ(Column(view, 2, true), (Texts{"Bent"}));
    EXPECT_TRUE(skift->IsShown());
    view->OnGroupSelected(at("Fravælg alle"));
    EXPECT_TRUE(Column(view, 2, true).empty());
    EXPECT_FALSE(skift->IsShown());
    EXPECT_FALSE(view->GetButton(CAnsatView::ID_VAELG)->IsEnabled());
}

namespace
{

TEST_F(AnsatViewTest, ClosePeriodButtonOpensTheCloseDialogAndClosesAPeriod)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    // Both have printed the May payslip; the period is open. Neither has pay hours, which
    // the change list shows before each close, so the close always asks the same way.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        Db().Execute("update Medarbejdere set startdato = ?, slutdato = ?, dispdato = ?, "
                     "bset = -1, lontimer = 0",
                     {platform::CDateTime(2026, 5, 1).GetOleDate(),
                      platform::CDateTime(2026, 5, 31).GetOleDate(),
                      platform::CDateTime(2026, 5, 28).GetOleDate()});
    }
    // Checks the starting point: both employees share the same dates and so count as one open
    // period.
    ASSERT_EQ(afslutperiode::LaesAabnePerioder(m_app.GetDatabase(), kSe).size(), 1u);
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);

    // Shows that the close dialog was really reached, since the checks on it sit inside the
    // callback.
    bool shown = false;
    auto closeTheFirst = [&shown](CAfslutPeriodeDlg* dlg) {
        shown = true;
        EXPECT_EQ(dlg->GetList()->GetItemCount(), 1);
        dlg->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // The question, the two change lists and the final message come up while this call runs,
        // inside the first dialog's expectation.
        dlg->OnAfslut();
        return wxID_OK;
    };
    m_messages.Expect("Afslut perioden for 2 medarbejdere?", Answer::Yes);
    m_messages.Expect("2 medarbejdere fik afsluttet perioden 01-05-2026 - 31-05-2026.");
    // The press is sent to the button itself rather than to a handler, so the link from button to
    // command is tested too.
    wxCommandEvent press(wxEVT_BUTTON, CAnsatView::ID_AFSLUT_PERIODE);
    // The dialogs are matched in the order they open: the close dialog first, then one change list
    // for each of the two employees.
    wxTEST_DIALOG(view->GetButton(CAnsatView::ID_AFSLUT_PERIODE)->ProcessWindowEvent(press),
                  wxExpectModal<CAfslutPeriodeDlg>(closeTheFirst),
                  wxExpectModal<CAendringerDlg>("Løntimer er 0", wxID_OK),
                  wxExpectModal<CAendringerDlg>("Løntimer er 0", wxID_OK));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_messages.AllShown());
    // The one open period from the start is closed, and no other has been opened in its place.
    EXPECT_TRUE(afslutperiode::LaesAabnePerioder(m_app.GetDatabase(), kSe).empty());
}

TEST_F(AnsatViewTest, AnEmployeeDeletedElsewhereIsToldAsGoneAndLeavesTheListWhenItIsShown)
{
    Add("0101010001", "Anna", "1");
    Add("0202020002", "Bent", "2");
    Add("0303030003", "Carl", "3");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);

    // "Vælg" on a row deleted meanwhile: told, gone from the list, and no pay view opens on
    // another employee.
    DeleteElsewhere("0202020002");
    // The list has not been read since the delete, so Bent still stands in row 1 and can be
    // selected.
    Select(view, {1});
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    Click(view->GetButton(CAnsatView::ID_VAELG));
    ASSERT_TRUE(m_messages.AllShown());
    // The message must name the employee, as the row it speaks of is gone from the list when the
    // user reads it.
    EXPECT_NE(m_messages.Shown().back().find("02 02 02-0002  Bent"), std::string::npos);
    EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
    EXPECT_EQ(Column(view, 2), (Texts{"Anna", "Carl"}));
    EXPECT_TRUE(Column(view, 2, true).empty());
    EXPECT_FALSE(view->GetButton(CAnsatView::ID_VAELG)->IsEnabled());

    // Of several chosen rows one is gone: told, and the rest stay chosen for a new "Vælg".
    Select(view, {0, 1});
    DeleteElsewhere("0303030003");
    m_messages.Expect("Medarbejderen findes ikke længere");
    Click(view->GetButton(CAnsatView::ID_VAELG));
    EXPECT_TRUE(m_messages.AllShown());
    // One missing employee stops the whole choice, even though Anna is still there; the user has
    // to choose again.
    EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
    EXPECT_EQ(Column(view, 2, true), (Texts{"Anna"}));

    // Another tab in front, another workstation deletes Anna, the list's tab is shown again:
    // it reads again.
    m_app.CreateView(2);
    CChildFrame* frame = view->OwnFrame();
    ASSERT_NE(frame, nullptr);
    DeleteElsewhere("0101010001");
    frame->Activate();
    EXPECT_TRUE(Column(view, 2).empty());

    // A number deleted elsewhere while the list still shows it, made anew here: one row.
    Add("0101801235", "Dorte", "4");
    view->ReloadRows();
    EXPECT_EQ(Column(view, 2), (Texts{"Dorte"}));
    DeleteElsewhere("0101801235");
    wxTEST_DIALOG(view->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("01 01 80-1235"));
    // The old row under the same number must give way to the new one; otherwise the number would
    // be listed twice.
    EXPECT_EQ(Column(view, 0), (Texts{"01 01 80-1235"}));
    EXPECT_EQ(Column(view, 2), (Texts{"Ny medarbejder"}));
    EXPECT_EQ(Column(view, 2, true), (Texts{"Ny medarbejder"}));
}

} // namespace

namespace
{

TEST_F(AnsatViewTest, EveryCommandOnTheChosenRowsReadsThemAgainFirst)
{
    struct Kommando
    {
        const char* navn;
        std::function<void(CAnsatView*)> koer;
    };
    // Makes a command out of a button id, so that the table below presses the real buttons and not
    // the handlers behind them.
    const auto knap = [](int id) {
        return [id](CAnsatView* view) { Click(view->GetButton(id)); };
    };
    const Kommando kommandoer[] = {
        {"Slet", knap(CAnsatView::ID_SLET)},
        {"Flyt til ophørte", knap(CAnsatView::ID_FLYT_OPHOERTE)},
        {"Skift CPR-nummer", knap(CAnsatView::ID_SKIFT_CPR)},
        {"Start ny lønperiode", knap(CAnsatView::ID_NY_PERIODE)},
        {"Afslut periode", knap(CAnsatView::ID_AFSLUT_PERIODE)},
        {"Årstotaler", knap(CAnsatView::ID_AARSTOTALER)},
        {"Udskriv nye lønafregninger", knap(CAnsatView::ID_UDSKRIV_NYE)},
        {"Gem lønafregninger som PDF'er", knap(CAnsatView::ID_GEM_PDF_PERIODE)},
    };
    // One view serves the whole loop, so each turn also shows that the command before it left the
    // view usable.
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    for (const Kommando& k : kommandoer)
    {
        SCOPED_TRACE(k.navn);
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            // Clears what the turn before left, since Anna is still stored and is added again
            // below.
            Db().Execute("delete from Medarbejdere");
        }
        Add("0101010001", "Anna", "1");
        // A foreign employee, so that "Skift CPR-nummer" is offered.
        Add("4711", "Bent", "2", true);
        view->ReloadRows();
        // Bent must be selected before he is deleted elsewhere: the command is to start from a
        // choice that was right when it was made.
        Select(view, {1});
        DeleteElsewhere("4711");
        // Told as gone, and nothing else: no question, no dialog, no command handed on.
        m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
        k.koer(view);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Column(view, 2), (Texts{"Anna"}));
        // The move command must not have marked Anna as stopped in place of the employee who was
        // gone.
        EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 0);
    }
}

TEST_F(AnsatViewTest, AnEmployeeDeletedWhileTheCommandAsksIsToldAsGoneNotAsDone)
{
    Add("0101010001", "Anna", "1");
    Add("4711", "Bent", "2", true);
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    // Runs while the question is open, which is after the command has read the rows and before it
    // acts. The write itself has to notice that the employee is gone.
    const auto slettes = [this] { DeleteElsewhere("4711"); };
    // Queued after the command's own question, as the messages are expected in the order they are
    // shown.
    const auto gone = [this] {
        m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    };

    // "Slet": no "Bent er slettet!".
    Select(view, {1});
    m_messages.Expect("Slet medarbejderen: 4711 Bent?", Answer::Yes, slettes);
    gone();
    view->OnDelete();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(view, 2), (Texts{"Anna"}));

    // "Flyt til ophørte": the row does not leave the list as if moved.
    Add("4711", "Bent", "2", true);
    view->ReloadRows();
    Select(view, {1});
    m_messages.Expect("Overfør 4711 Bent til \"Ophørte medarbejdere\"", Answer::Yes, slettes);
    gone();
    view->OnMoveToTerminated();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 0);

    // "Skift CPR-nummer": no "CPR-nummeret er skiftet".
    Add("4711", "Bent", "2", true);
    view->ReloadRows();
    Select(view, {1});
    // This command asks by dialog and not by message, so the text about the missing employee is
    // the first message here.
    gone();
    wxTEST_DIALOG(view->OnChangeCpr(), wxExpectModal<CCprNummerDlg>([&](CCprNummerDlg* dlg) {
                      // The delete has to come before OnOK, so that the change starts with the
                      // employee already gone.
                      slettes();
                      dlg->GetNummer()->SetValue("0101901234");
                      dlg->OnOK();
                  }));
    EXPECT_TRUE(m_messages.AllShown());
    // The new number must not turn up on a row of its own when there was nothing to renumber.
    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = ?", {"0101901234"}), 0);
    EXPECT_EQ(Column(view, 2), (Texts{"Anna"}));
}

TEST_F(AnsatViewTest, AMultiRowCommandHandlesTheOthersAndNamesTheGoneOnes)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    Add("0303030003", "Carl");
    Add("0404040004", "Dorte");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    // "Slet" on all four, asked from the bottom up: Carl and Bent are deleted elsewhere
    // while Dorte's question is open; each is told as gone by his delete, and Anna is still
    // asked and deleted.
    Select(view, {0, 1, 2, 3});
    // Dorte's question is answered No, so she remains as the one employee left at the end.
    m_messages.Expect("Slet medarbejderen: 04 04 04-0004 Dorte?", Answer::No, [this] {
        DeleteElsewhere("0303030003");
        DeleteElsewhere("0202020002");
    });
    m_messages.Expect("Slet medarbejderen: 03 03 03-0003 Carl?", Answer::Yes);
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    m_messages.Expect("Slet medarbejderen: 02 02 02-0002 Bent?", Answer::Yes);
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    m_messages.Expect("Slet medarbejderen: 01 01 01-0001 Anna?", Answer::Yes);
    m_messages.Expect("Anna er slettet!");
    view->OnDelete();
    ASSERT_TRUE(m_messages.AllShown());
    for (const char* navn : {"03 03 03-0003  Carl", "02 02 02-0002  Bent"})
    {
        // The whole history is searched, because the last message is the one about Anna. Both
        // parts must be in the same message, so that a name in a question does not count.
        const std::vector<std::string>& vist = m_messages.Shown();
        EXPECT_TRUE(std::any_of(vist.begin(), vist.end(), [&](const std::string& b) {
            return b.find("findes ikke længere") != std::string::npos
                   && b.find(navn) != std::string::npos;
        })) << navn;
    }
    EXPECT_EQ(Column(view, 2), (Texts{"Dorte"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere"), 1);

    // "Flyt til ophørte" on two, one of them deleted elsewhere once asked: the other moves.
    Add("0505050005", "Erik");
    view->ReloadRows();
    // Dorte and Erik are rows 0 and 1 after the reload.
    Select(view, {0, 1});
    m_messages.Expect("Overfør 2 medarbejdere til \"Ophørte medarbejdere\"", Answer::Yes,
                      [this] { DeleteElsewhere("0505050005"); });
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    view->OnMoveToTerminated();
    ASSERT_TRUE(m_messages.AllShown());
    // The question named no one, just a count of two, so this message is where the user learns who
    // was not moved.
    EXPECT_NE(m_messages.Shown().back().find("Erik"), std::string::npos);
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 1);
    // Both rows leave the list, one because she was moved and the other because he no longer
    // exists.
    EXPECT_TRUE(Column(view, 2).empty());
}

TEST_F(AnsatViewTest, AMultiRowCommandGoesOnWithTheRowsLeftWhenOneWentBeforeItStarted)
{
    Add("0101010001", "Anna");
    Add("0202020002", "Bent");
    Add("0303030003", "Carl");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);

    // "Slet" on all three, Bent deleted elsewhere before the command: Carl and Anna are
    // asked for and deleted, Bent is named as gone.
    Select(view, {0, 1, 2});
    DeleteElsewhere("0202020002");
    m_messages.Expect("Slet medarbejderen: 03 03 03-0003 Carl?", Answer::Yes);
    m_messages.Expect("Carl er slettet!");
    m_messages.Expect("Slet medarbejderen: 01 01 01-0001 Anna?", Answer::Yes);
    m_messages.Expect("Anna er slettet!");
    // A row that was gone from the start gets no question, and its message comes after the others
    // are done. A row that goes while the command asks is told of in its turn.
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    view->OnDelete();
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("02 02 02-0002  Bent"), std::string::npos);
    EXPECT_TRUE(Column(view, 2).empty());
    EXPECT_EQ(Count("select count(*) from Medarbejdere"), 0);

    // "Flyt til ophørte" on three, one deleted elsewhere before: the two others move, and
    // the one gone is named even when the user then stops at the question.
    Add("0404040004", "Dorte");
    Add("0505050005", "Erik");
    Add("0606060006", "Finn");
    view->ReloadRows();
    Select(view, {0, 1, 2});
    DeleteElsewhere("0505050005");
    // The count in the question is two although three rows were selected: Erik has already been
    // taken out.
    m_messages.Expect("Overfør 2 medarbejdere til \"Ophørte medarbejdere\"", Answer::No);
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    view->OnMoveToTerminated();
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("05 05 05-0005  Erik"), std::string::npos);
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 0);

    // Erik is put back so that the same case can be run once more, this time answered with Yes.
    Add("0505050005", "Erik");
    view->ReloadRows();
    Select(view, {0, 1, 2});
    DeleteElsewhere("0505050005");
    m_messages.Expect("Overfør 2 medarbejdere til \"Ophørte medarbejdere\"", Answer::Yes);
    m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
    view->OnMoveToTerminated();
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("05 05 05-0005  Erik"), std::string::npos);
    // Dorte and Finn are moved; Erik has no row left that could be marked.
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = -1"), 2);
    EXPECT_TRUE(Column(view, 2).empty());
}

TEST_F(AnsatViewTest, AnEmployeeWhoseNumberAnotherWorkstationSwapsWhileAskedIsToldNotDone)
{
    Add("0101010001", "Anna", "1");
    Add("0202020002", "Bent", "2");
    Add("0303030003", "Carl", "3");
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    // Puts the whole table in one string, as number, name and stop mark in order of number, so
    // that one comparison shows who has which number and who is stopped.
    const auto navne = [this] {
        platform::db::CDaoRecordset rs(&Db());
        rs.OpenSql("select group_concat(cpr_nr || navn || stoppet, ' ') from (select * from "
                   "Medarbejdere order by cpr_nr)");
        return rs.GetFieldValue(0).AsText();
    };

    // "Slet" on Anna and Carl: while Carl's question is open, Anna's and Bent's numbers are
    // swapped. Carl is deleted; Bent, now under Anna's number, is not, and Anna is named as
    // the list showed her.
    Select(view, {0, 2});
    // After the swap both numbers still exist, so looking for the number alone would find a row
    // and delete Bent for Anna.
    m_messages.Expect("Slet medarbejderen: 03 03 03-0003 Carl?", Answer::Yes,
                      [this] { SwapElsewhere("0101010001", "0202020002"); });
    m_messages.Expect("Carl er slettet!");
    m_messages.Expect("Slet medarbejderen: 01 01 01-0001 Anna?", Answer::Yes);
    // The text differs from the one about a missing employee: there is a row under the number, but
    // it is not the one the list showed.
    m_messages.Expect("Medarbejderen er ændret fra en anden arbejdsstation");
    view->OnDelete();
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("og er ikke slettet"), std::string::npos);
    // The message keeps the number and name that the user chose, although that number now belongs
    // to Bent.
    EXPECT_NE(m_messages.Shown().back().find("01 01 01-0001  Anna"), std::string::npos);
    EXPECT_EQ(navne(), "0101010001Bent0 0202020002Anna0");
    // The list is read again and shows them as they are now.
    EXPECT_EQ(Column(view, 2), (Texts{"Bent", "Anna"}));

    // "Flyt til ophørte" on Bent, swapped back while asked: nobody moves.
    Select(view, {0});
    m_messages.Expect("Overfør 01 01 01-0001 Bent til \"Ophørte medarbejdere\"", Answer::Yes,
                      [this] { SwapElsewhere("0101010001", "0202020002"); });
    m_messages.Expect("og er ikke flyttet til \"Ophørte medarbejdere\"");
    view->OnMoveToTerminated();
    ASSERT_TRUE(m_messages.AllShown());
    // The 0 after both names shows that neither was marked as stopped, and the numbers are back
    // where they began.
    EXPECT_EQ(navne(), "0101010001Anna0 0202020002Bent0");
    EXPECT_EQ(Column(view, 2), (Texts{"Anna", "Bent"}));
}

TEST_F(AnsatViewTest, NoNewEmployeeUnderACompanyDeletedElsewhere)
{
    CAnsatView* view = Open();
    ASSERT_NE(view, nullptr);
    {
        // The company's row is removed through a second connection while the list stays open and
        // still shows the company.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute("delete from Virksomhedsdata where se_nr = ?", {kSe});
        }
        anden.CloseAll();
    }
    m_messages.Expect("Virksomheden findes ikke længere (slettet fra en anden arbejdsstation). "
                      "Medarbejderen er ikke oprettet.");
    // The dialog opens and accepts the number as usual; the missing company is found when the
    // employee is to be stored.
    wxTEST_DIALOG(view->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("01 01 80-1235"));
    EXPECT_TRUE(m_messages.AllShown());
    // Nothing may be stored, as the employee would belong to a company that no longer exists.
    EXPECT_EQ(Count("select count(*) from Medarbejdere"), 0);
    EXPECT_TRUE(Column(view, 0).empty());
}

} // namespace
