/*
 * Checks the dialog that sums withheld ATP by quarter, with the clock set to June 2023 so that
 * 2023 is the year it opens on. The id arrays are indexed by quarter from 0, so index 3 is the
 * fourth quarter.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "payments/ui/CTilbageholdtATPDlg.h"

#include "platform/Clock.h"

#include <wx/textctrl.h>

using platform::CDateTime;
using D = CTilbageholdtATPDlg;

namespace
{

class TilbageholdtATPDlgTest : public AppFixture
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
};

TEST_F(TilbageholdtATPDlgTest, ShowsTheYearAndStepsThroughYears)
{
    platform::clock::Set(CDateTime(2023, 6, 1, 9, 0, 0));
    AddCompany("12345678", "Bageren");
    CMedarbejderData r;
    r.se_nr = "12345678";
    r.cpr_nr = "0101801234";
    r.slutdato = CDateTime(2023, 2, 28);
    r.atp = 100;
    r.nyeste = true;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));

    D dlg(m_app.GetDatabase(), m_app.GetSettings(), "12345678");
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Tilbageholdt ATP - 12 34 56 78   Bageren");
    EXPECT_EQ(dlg.GetYear(), 2023);
    // The February row withholds 100, and the first quarter shows three times that amount.
    EXPECT_EQ(dlg.Text(D::kAtpIds[0]), "300,00");
    EXPECT_EQ(dlg.Text(D::kTekstIds[0]), "ATP til indbetaling for 1. kvartal 2023");
    EXPECT_EQ(dlg.Text(D::kDatoIds[3]), "Seneste indbetalingsdato: 7. februar 2024");

    dlg.CalculateQuarters(2005);
    // In 2005 the first two quarters read "ej indført", while the third has an amount, here zero
    // as no row lies in that year.
    EXPECT_EQ(dlg.Text(D::kDabIds[0]), "ej indført");
    EXPECT_EQ(dlg.Text(D::kDabIds[1]), "ej indført");
    EXPECT_EQ(dlg.Text(D::kDabIds[2]), "0,00");
    EXPECT_EQ(dlg.Text(D::kAtpIds[0]), "0,00");

    dlg.Year()->ChangeValue("2024");
    // ChangeValue sends no event, so the handler is called by hand.
    dlg.OnYearEdited();
    EXPECT_EQ(dlg.GetYear(), 2024);
    EXPECT_EQ(dlg.Text(D::kDatoIds[0]), "");
}

} // namespace
