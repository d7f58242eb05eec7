// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "payentry/ui/ArkViewFixture.h"

#include "data/CBeloebFormat.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkOverskriftView.h"

#include "app/ui/CWxMessageHook.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/prntbase.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{

using namespace arktest;

// Keys typed here reach whatever window has the keyboard focus, so the frame is raised and settled
// before any typing. The database is read again only after Down has left Anna's row, because
// leaving the row is what the test relies on to store it.
TEST_F(ArkViewTest, TypedPayAndLineAreCommittedWhenTheRowIsLeft)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    ASSERT_EQ(model.GetRowCount(), 3);
    EXPECT_EQ(view->GetTitle(), "Løn-indtastning - 12 34 56 78   Bageriet");
    // Kept as a starting point: the tax-dependent amount itself is not worked out here, only that
    // it rises when the pay does.
    const double before = Laes("0101800001").a_indkomst;

    m_frame->Raise();
    Settle();
    // The sheet starts in "Fast løn" of Anna's row with its text selected.
    ASSERT_NE(FocusedText(), nullptr);
    EXPECT_EQ(model.GetFocusId(), model.FindLiveCell(0, 18)->GetId());
    wxUIActionSimulator sim;
    // The field's text is selected, so the digits replace the old amount instead of being added to
    // it.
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
    // 3 times 150,5 is 451,5, shown with two decimals and a comma. It is checked before the row is
    // left, so the total comes from leaving the cell and not from storing.
    EXPECT_EQ(model.FindLiveCell(1, arkfelt::kLinjeTotal)->windowText, "451,50");
    sim.Char(WXK_DOWN); // buttons line
    sim.Char(WXK_DOWN); // Bent's row
    Settle();
    // The current row counts employees. Bent is row 1 although Anna's open row has a line of its
    // own, which FindLiveCell above also calls row 1.
    EXPECT_EQ(model.GetCurrentRow(), 1);

    const CMedarbejderData anna = Laes("0101800001");
    EXPECT_DOUBLE_EQ(anna.fast_lon, 25000);
    // The fixture saves its employees with bset true. Storing Anna's changed row clears it, while
    // Bent's row was only entered and must keep it, as checked below.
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

    // Anna's row is already in the database, yet closing the sheet still asks about it. The answer
    // has to be queued before Store, which shows the question itself.
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    EXPECT_EQ(view->Store(lagring::Lukning::Tvungen), lagring::Udfald::Gemt);
}

// Tries three ways out of a cell holding a refused text: Tab, Down and a click on another
// employee. Each must show the message again and leave the focus, the text and the current row as
// they were. The copy read at the start shows at the end that nothing reached the database.
TEST_F(ArkViewTest, ARefusedAmountTypedAndTabbedStaysWithItsMessageAndIsNotStored)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    const CMedarbejderData foer = Laes("0101800001");
    m_frame->Raise();
    Settle();
    const int fastLoen = model.FindLiveCell(0, 18)->GetId();
    ASSERT_EQ(model.GetFocusId(), fastLoen);
    // The accepted text is kept so that the last line can put it back. With "32,500" still in the
    // cell, the next attempt to leave it would bring the message again.
    const wxString vist = Text(view, 0, 18)->GetValue();

    wxUIActionSimulator sim;
    m_messages.Expect("Fast løn: \"32,500\" er ikke et beløb.");
    sim.Text("32,500");
    sim.Char(WXK_TAB);
    Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(model.GetFocusId(), fastLoen);
    EXPECT_EQ(FocusedText(), Text(view, 0, 18));
    EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), "32,500");
    // Down to the line below: told again, back in the field.
    m_messages.Expect("Fast løn: \"32,500\" er ikke et beløb.");
    sim.Char(WXK_DOWN);
    Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(model.GetFocusId(), fastLoen);
    // A click on Bent's row: the row is not left, and nothing of it is stored.
    const auto& felter = model.Felter();
    const auto bent = std::find_if(felter.begin(), felter.end(), [](const CArkFelt& f) {
        return f.row == 1 && f.line == 0 && f.column == 1;
    });
    ASSERT_NE(bent, felter.end());
    m_messages.Expect("Fast løn: \"32,500\" er ikke et beløb.");
    view->GetCanvas()->MouseDown(wxPoint(bent->left + 5, bent->top + 5));
    Settle();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(model.GetCurrentRow(), 0);
    EXPECT_EQ(model.GetFocusId(), fastLoen);
    EXPECT_TRUE(Laes("0101800001").IsEqual(foer));
    EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), "32,500");
    Text(view, 0, 18)->SetValue(vist);
}

