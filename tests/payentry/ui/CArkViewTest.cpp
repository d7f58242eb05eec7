#include "ui/WxTesting.h"

#include "../../app/ui/AppFixture.h"
#include "app/CLoenDoc.h"
#include "app/CSettings.h"
#include "app/ui/CArkChildFrame.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkOverskriftView.h"
#include "payentry/ui/CArkView.h"
#include "payentry/ui/CVaelgDataDlg.h"

#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";

class ArkViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        CSettings& s = m_app.GetSettings();
        s.arkFelter = {0, 2, 18, 19, 20};
        s.iArkSortering = 0;
        s.bArkTillaegFradrag = true;
        Ansat("0101800001", "Anna", CDateTime(2024, 3, 31));
        Ansat("0202900002", "Bent", CDateTime(2024, 3, 31));
        Ansat("0303700003", "Carl", CDateTime(2024, 3, 14)); // locked since yesterday
        CTillaegFradragData l;
        l.kode = 1;
        l.se_nr = kSe;
        l.cpr_nr = "0101800001";
        l.startdato = CDateTime(2024, 3, 1);
        l.slutdato = CDateTime(2024, 3, 31);
        l.text = "Overtid";
        ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase()).WriteRow(l, true));
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Ansat(const std::string& cpr, const std::string& navn, const CDateTime& disp)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.startdato = CDateTime(2024, 3, 1);
        m.slutdato = CDateTime(2024, 3, 31);
        m.dispdato = disp;
        m.afloen_form = 1;
        m.antal_md_fradrag = 1;
        m.bset = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    CArkView* Open()
    {
        m_app.OpenView(19);
        Pump();
        auto* view = dynamic_cast<CArkView*>(m_app.IsViewOpen(19));
        EXPECT_NE(view, nullptr);
        return view;
    }
    CMedarbejderData Laes(const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, cpr, m));
        return m;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    }
    wxTextCtrl* FocusedText()
    {
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    }
};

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

    m_messages.Expect("Skal ændringerne gemmes?", platform::ui::Answer::Yes);
    view->SaveModified();
}

TEST_F(ArkViewTest, APaintedLockedRowOpensOnlyThroughItsUnlockButton)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    CArkCanvas* canvas = view->GetCanvas();
    ASSERT_TRUE(model.IsLocked(2));
    const auto& felter = model.Felter();
    int laasOp = -1;
    int navn = -1;
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (felter[i].row == 2 && felter[i].line == 0)
        {
            if (felter[i].column == 0)
                laasOp = static_cast<int>(i);
            if (felter[i].column == 2)
                navn = static_cast<int>(i);
        }
    ASSERT_GE(laasOp, 0);
    const wxPoint inName(felter[navn].left + 5, felter[navn].top + 5);
    canvas->MouseDown(inName);
    canvas->MouseUp(inName);
    EXPECT_EQ(model.GetCurrentRow(), 0);

    const wxPoint inButton(felter[laasOp].left + 5, felter[laasOp].top + 5);
    canvas->MouseDown(inButton);
    EXPECT_EQ(canvas->GetPressedButton(), laasOp);
    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen");
    canvas->MouseUp(inButton);
    EXPECT_EQ(model.GetCurrentRow(), 2);
    EXPECT_TRUE(model.IsUnlocked());
    EXPECT_TRUE(canvas->WindowOf(model.FindLiveCell(0, 18)->GetId())->IsEnabled());
}

TEST_F(ArkViewTest, HeadingFollowsTheLinesFlagAndTheSheetsScroll)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CArkChildFrame*>(view->OwnFrame());
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        int height;
        bool lines;
        int want;
    };
    const Case cases[] = {{400, true, 123}, {400, false, 88}, {99, true, 49}, {15, false, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(arkfelt::OverskriftHoejde(c.height, c.lines), c.want);
    }
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 123);

    CArkCanvas* canvas = view->GetCanvas();
    m_frame->SetSize(700, 500);
    Settle();
    ASSERT_LT(canvas->GetClientSize().x, 1000);
    canvas->Scroll(2, 0);
    Settle();
    EXPECT_EQ(view->GetHeading()->GetScrollX(), 30);
    // A wheel message of 60 does not scroll; two of them do.
    m_frame->SetSize(700, 260);
    Settle();
    const int y = canvas->GetViewStart().y;
    canvas->Wheel(-60);
    EXPECT_EQ(canvas->GetViewStart().y, y);
    canvas->Wheel(-60);
    EXPECT_EQ(canvas->GetViewStart().y, y + 1);
}

// Dialog 160 answered by the test: the listed entries selected, then OK.
class CVaelg
{
public:
    static std::vector<int> entries;
    static bool accepted;
};
std::vector<int> CVaelg::entries;
bool CVaelg::accepted = false;

} // namespace

template <>
class wxExpectModal<CVaelgDataDlg> : public wxExpectModalBase<CVaelgDataDlg>
{
public:
    wxExpectModal() = default;

protected:
    int OnInvoked(CVaelgDataDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        dlg->GetFelter()->DeselectAll();
        for (int e : CVaelg::entries)
            dlg->GetFelter()->SetSelection(e);
        CVaelg::accepted = dlg->TransferDataFromWindow();
        return CVaelg::accepted ? wxID_OK : wxID_CANCEL;
    }
};

namespace
{

TEST_F(ArkViewTest, ColumnChoiceNeedsAnAmountFieldAndReloads)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    // CPR-nr, Navn and the three dates only: refused.
    CVaelg::entries = {1, 3, 5, 6, 7};
    m_messages.Expect("Vælg mindst et beløbsfelt!");
    wxTEST_DIALOG(view->GetHeading()->ChooseColumns(), wxExpectModal<CVaelgDataDlg>());
    EXPECT_FALSE(CVaelg::accepted);
    EXPECT_EQ(m_app.GetSettings().arkFelter, (std::vector<int>{0, 2, 18, 19, 20}));

    // Only "E-mail adresse": accepted, stored and shown.
    CVaelg::entries = {4};
    wxTEST_DIALOG(view->GetHeading()->ChooseColumns(), wxExpectModal<CVaelgDataDlg>());
    EXPECT_TRUE(CVaelg::accepted);
    EXPECT_EQ(m_app.GetSettings().arkFelter, std::vector<int>{3});
    EXPECT_FALSE(m_app.GetSettings().bArkTillaegFradrag);
    EXPECT_NE(view->GetModel().FindLiveCell(0, 3), nullptr);
    auto* frame = dynamic_cast<CArkChildFrame*>(view->OwnFrame());
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 88);
}

} // namespace
