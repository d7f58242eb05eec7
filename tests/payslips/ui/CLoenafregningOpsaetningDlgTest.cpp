/*
 * Checks that a dialog of radio buttons, addressed by row and column, changes the settings and
 * calls the save callback only when its data is transferred back. SetUp sets every choice to 1, so
 * a default of 0 or 2 or a button chosen by a test stands out.
 */
#include "ui/WxTesting.h"

#include "data/CSettings.h"
#include "common/TestSupport.h"
#include "payslips/ui/CLoenafregningOpsaetningDlg.h"

#include <wx/radiobut.h>

namespace
{

using D = CLoenafregningOpsaetningDlg;

class LoenafregningOpsaetningDlgTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        m_settings.SetDefaults();
        for (int* v : m_settings.AarTilDatoValg())
            *v = 1;
    }
    CSettings m_settings;
    int m_saved = 0;
};

TEST_F(LoenafregningOpsaetningDlgTest, RestoringDefaultsThenCancelChangesNothing)
{
    D dlg(m_settings, [this] { ++m_saved; });
    dlg.TransferDataToWindow();
    EXPECT_TRUE(dlg.Button(20, 1)->GetValue());
    m_messages.Expect("Hent oprindelige værdier ind igen?", platform::ui::Answer::Yes);
    dlg.OnGendanStandard();
    EXPECT_TRUE(dlg.Button(0, 0)->GetValue());
    EXPECT_TRUE(dlg.Button(2, 2)->GetValue());
    // Each row takes three ids in sequence, so row 2, column 2 has 1485 + 6 + 2 = 1493.
    EXPECT_EQ(dlg.Button(2, 2)->GetId(), 1485 + 3 * 2 + 2);
    // Restoring moves only the buttons; without TransferDataFromWindow the settings keep their 1.
    for (int* v : m_settings.AarTilDatoValg())
        EXPECT_EQ(*v, 1);
    EXPECT_EQ(m_saved, 0);
}

TEST_F(LoenafregningOpsaetningDlgTest, OkStoresAndSaves)
{
    D dlg(m_settings, [this] { ++m_saved; });
    dlg.TransferDataToWindow();
    dlg.Button(4, 0)->SetValue(true);
    dlg.Button(20, 2)->SetValue(true);
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(m_settings.iBundPkt_shbeskat, 0);
    EXPECT_EQ(m_settings.iBundPkt_fritvalgbeskat, 2);
    // A row nobody touched is written back with the value it had.
    EXPECT_EQ(m_settings.iBundPkt_atp, 1);
    EXPECT_EQ(m_saved, 1);
}

} // namespace
