/*
 * Checks the page for extra days off: the new balance in days and amount is worked out from the
 * fields and follows them as they change, while a save leaves the opening balance alone.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"

#include <memory>
#include "employees/ui/CFeriefridageDlg.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace
{

class FeriefridagePageTest : public SheetFixture
{
protected:
    wxTextCtrl* Field(int id)
    {
        return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id));
    }
    std::string Text(int id) { return Field(id)->GetValue().utf8_string(); }

    CFeriefridageDlg* m_page = nullptr;
};

TEST_F(FeriefridagePageTest, NewBalancesFollowTheFieldsAndSaveKeepsTheBalances)
{
    MakeSheet(false);
    m_page = dynamic_cast<CFeriefridageDlg*>(m_sheet->GetPage(CDataPropertySheet::kFeriefridage));
    ASSERT_NE(m_page, nullptr);
    CMedarbejderData record;
    // Opening days less days taken and days paid out give the new balance: 5 - 2 - 1 = 2.
    record.feriefridageSaldoDage = 5.0;
    record.feriefridageAfholdDage = 2.0;
    record.feriefridageUdbetalDage = 1.0;
    record.feriefridageSaldoBeloeb = 1000.0;
    record.feriefridageUdbetalSats = 150.0;
    m_page->LoadFromRecord(record, true);
    EXPECT_EQ(Text(CFeriefridageDlg::ID_NY_SALDO_DAGE), "2,00");
    // The balance is computed from the fields as typed; each product is rounded to øre (the rate takes two decimals).
    Field(CFeriefridageDlg::ID_AFHOLD_SATS)->SetValue("150,13");
    m_page->ShowNySaldo();
    EXPECT_EQ(Text(CFeriefridageDlg::ID_NY_SALDO_BELOEB), "549,74");

    // 2,5 x 150,13 is 375,325 and rounds to 375,33, so 1000 - 375,33 - 150 = 474,67. Rounding only
    // the final result could not be told apart without such a half øre.
    Field(CFeriefridageDlg::ID_AFHOLD_DAGE)->SetValue("2,5");
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    Field(CFeriefridageDlg::ID_AFHOLD_DAGE)->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(Text(CFeriefridageDlg::ID_AFHOLD_DAGE), "2,50");
    EXPECT_EQ(Text(CFeriefridageDlg::ID_NY_SALDO_DAGE), "1,50");
    EXPECT_EQ(Text(CFeriefridageDlg::ID_NY_SALDO_BELOEB), "474,67");

    CMedarbejderData saved;
    // Differs from the 5 on the page, so a save that wrote the opening balance would be noticed.
    saved.feriefridageSaldoDage = 9.0;
    m_sheet->SavePages(saved, *std::make_unique<CMedarbejdereExtraData>());
    EXPECT_DOUBLE_EQ(saved.feriefridageAfholdDage, 2.5);
    EXPECT_DOUBLE_EQ(saved.feriefridageAfholdSats, 150.13);
    EXPECT_DOUBLE_EQ(saved.feriefridageSaldoDage, 9.0);

    // Loads the untouched record again as read-only: the fields and the button are locked, but the
    // values are still shown.
    m_page->LoadFromRecord(record, false);
    EXPECT_FALSE(Field(CFeriefridageDlg::ID_AFHOLD_DAGE)->IsEnabled());
    EXPECT_FALSE(m_page->FindWindow(CFeriefridageDlg::ID_BEREGN)->IsEnabled());
    EXPECT_EQ(Text(CFeriefridageDlg::ID_SALDO_DAGE), "5,00");
}

} // namespace
