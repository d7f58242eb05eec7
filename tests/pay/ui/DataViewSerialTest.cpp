// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "payentry/ui/ArkViewFixture.h"

#include "app/ui/CWxMessageHook.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CLoenDlg.h"

#include "data/ui/CChildFrame.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CStamdata.h"
#include "employees/ui/CTFDlg.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CDataView.h"
#include "ui/TastPaaDialog.h"

#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

namespace
{

using namespace arktest;

/// The pay-entry sheet's company: Anna's March period with one line, then Bent.
class DataViewSerialTest : public ArkViewTest
{
protected:
    /// The pay view opened on Anna, asking before it stores, its window in front.
    CDataView* OpenOnAnna()
    {
        m_app.GetSettings().bSpoergGem = true;
        m_app.OpenView(4);
        Pump();
        auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        EXPECT_EQ(view->GetRecord().navn, "Anna");
        m_frame->Raise();
        Settle();
        return view;
    }
};

TEST_F(DataViewSerialTest, EightInAntalThenF3StoresTheLineWithItsTotal)
{
    CDataView* view = OpenOnAnna();
    ASSERT_NE(view, nullptr);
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

/// Clicks the tab of a screen in the main window's tab row, as the user does.
void ClickTab(wxAuiNotebook* book, wxWindow* page)
{
    for (wxWindow* child : book->GetChildren())
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child))
            for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
                if (const wxAuiNotebookPage& tab = tabs->GetPage(i); tab.window == page)
                {
                    const wxPoint p = tabs->ClientToScreen(tab.rect.GetPosition())
                                      + wxPoint(tab.rect.width / 2, tab.rect.height / 2);
                    wxUIActionSimulator sim;
                    sim.MouseMove(p);
                    sim.MouseClick();
                    return;
                }
    ADD_FAILURE() << "no tab for the screen";
}

TEST_F(DataViewSerialTest, AnEmptyNameRefusedAtATabChangeIsSaidOnceAndThePayTabStays)
{
    m_app.GetSettings().bSpoergGem = true;
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    m_app.OpenView(4);
    m_app.CreateView(3);
    Pump();
    auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_app.IsViewOpen(3), nullptr);
    CChildFrame* loen = view->OwnFrame();
    CChildFrame* ansatte = m_app.IsViewOpen(3)->OwnFrame();
    loen->Activate();
    wxAuiNotebook* book = m_frame->GetNotebook();
    m_frame->Raise();
    Settle();
    ASSERT_TRUE(view->GetSheet()->SetActivePage(CDataPropertySheet::kStamdata));
    auto* navn = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetStamdata()->FindWindow(CStamdata::ID_NAVN));
    ASSERT_NE(navn, nullptr);
    navn->SetFocus();
    navn->SetValue("");
    Settle();

    m_messages.Expect("Medarbejderen skal have et navn.");
    ClickTab(book, ansatte);
    for (int i = 0; i < 5; ++i)
        Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(book->GetPage(book->GetSelection()), loen);
    EXPECT_EQ(wxWindow::FindFocus(), navn);
    EXPECT_EQ(Laes("0101800001").navn, "Anna");

    // The program answers: with a name the tab change stores it and goes through.
    navn->SetValue("Anne");
    m_messages.Expect("Skal ændringerne for Anne gemmes ?", platform::ui::Answer::Yes);
    ClickTab(book, ansatte);
    for (int i = 0; i < 5; ++i)
        Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(book->GetPage(book->GetSelection()), ansatte);
    EXPECT_EQ(Laes("0101800001").navn, "Anne");
}

TEST_F(DataViewSerialTest, EnterInTheChangesDialogBeforeBookingIsAfbryd)
{
    CAendringsLinje linje;
    linje.felt = "Fast løn";
    linje.foer = "20.000,00";
    linje.nu = "25.000,00";
    CTastPaaDialog enter(WXK_RETURN);
    enter.Register();
    for (const bool afslut : {true, false})
    {
        SCOPED_TRACE(afslut ? "closing the period" : "starting a new one");
        CAendringerDlg dlg(Laes("0101800001"), {linje}, afslut);
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    }
    enter.Unregister();
    EXPECT_EQ(enter.leftOpen, 0);
}

TEST_F(DataViewSerialTest, EscapeOnTheSaveQuestionOfACloseThatCannotBeRefusedStores)
{
    CDataView* view = OpenOnAnna();
    ASSERT_NE(view, nullptr);
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    fastLon->SetValue("25.400,00");

    // The program's own boxes, each answered with Escape through the X server: the save
    // question has no "Annuller" here, and "Ja" keeps what is shown.
    CWxMessageHook hook;
    platform::ui::SetMessageHook(&hook);
    CTastPaaDialog escape;
    escape.Register();
    view->OwnFrame()->Close(true);
    for (int i = 0; i < 5; ++i)
        Settle();
    escape.Unregister();
    platform::ui::SetMessageHook(&m_messages);
    EXPECT_EQ(escape.leftOpen, 0);
    EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 25400);
}

} // namespace
