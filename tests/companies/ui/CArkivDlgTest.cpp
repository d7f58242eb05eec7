/*
 * Checks that archived companies and stopped employees can be listed, moved back or deleted, and
 * that the screen and the database agree afterwards. The list tests seed rows before they build a
 * dialog, call its handlers directly, and then compare the list with counts read straight from the
 * tables. Message boxes are answered by expectations placed in m_messages before the call that
 * shows them, and the cut-off dialog by the wxExpectModal specialisation. The last two tests cover
 * the proposed cut-off date, once through the plain date field and once as a bare calculation.
 */
#include "platform/db/Aendring.h"
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "companies/CArkiv.h"
#include "companies/ui/CArkivDlg.h"
#include "data/CSettingsExtraTabel.h"
#include "platform/Clock.h"

#include <functional>
#include <wx/textctrl.h>

#include "data/ui/CDatoVaelger.h"
#include <wx/listbox.h>
#include <wx/listctrl.h>

/// Sets the cut-off date and presses OK.
template <>
class wxExpectModal<CSletMedarbejdereDlg> : public wxExpectModalBase<CSletMedarbejdereDlg>
{
public:
    explicit wxExpectModal(wxDateTime dato) : m_dato(dato) {}

protected:
    // wxWidgets calls this in place of the modal loop, and ShowModal returns its result. No OK
    // handler runs, so the date has to be transferred by hand before wxID_OK is returned.
    int OnInvoked(CSletMedarbejdereDlg* dlg) const override
    {
        dlg->GetPicker()->SetValue(m_dato);
        dlg->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    wxDateTime m_dato;
};

class CArkivDlgTest : public AppFixture
{
protected:
    // Inserts a stopped employee under company 12345678, so the test must open COphoerteDlg with
    // that number. ophoer and slut are separate OLE dates, which lets a test tell which of the two
    // a column or a filter uses. The period starts 30 days before slut: 1 March 2024 gives a
    // startdato of 31 January 2024.
    void AddStopped(const char* cprNr, const char* navn, double ophoer, double slut)
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "insert into Medarbejdere (se_nr, cpr_nr, navn, nyeste, stoppet, ophoerdato, "
            "startdato, slutdato) values (?, ?, ?, -1, -1, ?, ?, ?)",
            {"12345678", cprNr, navn, ophoer, slut - 30, slut});
    }

    // Reads the first column of the first row without checking that there is one, so the query
    // must be one that yields a row, such as select count(*).
    long Count(const char* sql)
    {
        platform::db::CDaoRecordset rs(&m_app.GetDatabase()->GetDatabase());
        rs.OpenSql(sql);
        return rs.GetFieldValue(0).AsLong();
    }

    // Returns the names in column 1 from the top row down, so a comparison checks the order as
    // well as the content. With onlySelected the unselected rows are skipped but the order is
    // kept.
    static std::vector<std::string> Rows(wxListCtrl* liste, bool onlySelected = false)
    {
        std::vector<std::string> rows;
        for (long r = 0; r < liste->GetItemCount(); ++r)
            if (!onlySelected || liste->GetItemState(r, wxLIST_STATE_SELECTED) != 0)
                rows.push_back(liste->GetItemText(r, 1).utf8_string());
        return rows;
    }

    /// What another workstation does while the list shows its rows.
    std::function<void()> m_andenStation;
};

TEST_F(CArkivDlgTest, ArchivedCompaniesAreListedByNameMovedBackAndDeleted)
{
    AddCompany("11111111", "Smeden", true);
    AddCompany("22222222", "Bageren", true);
    AddCompany("33333333", "Aktiv", false);
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
    AddEmployee("11111111", "0101010001", false);
    CArkiveredeVirkDlg dlg(m_app.Kontekst());
    // Aktiv is left out because it is not archived. Bageren comes before Smeden although it was
    // inserted later, which shows that the list is ordered by name and not by insertion or number.
    ASSERT_EQ(dlg.GetListe()->GetCount(), 2u);
    EXPECT_EQ(dlg.GetListe()->GetString(0).utf8_string(), "22 22 22 22  Bageren");

    dlg.GetListe()->SetSelection(0);
    dlg.OnFlytTilbage();
    EXPECT_EQ(dlg.GetListe()->GetCount(), 1u);
    // Bageren has joined Aktiv among the rows with ophoert = 0. Smeden is the only row left in the
    // list, so index 0 means Smeden from here on.
    EXPECT_EQ(Count("select count(*) from Virksomhedsdata where ophoert = 0"), 2);

    dlg.GetListe()->SetSelection(0);
    m_messages.Expect("Slet virksomheden: 11 11 11 11 Smeden?", platform::ui::Answer::Yes);
    m_messages.Expect("Smeden er slettet!");
    dlg.OnSletVirksomhed();
    EXPECT_EQ(dlg.GetListe()->GetCount(), 0u);
    // Deleting the company must also remove its settings entry and its employees; the two
    // companies that are no longer archived keep their rows.
    EXPECT_EQ(m_app.GetSettings().FindFirma("11111111"), nullptr);
    EXPECT_EQ(Count("select count(*) from Medarbejdere where se_nr = '11111111'"), 0);
    EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), 2);
}

