/*
 * Tests the page for the Fritvalg account: its savings box, ATP hours, pension choice and balance.
 * A record is loaded into the page, controls are worked by hand-made events, and results are read
 * from the fields, from a saved record or from the scratch record. Once Recalculate or
 * RefreshComputed has handed over a scratch record, the page goes on using it, both writing clicks
 * into it and reading the transfer choice from it. That record must therefore outlive those uses.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CFritvalgDlg.h"
#include "pay/CLoenBeregner.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;

class FritvalgPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        m_page = m_sheet->GetFritvalg();
    }
    wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id)); }
    std::string Text(int id) { return Edit(id)->GetValue().utf8_string(); }
    bool Enabled(int id) { return m_page->FindWindow(id)->IsEnabled(); }
    // Sets the box and then sends the event, because SetValue alone would change the tick without
    // running the page's handler.
    void Click(int id, bool value)
    {
        auto* box = dynamic_cast<wxCheckBox*>(m_page->FindWindow(id));
        box->SetValue(value);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        box->GetEventHandler()->ProcessEvent(click);
    }
    static CMedarbejderData Record()
    {
        CMedarbejderData record;
        record.se_nr = "12345678";
        record.cpr_nr = "0101801235";
        record.startdato = CDateTime(2024, 3, 1);
        record.slutdato = CDateTime(2024, 3, 31);
        record.dispdato = CDateTime(2024, 3, 28);
        return record;
    }

    CFritvalgDlg* m_page = nullptr;
};

TEST_F(FritvalgPageTest, AlwaysToSavingsFixesTheAmountsAndRecalculates)
{
    CMedarbejderData record = Record();
    record.fv_ubeskat_til_beskat = 50.0;
    m_page->LoadFromRecord(record, true);
    CMedarbejderData scratch = record;
    // Works without a calculator or lines. The call is needed first because it gives the page the
    // scratch record that the click below must update.
    m_page->Recalculate(&scratch, nullptr, nullptr);

    // The tick fixes the pair of amounts at 0 and 1.000.000 and locks them together with the
    // transfer button, so that they cannot be changed apart from the box.
    Click(CFritvalgDlg::ID_FV2OPSP, true);
    EXPECT_EQ(Text(CFritvalgDlg::ID_TIL_BESKAT), "0,00");
    EXPECT_EQ(Text(CFritvalgDlg::ID_TIL_OPSPARING), "1.000.000,00");
    for (int id : {CFritvalgDlg::ID_TIL_BESKAT, CFritvalgDlg::ID_TIL_OPSPARING,
                   CFritvalgDlg::ID_OVERFOER})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(scratch.fv2opsp);
    EXPECT_DOUBLE_EQ(scratch.fv_til_beskat, 1000000.0);

    // Unticking only opens the fields again. The amounts from before the tick do not come back.
    Click(CFritvalgDlg::ID_FV2OPSP, false);
    EXPECT_TRUE(Enabled(CFritvalgDlg::ID_TIL_BESKAT));
    EXPECT_TRUE(Enabled(CFritvalgDlg::ID_OVERFOER));
    EXPECT_EQ(Text(CFritvalgDlg::ID_TIL_OPSPARING), "1.000.000,00");
}

TEST_F(FritvalgPageTest, AtpHoursShownOnActivationAndStored)
{
    CMedarbejderData record = Record();
    record.fritvalg_atptimer = true;
    m_page->LoadFromRecord(record, true);
    EXPECT_FALSE(Enabled(CFritvalgDlg::ID_TIMER));
    // The hours belong to the host and are fetched when the page becomes active, not when it is
    // loaded. Activation also asks the host for exactly one refresh.
    m_host.atpTimer = 127.5;
    const int before = m_host.refreshes;
    m_page->OnSetActive();
    EXPECT_EQ(Text(CFritvalgDlg::ID_TIMER), "127,5");
    EXPECT_EQ(m_host.refreshes, before + 1);

    CMedarbejderData saved = record;
    // With ATP hours chosen, the hours stored for Fritvalg must agree with atp_aud_timer in the
    // record being saved.
    saved.atp_aud_timer = 127.5;
    m_page->SaveToRecord(saved);
    EXPECT_DOUBLE_EQ(saved.fritvalg_timer, saved.atp_aud_timer);

    Click(CFritvalgDlg::ID_ATPTIMER, false);
    EXPECT_TRUE(Enabled(CFritvalgDlg::ID_TIMER));
}

TEST_F(FritvalgPageTest, GeneralPensionSettingAndReadOnlyLoad)
{
    // The general setting says no while the employee's own flag says yes. As long as the general
    // rule is chosen, it decides the text and keeps the own flag locked.
    m_app.GetSettings().bPensAfFritvalg = false;
    CMedarbejderData record = Record();
    record.fritvalg_beregn_pens = true;
    m_page->LoadFromRecord(record, true);
    EXPECT_EQ(Text(CFritvalgDlg::ID_KONSEKVENS),
              "Der beregnes IKKE pension af optjening på fritvalgslønkonto");
    EXPECT_FALSE(Enabled(CFritvalgDlg::ID_BEREGN_PENS));

    auto* egne = dynamic_cast<wxRadioButton*>(m_page->FindWindow(CFritvalgDlg::ID_EGNE));
    // Choosing the employee's own rule makes the flag from the record count, so the text turns
    // round without a new load.
    egne->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, CFritvalgDlg::ID_EGNE);
    egne->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Text(CFritvalgDlg::ID_KONSEKVENS),
              "Der beregnes pension af optjening på fritvalgslønkonto");
    EXPECT_TRUE(Enabled(CFritvalgDlg::ID_BEREGN_PENS));

    m_page->LoadFromRecord(record, false);
    for (int id : {CFritvalgDlg::ID_PCT, CFritvalgDlg::ID_TIMER, CFritvalgDlg::ID_ATPTIMER,
                   CFritvalgDlg::ID_SATS, CFritvalgDlg::ID_GENERELT, CFritvalgDlg::ID_EGNE,
                   CFritvalgDlg::ID_BEREGN_PENS, CFritvalgDlg::ID_TIL_BESKAT,
                   CFritvalgDlg::ID_FV2OPSP, CFritvalgDlg::ID_TIL_OPSPARING,
                   CFritvalgDlg::ID_BESKAT_UDBETALING})
        EXPECT_FALSE(Enabled(id)) << id;
    // The transfer button is the exception in a read-only load: it stays usable while the fields
    // are locked.
    EXPECT_TRUE(Enabled(CFritvalgDlg::ID_OVERFOER));
}

TEST_F(FritvalgPageTest, SheetRefreshShowsTheCalculatedBalanceAndKeepsTheTransfer)
{
    CMedarbejderData record = Record();
    record.fast_lon = 20000.0;
    record.fritvalg_pct = 4.0;
    // The balance must grow past these 300 through the period's own earnings. The exact amount is
    // left to the calculator, and the page has only to show the same figure.
    record.fv_til_dato_sidste_periode = 300.0;
    m_sheet->LoadPages(record, CMedarbejdereExtraData(), {true, true});

    CTillaegFradragTabel tf(m_app.GetDatabase());
    CLoenBeregner beregner(&tf, m_app.GetDatabase(), m_app.GetSettings());
    const std::vector<CTillaegFradragData> linjer;
    CMedarbejderData scratch = record;
    CMedarbejdereExtraData extra;
    m_sheet->RefreshComputed(scratch, extra, &beregner, &tf, &linjer);
    CBeloebFormat format;
    EXPECT_GT(scratch.fv_til_dato, 300.0);
    EXPECT_EQ(Text(CFritvalgDlg::ID_SALDO), format.Format(scratch.fv_til_dato));

    // The transfer dialog edits the scratch record; saving copies its choice, not the
    // derived amount.
    scratch.fv_til_pens_ordning = 2;
    scratch.fv_til_pens_pct = 10.0;
    scratch.fv_saldo_til_pens_beloeb = 100.0;
    scratch.fv_til_pens_periode = 77.0;
    CMedarbejderData saved = record;
    m_page->SaveToRecord(saved);
    EXPECT_EQ(saved.fv_til_pens_ordning, 2);
    EXPECT_DOUBLE_EQ(saved.fv_til_pens_pct, 10.0);
    EXPECT_DOUBLE_EQ(saved.fv_saldo_til_pens_beloeb, 100.0);
    // The 77 stays behind in scratch, and the saved record keeps its zero.
    EXPECT_DOUBLE_EQ(saved.fv_til_pens_periode, 0.0);
}

} // namespace
