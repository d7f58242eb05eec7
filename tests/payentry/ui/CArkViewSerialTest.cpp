// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "payentry/ui/ArkViewFixture.h"

#include "data/CBeloebFormat.h"
#include "payentry/ui/CArkCanvas.h"

#include <wx/uiaction.h>

namespace
{

using namespace arktest;

TEST_F(ArkViewTest, TypedPayAndLineAreCommittedWhenTheRowIsLeft)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    ASSERT_EQ(model.GetRowCount(), 3);
    EXPECT_EQ(view->GetTitle(), "Løn-indtastning - 12 34 56 78   Bageriet");
    const double before = Laes("0101800001").a_indkomst;

    m_frame->Raise();
    Settle();
    // The sheet starts in "Fast løn" of Anna's row with its text selected.
    ASSERT_NE(FocusedText(), nullptr);
    EXPECT_EQ(model.GetFocusId(), model.FindLiveCell(0, 18)->GetId());
    wxUIActionSimulator sim;
    sim.Text("25000");
    sim.Char(WXK_TAB); // hours
    sim.Char(WXK_TAB); // rate
    sim.Char(WXK_TAB); // the line's "Slet"
    sim.Char(WXK_TAB); // text
    sim.Char(WXK_TAB); // antal
    Settle();
    EXPECT_EQ(model.GetFocusId(), model.FindLiveCell(1, arkfelt::kLinjeAntal)->GetId());
    sim.Text("3");
    sim.Char(WXK_TAB);
    sim.Text("150,5");
    sim.Char(WXK_RETURN); // leaves sats: the total follows
    Settle();
    EXPECT_EQ(model.FindLiveCell(1, arkfelt::kLinjeTotal)->windowText, "451,50");
    sim.Char(WXK_DOWN); // buttons line
    sim.Char(WXK_DOWN); // Bent's row
    Settle();
    EXPECT_EQ(model.GetCurrentRow(), 1);

    const CMedarbejderData anna = Laes("0101800001");
    EXPECT_DOUBLE_EQ(anna.fast_lon, 25000);
    EXPECT_FALSE(anna.bset);
    EXPECT_GT(anna.a_indkomst, before);
    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].antal, 3);
    EXPECT_DOUBLE_EQ(lines[0].sats, 150.5);
    EXPECT_DOUBLE_EQ(lines[0].total, RoundBeloeb(3 * 150.5));
    EXPECT_TRUE(Laes("0202900002").bset);

    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    view->SaveModified(false);
}

} // namespace
