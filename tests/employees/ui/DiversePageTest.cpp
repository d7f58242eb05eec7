/*
 * Tests the page with sick pay days, SH balances and the box that sends SH to savings. Values
 * enter through LoadFromRecord or the sheet's LoadPages, are changed in the fields, and leave
 * through SaveToRecord. Balances come from a calculation on a scratch record, which the page shows
 * after Recalculate or the sheet's RefreshComputed. SetUp makes the sheet first, since the page
 * belongs to it.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CDiverse.h"
#include "employees/ui/CLoenDlg.h"
#include "pay/CLoenBeregner.h"

#include <memory>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;

class DiversePageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        m_page = m_sheet->GetDiverse();
    }
    wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id)); }
    std::string Text(int id) { return Edit(id)->GetValue().utf8_string(); }
    // Leaving a field is what makes the page recompute, and setting text by code moves no focus,
    // so the event is sent by hand.
    void Leave(int id)
    {
        wxFocusEvent lost(wxEVT_KILL_FOCUS);
        Edit(id)->GetEventHandler()->ProcessEvent(lost);
    }

    CDiverse* m_page = nullptr;
};

TEST_F(DiversePageTest, CountsRatesAndTheAlwaysToSavingsBox)
{
    CMedarbejderData record;
    record.dispdato = CDateTime(2024, 3, 28);
    // The field for the count to date shows both parts together: 3 in the period and 7 before it
    // give 10.
    record.ndagp = 3;
    record.ndagp_til_dato = 7;
    m_page->LoadFromRecord(record, true);
    EXPECT_EQ(m_page->FindWindow(CDiverse::ID_SATSER)->GetLabel().utf8_string(),
              "Pr. dag: 940   Halvdag: 470");
    EXPECT_EQ(Text(CDiverse::ID_TIL_DATO), "10");

    // Typing 12 with 3 days in the period makes the earlier count 9. When the period then changes
    // to 2, the total follows as 9 + 2 = 11, and 9 is what gets saved as ndagp_til_dato.
    Edit(CDiverse::ID_TIL_DATO)->SetValue("12");
    Leave(CDiverse::ID_TIL_DATO);
    Edit(CDiverse::ID_PERIODE_ANTAL)->SetValue("2");
    // Emptied so that the page has to fill in the amount itself: 2 days at 940 give 1.880,00.
    Edit(CDiverse::ID_DAGPENGE)->SetValue("");
    Leave(CDiverse::ID_PERIODE_ANTAL);
    EXPECT_EQ(Text(CDiverse::ID_DAGPENGE), "1.880,00");
    EXPECT_EQ(Text(CDiverse::ID_TIL_DATO), "11");

    auto* box = dynamic_cast<wxCheckBox*>(m_page->FindWindow(CDiverse::ID_SH2OPSP));
    box->SetValue(true);
    // SetValue on a check box sends no event, so the click is announced separately.
    wxCommandEvent click(wxEVT_CHECKBOX, CDiverse::ID_SH2OPSP);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Text(CDiverse::ID_SH_TIL_BESKAT), "0,00");
    EXPECT_EQ(Text(CDiverse::ID_SH_TIL_OPSPARING), "1.000.000,00");
    EXPECT_FALSE(m_page->FindWindow(CDiverse::ID_OVERFOER)->IsEnabled());

    CMedarbejderData saved;
    m_page->SaveToRecord(saved);
    EXPECT_EQ(saved.ndagp, 2);
    EXPECT_EQ(saved.ndagp_til_dato, 9);
    EXPECT_TRUE(saved.sh2opsp);
    EXPECT_DOUBLE_EQ(saved.dagpenge, 1880.0);
}

TEST_F(DiversePageTest, RecalculateShowsTheBalancesOfAFreshCalculation)
{
    CMedarbejderData record;
    record.se_nr = "12345678";
    record.cpr_nr = "0101801235";
    record.startdato = CDateTime(2024, 3, 1);
    record.slutdato = CDateTime(2024, 3, 31);
    record.dispdato = CDateTime(2024, 3, 28);
    record.antal_timer = 160.0;
    record.time_sats = 200.0;
    record.sh_af_time = true;
    record.sh_til_dato_sidste_periode = 500.0;
    m_page->LoadFromRecord(record, true);
    // The 500 carried in does not show yet: before a calculation, the record's own balance to date
    // is still zero.
    EXPECT_EQ(Text(CDiverse::ID_SH_SALDO), "0,00");

    CTillaegFradragTabel tf(m_app.GetDatabase());
    CLoenBeregner beregner(&tf, m_app.GetDatabase(), m_app.GetSettings());
    const std::vector<CTillaegFradragData> linjer;
    CMedarbejderData scratch = record;
    // The page shows what the calculation left in scratch, so the expected text is formatted from
    // scratch and not from a fixed amount.
    m_page->Recalculate(&scratch, &beregner, &linjer);
    EXPECT_GT(scratch.sh, 0.0);
    CBeloebFormat format;
    EXPECT_EQ(Text(CDiverse::ID_SH_SALDO), format.Format(scratch.sh_til_dato));
    EXPECT_NE(Text(CDiverse::ID_SH_SALDO), "0,00");
}

TEST_F(DiversePageTest, SheetRefreshCopiesThePagesAndCalculatesTheScratchRecord)
{
    CMedarbejderData record;
    record.se_nr = "12345678";
    record.cpr_nr = "0101801235";
    record.startdato = CDateTime(2024, 3, 1);
    record.slutdato = CDateTime(2024, 3, 31);
    record.dispdato = CDateTime(2024, 3, 28);
    record.sh_af_fast = true;
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});
    // Typed on the pay page only; neither record nor scratch holds it. Finding 20000 in scratch
    // proves that the refresh copies the pages before it calculates.
    dynamic_cast<wxTextCtrl*>(
        m_sheet->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON))->SetValue("20.000,00");

    CTillaegFradragTabel tf(m_app.GetDatabase());
    CLoenBeregner beregner(&tf, m_app.GetDatabase(), m_app.GetSettings());
    const std::vector<CTillaegFradragData> linjer;
    CMedarbejderData scratch = record;
    CMedarbejdereExtraData extra;
    m_sheet->RefreshComputed(scratch, extra, &beregner, &tf, &linjer);
    EXPECT_DOUBLE_EQ(scratch.fast_lon, 20000.0);
    EXPECT_GT(scratch.sh, 0.0);
    CBeloebFormat format;
    EXPECT_EQ(Text(CDiverse::ID_SH_SALDO), format.Format(scratch.sh_til_dato));
    // The pay page keeps the address of the caller's record, not a copy, so scratch has to live
    // for as long as the page uses that context.
    EXPECT_EQ(m_sheet->GetLoen()->GetCalcContext().scratch, &scratch);
}

} // namespace
