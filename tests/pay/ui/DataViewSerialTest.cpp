// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "payentry/ui/ArkViewFixture.h"

#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CTFDlg.h"
#include "pay/ui/CDataView.h"

#include <wx/uiaction.h>

namespace
{

using namespace arktest;

/// The pay-entry sheet's company: Anna's March period with one line, then Bent.
class DataViewSerialTest : public ArkViewTest
{
};

TEST_F(DataViewSerialTest, EightInAntalThenF3StoresTheLineWithItsTotal)
{
    m_app.GetSettings().bSpoergGem = true;
    m_app.OpenView(4);
    Pump();
    auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetRecord().navn, "Anna");
    m_frame->Raise();
    Settle();
    ASSERT_TRUE(view->GetSheet()->SetActivePage(CDataPropertySheet::kTillaegFradrag));
    CTFDlg* tf = view->GetSheet()->GetTF();
    ASSERT_EQ(tf->GetSelectedIndex(), 0);
    Settle();
    wxUIActionSimulator sim;
    const auto click = [&](int id) {
        const wxRect r = tf->FindWindow(id)->GetScreenRect();
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        sim.MouseClick();
        Settle();
        // The field's text selected, so that typing replaces it.
        sim.KeyDown('A', wxMOD_CONTROL);
        sim.KeyUp('A', wxMOD_CONTROL);
        Settle();
    };
    click(CTFDlg::ID_SATS);
    sim.Text("125");
    click(CTFDlg::ID_ANTAL);
    sim.Text("8");
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), tf->FindWindow(CTFDlg::ID_ANTAL));
    // F3 while still in "Antal": the question, Ja, and the next employee.
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", platform::ui::Answer::Yes);
    // Anna has no tax card: the store tells.
    m_messages.Expect("Anna: intet skattekort gyldigt");
    sim.Char(WXK_F3);
    Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(view->GetRecord().navn, "Bent");

    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].antal, 8);
    EXPECT_DOUBLE_EQ(lines[0].sats, 125);
    EXPECT_DOUBLE_EQ(lines[0].total, 1000);
}

} // namespace
