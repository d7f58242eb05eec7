/*
 * Checks the dialog that adds the Store bededag line for an employee, with real tables in the test
 * database. Each test saves an employee period first, because the dialog is built for an employee
 * who has one, then sets a month range and calls TransferDataFromWindow as its OK step. The
 * outcome is read in three places: the returned bool, the messages expected beforehand, and the
 * lines stored for the period.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CStoreBededagDlg.h"
#include "platform/db/Aendring.h"

namespace
{

using platform::CDateTime;

class StoreBededagDlgTest : public AppFixture
{
};

TEST_F(StoreBededagDlgTest, ReversedMonthsAreRefusedAndAYearBoundaryIsAccepted)
{
    CMedarbejderData current;
    current.se_nr = "12345678";
    current.cpr_nr = "0101801235";
    current.nyeste = true;
    current.startdato = CDateTime(2025, 2, 1);
    current.slutdato = CDateTime(2025, 2, 28);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(current, true));

    CStoreBededagDlg dlg("12345678", "0101801235", m_app.GetDatabase(), m_frame);
    // May 2025 to April 2025 lies in one year, so the month numbers alone show the range to be
    // reversed.
    dlg.SetRange(5, 2025, 4, 2025);
    m_messages.Expect("Fra-måned må ikke være senere end Til-måned");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_TRUE(m_messages.AllShown());

    // Month 12 is greater than month 1, yet December 2024 comes before January 2025: the
    // comparison has to take the year into account.
    dlg.SetRange(12, 2024, 1, 2025);
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod(current.cpr_nr, current.se_nr, current.slutdato, lines));
    // Two months in the range still give one line, and it is stored in the February period, which
    // lies outside the range.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Store bededag kompensation (0,45%)");
}

// The dialog adds the line to the period it was opened on: another workstation that starts the
// employee's next period meanwhile makes "Indsæt tillæg" store nothing, say so and stay open.
TEST_F(StoreBededagDlgTest, APeriodStartedElsewhereAfterTheDialogOpenedIsToldAndGetsNoLine)
{
    CMedarbejderData januar;
    januar.se_nr = "12345678";
    januar.cpr_nr = "0101801235";
    januar.nyeste = true;
    januar.startdato = CDateTime(2025, 1, 1);
    januar.slutdato = CDateTime(2025, 1, 31);
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(januar, true));

    CStoreBededagDlg dlg("12345678", "0101801235", m_app.GetDatabase(), m_frame);
    dlg.SetRange(1, 2025, 1, 2025);
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring andenLagring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        // January gives up nyeste before February is saved with it, so the employee's newest row
        // is no longer the one dlg was opened on.
        anden.GetDatabase().Execute("update Medarbejdere set nyeste = 0 where cpr_nr = ?",
                                    {januar.cpr_nr});
        CMedarbejderData februar = januar;
        februar.startdato = CDateTime(2025, 2, 1);
        februar.slutdato = CDateTime(2025, 2, 28);
        ASSERT_TRUE(CMedarbejdereTabel(&anden).Save(februar, true));
        anden.CloseAll();
    }
    m_messages.Expect("Medarbejderen er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_TRUE(m_messages.AllShown());
    std::vector<CTillaegFradragData> lines;
    // Both periods are read, since a line in January or in the new February would be equally
    // wrong.
    for (const CDateTime& slut : {januar.slutdato, CDateTime(2025, 2, 28)})
    {
        ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                        .ReadPeriod(januar.cpr_nr, januar.se_nr, slut, lines));
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
