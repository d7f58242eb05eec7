/*
 * Drives the dialogs that close a pay period, with employee rows saved in a test database and no
 * user at the screen. The fixture's helpers save one open January 2024 period per employee and
 * read list cells back as text. The closing tests save rows first, since the dialog is expected to
 * list them once built, then select a row, queue the expected messages and call the close handler
 * directly. The last test builds the changes dialog from values in memory and reads its controls.
 */
#include "ui/WxTesting.h"

#include "common/StandardSettings.h"
#include "common/DbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/PeriodeDialoger.h"
#include "pay/ui/CAfslutPeriodeDlg.h"

#include <functional>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using platform::CDateTime;
using platform::ui::Answer;

using testsupport::CIngenDialoger;

namespace
{

const std::string kSe = "12345678";

class AfslutPeriodeDlgTest : public testsupport::StartetDbTest
{
protected:
    // Writes through the fixture's own connection; the static overload takes the connection, so a
    // test can also save through a second one.
    void Raekke(const std::string& cpr, int lastDay) { Raekke(m_db, cpr, lastDay); }
    static void Raekke(CLoenDatabase& db, const std::string& cpr, int lastDay)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = "Søren";
        m.nyeste = true;
        m.bset = true;
        m.startdato = CDateTime(2024, 1, 1);
        // The last day decides which list row an employee falls under: 31, 14 and 31 give two
        // rows, with counts 2 and 1.
        m.slutdato = m.dispdato = CDateTime(2024, 1, lastDay);
        // A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(CMedarbejdereTabel(&db).Save(m, true));
    }
    static std::string Cell(const wxListCtrl& list, long row, int column)
    {
        // Converted to UTF-8 so that cells with Danish letters compare equal to the literals.
        return list.GetItemText(row, column).utf8_string();
    }

    testsupport::CStandardSettings m_settings;
};

TEST_F(AfslutPeriodeDlgTest, ListsOpenPeriodsAndClosesTheChosenOne)
{
    Raekke("0101010001", 31);
    Raekke("0101010002", 14);
    Raekke("0101010003", 31);
    CIngenDialoger dialoger;
    CAfslutPeriodeDlg dlg(kSe, &m_db, m_settings, dialoger);
    // A reference to the live control, so the checks after closing see the refreshed rows.
    const wxListCtrl& list = *dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Cell(list, 0, 1), "31-01-2024");
    EXPECT_EQ(Cell(list, 0, 3), "2");
    EXPECT_EQ(Cell(list, 1, 3), "1");

    dlg.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Answers must be queued before the handler runs, because it asks its question during the
    // call.
    m_messages.Expect("Afslut perioden for 2 medarbejdere?", Answer::Yes);
    m_messages.Expect("2 medarbejdere fik afsluttet perioden 01-01-2024 - 31-01-2024.");
    dlg.OnAfslut();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 1), "14-01-2024");
}

// With another workstation on the file, the dialog closes what it listed and what this
// workstation made since, and leaves the employee the other workstation made, named.
TEST_F(AfslutPeriodeDlgTest, ClosesWhatItListedAndWhatThisWorkstationMadeSince)
{
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    const auto andenStation = [&](const std::function<void()>& skridt) {
        // Lives until the step returns, so the save inside it counts as the other workstation's.
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        skridt();
    };
    Raekke("0101010001", 31);
    andenStation([&] { Raekke(anden, "0101010002", 31); });
    CIngenDialoger dialoger;
    CAfslutPeriodeDlg dlg(kSe, &m_db, m_settings, dialoger);
    ASSERT_EQ(dlg.GetList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(*dlg.GetList(), 0, 3), "2");

    Raekke("0101010003", 31);
    andenStation([&] { Raekke(anden, "0101010004", 31); });
    dlg.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The question still has the listed count, 0001 and 0002; the result says 3 because 0003 was
    // added here afterwards, while 0004 stays open.
    m_messages.Expect("Afslut perioden for 2 medarbejdere?", Answer::Yes);
    m_messages.Expect("3 medarbejdere fik afsluttet perioden 01-01-2024 - 31-01-2024.\n\nIkke "
                      "afsluttet her, fordi perioden allerede var afsluttet eller ændret fra en "
                      "anden arbejdsstation:\n01 01 01-0004  Søren");
    dlg.OnAfslut();
    EXPECT_TRUE(m_messages.AllShown());
    // The list shows what is open now: the other workstation's employee.
    ASSERT_EQ(dlg.GetList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(*dlg.GetList(), 0, 3), "1");
    anden.CloseAll();
}

// One change row and no previous period are enough to check the placeholder text, the button label
// and the status in the first column.
TEST_F(AfslutPeriodeDlgTest, ChangesDialogShowsTheRowsAndTheMissingPreviousPeriod)
{
    CMedarbejderData m;
    m.cpr_nr = "0101801235";
    m.navn = "Søren";
    m.dispdato = CDateTime(2024, 1, 31);
    CAendringsLinje row;
    row.status = "Løntimer er 0";
    row.felt = "Løntimer";
    CAendringerDlg dlg(m, {row}, true);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CAendringerDlg::ID_FORRIGE))
                  ->GetValue()
                  .utf8_string(),
              "Ingen tidligere periode");
    EXPECT_EQ(dynamic_cast<wxButton*>(dlg.FindWindow(wxID_OK))->GetLabel().utf8_string(),
              "&Ok - bogfør og afslut perioden");
    EXPECT_EQ(Cell(*dlg.GetList(), 0, 0), "Løntimer er 0");
}

} // namespace
