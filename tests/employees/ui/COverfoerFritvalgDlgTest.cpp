/*
 * Checks the dialog that chooses pension scheme and percentage for moving a balance, by filling it
 * from a record, typing in its controls and transferring back.
 */
#include "ui/WxTesting.h"

#include "common/TestSupport.h"
#include "data/CMedarbejderData.h"
#include "employees/ui/COverfoerFritvalgDlg.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{

using OverfoerFritvalgDlgTest = testsupport::ProgramFolderTest;

TEST_F(OverfoerFritvalgDlgTest, UnsetSchemeOpensOnAmpAndOkStoresIt)
{
    CMedarbejderData m;
    // The period's 150 and the 850 carried in add up to the balance shown, 1.000,00.
    m.fv = 150;
    m.fv_til_dato_sidste_periode = 850;
    COverfoerFritvalgDlg dlg(m, true, true);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.Ordning()->GetStringSelection().utf8_string(), "AMP - arbejdsmarkedspension");
    auto* saldo = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(COverfoerFritvalgDlg::ID_SALDO));
    EXPECT_EQ(saldo->GetValue().utf8_string(), "1.000,00");
    dlg.Procent()->ChangeValue("12,5");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    // No scheme was picked by the test, so the stored 2 comes from the preselected AMP entry.
    EXPECT_EQ(m.fv_til_pens_ordning, 2);
    EXPECT_DOUBLE_EQ(m.fv_til_pens_pct, 12.5);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.Procent()->GetValue().utf8_string(), "12,50");
    EXPECT_DOUBLE_EQ(m.sh_til_pens_pct, 0); // the SH settings are not touched
}

TEST_F(OverfoerFritvalgDlgTest, ReadOnlyPageChangesNothing)
{
    CMedarbejderData m;
    m.sh_til_pens_ordning = 3;
    m.sh_til_pens_pct = 5;
    COverfoerFritvalgDlg dlg(m, false, false);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Overfør SH til pension (egen del)");
    EXPECT_FALSE(dlg.Procent()->IsEnabled());
    // A disabled control still accepts values set by code. The transfer must succeed, so that the
    // dialog can close, and yet leave 3 and 5 in the record.
    dlg.Procent()->ChangeValue("50");
    dlg.Ordning()->SetSelection(0);
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(m.sh_til_pens_ordning, 3);
    EXPECT_DOUBLE_EQ(m.sh_til_pens_pct, 5);
}

} // namespace