TEST_F(CArkivDlgTest, TerminatedEmployeesSortKeepSelectionAndDeleteAsAnswered)
{
    AddCompany("12345678", "Bageren");
    const double d = platform::CDateTime(2024, 3, 1).GetOleDate();
    // Anna ends on 1 March with ophoerdato 3 March, Carl on 29 February with 1 March, and Bent on
    // 6 March with 2 March. The differing pairs make the column and cut-off checks below
    // conclusive.
    AddStopped("0101010003", "Anna", d + 2, d);
    AddStopped("0101010001", "Carl", d, d - 1);
    AddStopped("0101010002", "Bent", d + 1, d + 5);
    AddEmployee("12345678", "0101010009", false);
    COphoerteDlg dlg(m_app.Kontekst(), "12345678");
    wxListCtrl* liste = dlg.GetListe();
    EXPECT_EQ(Rows(liste), (std::vector<std::string>{"Carl", "Bent", "Anna"}));
    EXPECT_EQ(liste->GetItemText(0, 0).utf8_string(), "01 01 01-0001");
    // Carl's ophoerdato is 1 March and his slutdato 29 February, so this column shows ophoerdato.
    EXPECT_EQ(liste->GetItemText(0, 2).utf8_string(), "01-03-2024");

    // Rows 0 and 2 are Carl and Anna. Sorting by name swaps their positions, so the selection must
    // follow the employees and not the row indexes.
    liste->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    liste->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dlg.OnColumnClick(1);
    EXPECT_EQ(Rows(liste), (std::vector<std::string>{"Anna", "Bent", "Carl"}));
    EXPECT_EQ(Rows(liste, true), (std::vector<std::string>{"Anna", "Carl"}));

    // Marks those whose latest period ended before the date: Carl (the day before).
    wxTEST_DIALOG(dlg.OnSletAeldreEndDato(),
                  wxExpectModal<CSletMedarbejdereDlg>(wxDateTime(1, wxDateTime::Mar, 2024)));
    // The comparison is strict: Anna ended on 1 March itself and is not marked. Her earlier
    // selection is gone too, so the marking replaces the selection instead of adding to it.
    EXPECT_EQ(Rows(liste, true), (std::vector<std::string>{"Carl"}));

    for (long r = 0; r < 3; ++r)
        liste->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Asked from the bottom row up: Carl No, Bent Yes, Anna Cancel.
    m_messages.Expect("Slet medarbejderen: 01 01 01-0001 Carl?", platform::ui::Answer::No);
    m_messages.Expect("Slet medarbejderen: 01 01 01-0002 Bent?", platform::ui::Answer::Yes);
    m_messages.Expect("Slet medarbejderen: 01 01 01-0003 Anna?", platform::ui::Answer::Cancel);
    dlg.OnSletMedarbejdere();
    // Cancel does not undo the Yes given before it: Bent stays deleted, while Carl and Anna
    // remain.
    EXPECT_EQ(Rows(liste), (std::vector<std::string>{"Anna", "Carl"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = '0101010002'"), 0);

    // Carl is still selected after the deletion, so clearing Anna leaves him as the one row to
    // move. He and the employee added as active make up the 2 counted below.
    liste->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    dlg.OnFlytTilbage();
    EXPECT_EQ(Rows(liste), (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere where stoppet = 0"), 2);
}

TEST_F(CArkivDlgTest, AMoveBackThatFindsNoRowOrCannotWriteIsNeverCalledDone)
{
    // The company back from the archive and an employee back from the terminated ones.
    struct Tilfaelde
    {
        const char* navn;
        const char* tabel;
        std::function<void()> andenStation;
        // Opens a fresh dialog, tries the move and returns how many rows the list still shows: 1
        // when the row stays, 0 when it has left.
        std::function<std::size_t()> flyt;
        /// The end of the failure's text, before its cause.
        const char* fejl;
    };
    const Tilfaelde tilfaelde[] = {
        {"virksomhed", "Virksomhedsdata",
         [this] {
             const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
             m_app.GetDatabase()->GetDatabase().Execute(
                 "update Virksomhedsdata set ophoert = 0 where se_nr = '11111111'", {});
         },
         [this] {
             CArkiveredeVirkDlg dlg(m_app.Kontekst());
             dlg.GetListe()->SetSelection(0);
             // The other workstation moves it back while the list shows it.
             m_andenStation();
             dlg.OnFlytTilbage();
             return static_cast<std::size_t>(dlg.GetListe()->GetCount());
         },
         "Smeden kunne ikke flyttes tilbage. Intet er ændret.\n\n"},
        {"medarbejder", "Medarbejdere",
         [this] {
             const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
             m_app.GetDatabase()->GetDatabase().Execute(
                 "delete from Medarbejdere where cpr_nr = '0101010003'", {});
         },
         [this] {
             COphoerteDlg dlg(m_app.Kontekst(), "12345678");
             dlg.GetListe()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             m_andenStation();
             dlg.OnFlytTilbage();
             return static_cast<std::size_t>(dlg.GetListe()->GetItemCount());
         },
         "kunne ikke flyttes tilbage. Intet er ændret.\n\n"},
    };
    AddCompany("11111111", "Smeden", true);
    AddCompany("12345678", "Bageren");
    AddStopped("0101010003", "Anna", platform::CDateTime(2024, 3, 1).GetOleDate(),
               platform::CDateTime(2024, 2, 29).GetOleDate());
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        // The write fails: told with its cause, the row stays listed.
        testsupport::FailOn(m_app.GetDatabase()->GetDatabase(), t.tabel, "UPDATE");
        m_andenStation = [] {};
        m_messages.Expect(t.fejl);
        EXPECT_EQ(t.flyt(), 1u);
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The trigger has to go before the second pass, or its failure could hide the outcome for
        // a row that is gone.
        m_app.GetDatabase()->GetDatabase().Execute(
            std::string("DROP TRIGGER fail_") + t.tabel + "_UPDATE", {});
        // Gone meanwhile: told as gone, not as moved, and it leaves the list.
        m_andenStation = t.andenStation;
        m_messages.Expect("findes ikke længere i arkivet");
        EXPECT_EQ(t.flyt(), 0u);
        EXPECT_TRUE(m_messages.AllShown());
    }
}

TEST_F(CArkivDlgTest, WithoutDatePickersTheCutOffIsAPlainDateField)
{
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    // The clock only needs to be fixed while the constructor runs, because that is where the
    // proposed date is worked out. The setting above must likewise be stored before the dialog is
    // built.
    platform::clock::Set(platform::CDateTime(2028, 2, 29));
    platform::CDateTime dato;
    CSletMedarbejdereDlg dlg(m_app.GetDatabase(), dato);
    platform::clock::Reset();
    ASSERT_NE(dlg.GetDatoFelt(), nullptr);
    EXPECT_EQ(dlg.GetDatoFelt()->GetValue().utf8_string(), "28-02-2023");
    dlg.GetDatoFelt()->SetValue("x");
    m_messages.Expect("Fejl i dato");
    // Text that is no date is refused with a message and a false return; only the later, accepted
    // transfer is checked to reach dato.
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    dlg.GetDatoFelt()->SetValue("01-03-2024");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(dato.Format("%d-%m-%Y"), "01-03-2024");
}

TEST(CArkivTest, TheProposedCutOffIsFiveYearsBack)
{
    using platform::CDateTime;
    // 2023 has no 29 February, so five years back from 29 February 2028 lands on the 28th and does
    // not roll over into March.
    EXPECT_EQ(CArkiv::StandardSkaeringsdato(CDateTime(2028, 2, 29)).Format("%d-%m-%Y"),
              "28-02-2023");
    EXPECT_EQ(CArkiv::StandardSkaeringsdato(CDateTime(2026, 12, 14)).Format("%d-%m-%Y"),
              "14-12-2021");
}
