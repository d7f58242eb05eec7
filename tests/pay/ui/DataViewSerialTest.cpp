// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "ui/WxTesting.h"

#include "../../app/ui/AppFixture.h"
#include "app/CLoenDoc.h"
#include "app/CSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CTFDlg.h"
#include "pay/ui/CDataView.h"

#include "platform/Clock.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";

class DataViewSerialTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        Ansat("0101800001", "Anna");
        Ansat("0202900002", "Bent");
        m_app.GetSettings().bSpoergGem = true;
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Ansat(const std::string& cpr, const std::string& navn)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.startdato = CDateTime(2024, 3, 1);
        m.slutdato = CDateTime(2024, 3, 31);
        m.dispdato = CDateTime(2024, 3, 27);
        m.afloen_form = 1;
        m.antal_md_fradrag = 1;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    }
};

TEST_F(DataViewSerialTest, EightInAntalThenF3StoresTheLineWithItsTotal)
{
    m_app.OpenView(4);
    Pump();
    auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetRecord().navn, "Anna");
    m_frame->Raise();
    Settle();
    ASSERT_TRUE(view->GetSheet()->SetActivePage(CDataPropertySheet::kTillaegFradrag));
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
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
    click(CTFDlg::ID_TEKST);
    sim.Text("Weekend");
    click(CTFDlg::ID_SATS);
    sim.Text("125");
    click(CTFDlg::ID_ANTAL);
    sim.Text("8");
    Settle();
    ASSERT_EQ(dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()),
              tf->FindWindow(CTFDlg::ID_ANTAL));
    // F3 while still in "Antal": the question, Ja, and the next employee.
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", platform::ui::Answer::Yes);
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