/// Clicks with the mouse, through the X server, at a point of the window.
void KlikPaa(wxWindow* window, const wxPoint& point)
{
    // Settle of the fixture is protected and out of reach for a free function, so the same 20
    // rounds of 5 ms are repeated here.
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    };
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates. The move is settled before the press, so that the
    // window has seen the pointer arrive when the button goes down.
    sim.MouseMove(window->ClientToScreen(point));
    settle();
    sim.MouseClick();
    settle();
}

// One click has to do three things: leave Anna's row, open Bent's, and put the focus in the column
// that was clicked, not in the one where the sheet starts. Bent's pay is compared afterwards to
// show that the digit did not land there.
TEST_F(ArkViewTest, AClickOnACellOfAnotherRowTypesIntoThatCell)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    CArkCanvas* canvas = view->GetCanvas();
    m_frame->Raise();
    Settle();
    ASSERT_EQ(model.GetFocusId(), model.FindLiveCell(0, 18)->GetId());
    const CMedarbejderData foer = Laes("0202900002");
    // Bent's "Antal timer", painted in his row while Anna's is live.
    const auto& cells = model.Gitter().Row(0).cells;
    // Painted fields know their column number but not their field code. The index of the hours
    // cell among the live row's cells gives that number, which then picks the same column in
    // Bent's row.
    const auto timer = std::find_if(cells.begin(), cells.end(), [](const CArkGitterFelt* c) {
        return c->GetFieldCode() == arkfelt::kTimer;
    });
    ASSERT_NE(timer, cells.end());
    const int column = static_cast<int>(timer - cells.begin());
    const auto& felter = model.Felter();
    const auto felt = std::find_if(felter.begin(), felter.end(), [column](const CArkFelt& f) {
        return f.row == 1 && f.line == 0 && f.column == column;
    });
    ASSERT_NE(felt, felter.end());

    // The field's position is in sheet coordinates; CalcScrolledPosition turns it into a position
    // in the window, which differs as soon as the canvas is scrolled.
    KlikPaa(canvas, canvas->CalcScrolledPosition(wxPoint(felt->left + 10, felt->top + 10)));
    EXPECT_EQ(model.GetCurrentRow(), 1);
    // The live cells belong to the open employee, so row 0 now means Bent's cells and no longer
    // Anna's.
    EXPECT_EQ(FocusedText(), Text(view, 0, arkfelt::kTimer));
    wxUIActionSimulator sim;
    sim.Text("9");
    Settle();
    EXPECT_EQ(Text(view, 0, arkfelt::kTimer)->GetValue().utf8_string(), "9");
    EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), CBeloebFormat().Format(foer.fast_lon));
    sim.Char(WXK_TAB);
    Settle();
    // The text stays "9" while it is being typed and becomes "9,00" only when the cell is left.
    EXPECT_EQ(Text(view, 0, arkfelt::kTimer)->GetValue().utf8_string(), "9,00");
    ASSERT_TRUE(model.CommitRow());
    const CMedarbejderData bent = Laes("0202900002");
    EXPECT_DOUBLE_EQ(bent.antal_timer, 9);
    EXPECT_DOUBLE_EQ(bent.fast_lon, foer.fast_lon);

    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    EXPECT_EQ(view->Store(lagring::Lukning::Tvungen), lagring::Udfald::Gemt);
}

TEST_F(ArkViewTest, APayslipButtonWhileACellHoldsARefusedTextIsRefused)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    m_frame->Raise();
    Settle();
    const CMedarbejderData foer = Laes("0101800001");
    ASSERT_EQ(model.GetFocusId(), model.FindLiveCell(0, 18)->GetId());
    wxUIActionSimulator sim;
    sim.Text("32,500");
    Settle();
    // Both buttons are tried in the same sheet. The second round starts from the text the first
    // one left behind, so a first button that dropped it would make the second round fail too.
    for (int id : {CArkOverskriftView::ID_VIS, CArkOverskriftView::ID_UDSKRIV})
    {
        SCOPED_TRACE(id);
        wxWindow* knap = view->GetHeading()->FindWindow(id);
        ASSERT_NE(knap, nullptr);
        m_messages.Expect("Fast løn: \"32,500\" er ikke et beløb.");
        KlikPaa(knap, wxPoint(knap->GetSize().x / 2, knap->GetSize().y / 2));
        Settle();
        EXPECT_TRUE(m_messages.AllShown());
        // No preview, no print: the cell keeps the text and the focus.
        for (wxWindow* tlw : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(tlw), nullptr);
        EXPECT_EQ(model.GetFocusId(), model.FindLiveCell(0, 18)->GetId());
        EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), "32,500");
        EXPECT_TRUE(Laes("0101800001").IsEqual(foer));
    }
    Text(view, 0, 18)->SetValue(CBeloebFormat().Format(foer.fast_lon));
}

} // namespace

namespace
{

/// The message boxes shown for real: where each stood once on the screen, then closed with
/// Escape pressed through the X server.
struct CShownBox : wxModalDialogHook
{
    // The handler runs from the box's own modal loop. The first tick notes the position and
    // presses Escape. A second tick means that the box is still open 400 ms later; it is then
    // ended by hand, because the test would otherwise wait in the modal loop for good.
    CShownBox()
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!shown)
            {
                shown = true;
                rect = dialog->GetScreenRect();
                wxUIActionSimulator().Char(WXK_ESCAPE);
                return;
            }
            ADD_FAILURE() << "Escape did not close the box";
            dialog->EndModal(wxID_CANCEL);
        });
    }
    int Enter(wxDialog* dlg) override
    {
        dialog = dlg;
        // The timer repeats until Exit stops it, and the second tick depends on that. The first
        // 400 ms also give the box time to reach its place before it is measured.
        timer.Start(400);
        // wxID_NONE lets the box open as usual. Any other value would be taken as the answer and
        // nothing would be shown.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { timer.Stop(); }

    wxTimer timer;
    wxDialog* dialog = nullptr;
    bool shown = false;
    wxRect rect;
};

TEST_F(ArkViewTest, TheSaveQuestionStandsOverTheMainWindowWhicheverKeyLeavesTheSheet)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    // Away from the screen's middle, so that a box centred on the screen would show.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    m_frame->SetSize(screen.x + 20, screen.y + 20, 760, 560);
    m_frame->Raise();
    Settle();
    const wxRect main = m_frame->GetScreenRect();
    CWxMessageHook boxes;
    // Replaces the fixture's scripted answers with real boxes. m_messages is put back after the
    // loop, since the final close is answered by script again.
    platform::ui::SetMessageHook(&boxes);
    wxUIActionSimulator sim;
    sim.Text("32000");
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"Ctrl+W", [&] { sim.Char('W', wxMOD_CONTROL); }},
        {"Ctrl+F4", [&] { sim.Char(WXK_F4, wxMOD_CONTROL); }},
        {"Alt+4 (the pay view)", [&] { sim.Char('4', wxMOD_ALT); }},
        {"the menu's Luk", [this] { Command(wxID_CLOSE); }},
    };
    for (const auto& [key, press] : keys)
    {
        SCOPED_TRACE(key);
        CShownBox box;
        box.Register();
        press();
        // Waits for at most ten rounds of about 100 ms, well beyond the 400 ms of the timer. The
        // Settle after the loop lets the Escape be handled before the hook is removed.
        for (int i = 0; i < 10 && !box.shown; ++i)
            Settle();
        Settle();
        box.Unregister();
        ASSERT_TRUE(box.shown);
        EXPECT_TRUE(main.Contains(box.rect))
            << box.rect.x << "," << box.rect.y << " " << box.rect.width << "x" << box.rect.height;
        // Centred; a window manager's frames may shift it by a few pixels.
        EXPECT_NEAR(box.rect.x + box.rect.width / 2, main.x + main.width / 2, 16);
        // With the frame at 20,20 and 760 by 560 its centre is 400,300, so the box's centre may
        // lie from 384 to 416 across and from 284 to 316 down.
        EXPECT_NEAR(box.rect.y + box.rect.height / 2, main.y + main.height / 2, 16);
        // Escape is Annuller: the sheet stays with what was typed.
        EXPECT_EQ(m_app.IsViewOpen(19), view);
        EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
        // The typed pay is stored before the question is asked, and Escape does not take it back.
        // The next key therefore meets the same changed sheet and must bring the same question.
        EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 32000);
    }
    platform::ui::SetMessageHook(&m_messages);
    m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::No);
    EXPECT_TRUE(m_app.CloseView(19));
    Pump();
}

} // namespace
