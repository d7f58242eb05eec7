/*
 * Drives the pay sheet, view 19, inside the running application and compares what its windows show
 * with what the database holds. The tests open the sheet on the fixture's three employees, put
 * texts into live cells or call handlers directly, and read Anna's row and line back. A typed
 * value goes from its text field through the model to the database before the save question comes,
 * so Cancel leaves it stored and No takes it back. Expected messages have to be queued before the
 * action that shows them. A dialog answered by the test gets its answer through a wxExpectModal
 * specialisation or through direct calls on the dialog object.
 */
#include "payentry/ui/ArkViewFixture.h"

#include "app/ui/CLoenView.h"
#include "app/ui/COpsaetningDlg.h"
#include "companies/CArkiv.h"
#include "companies/ui/CArkivDlg.h"
#include "companies/ui/CVirView.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/ui/CDialogRegistry.h"
#include "data/CFirmaSettings.h"
#include "data/ui/CommandIds.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CAnsatView.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CprDlgExpect.h"
#include "payentry/ui/CArkChildFrame.h"
#include "payentry/ArkFelter.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkOverskriftView.h"
#include "payentry/ui/CVaelgDataDlg.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/ui/CDataView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/prntbase.h>
#include <wx/splitter.h>

namespace
{

using namespace arktest;

// Carl's dispdato is 14 March and the clock stands at 15 March, so his row, number 2, is locked. A
// full click on his name must leave Anna's row current; only the button in column 0 may open his.
TEST_F(ArkViewTest, APaintedLockedRowOpensOnlyThroughItsUnlockButton)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    CArkCanvas* canvas = view->GetCanvas();
    ASSERT_TRUE(model.IsLocked(2));
    const auto& felter = model.Felter();
    // Indices are kept, not pointers, because GetPressedButton below answers with an index into
    // the same list. -1 stands for a field that was not found.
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
    // The press only marks the button. The row opens on release, and the message comes with it,
    // which is why it is expected between the two calls.
    EXPECT_EQ(canvas->GetPressedButton(), laasOp);
    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen");
    canvas->MouseUp(inButton);
    EXPECT_EQ(model.GetCurrentRow(), 2);
    EXPECT_TRUE(model.IsUnlocked());
    // After the unlocking, live row 0 is Carl's. An enabled field shows that the row can be typed
    // in and is not merely current.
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
    // In a height of 400 the heading takes 123 with lines and 88 without, so the lines add 35. In
    // a height of 99 it shrinks to 49, half the height rounded down, and in one of 15 it is 10,
    // which is more than the half.
    const Case cases[] = {{400, true, 123}, {400, false, 88}, {99, true, 49}, {15, false, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(arkfelt::OverskriftHoejde(c.height, c.lines), c.want);
    }
    // The fixture turns the lines on, so the sash stands at the full height with lines.
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 123);

    CArkCanvas* canvas = view->GetCanvas();
    m_frame->SetSize(700, 500);
    Settle();
    // The canvas must be narrower than the sheet, or the horizontal scroll below would have
    // nowhere to go and the heading would stay at 0.
    ASSERT_LT(canvas->GetClientSize().x, 1000);
    canvas->Scroll(2, 0);
    Settle();
    // Two scroll units come out as 30 pixels, 15 for each. The heading has to move by the same
    // distance to keep its titles above their columns.
    EXPECT_EQ(view->GetHeading()->GetScrollX(), 30);
    // A wheel message of 60 does not scroll; two of them do.
    m_frame->SetSize(700, 260);
    Settle();
    const int y = canvas->GetViewStart().y;
    // Half messages are added up: after the first -60 the view has not moved, and the second
    // brings the sum to -120, which scrolls one unit down. The low window set above leaves
    // something below to scroll to.
    canvas->Wheel(-60);
    EXPECT_EQ(canvas->GetViewStart().y, y);
    canvas->Wheel(-60);
    EXPECT_EQ(canvas->GetViewStart().y, y + 1);
}

// Dialog 160 answered by the test: the listed entries selected, then OK.
class CVaelg
{
public:
    // Static, because the expectation object is made inside the wxTEST_DIALOG call and its
    // OnInvoked is const. A test fills entries before the dialog opens and reads accepted after it
    // has closed.
    static std::vector<int> entries;
    static bool accepted;
};
std::vector<int> CVaelg::entries;
bool CVaelg::accepted = false;

} // namespace

// A specialisation has to stand in a namespace that encloses the primary template, here the global
// one, so the unnamed namespace is closed before it and opened again after it.
template <>
class wxExpectModal<CVaelgDataDlg> : public wxExpectModalBase<CVaelgDataDlg>
{
public:
    wxExpectModal() = default;

protected:
    int OnInvoked(CVaelgDataDlg* dlg) const override
    {
        // The dialog is answered without being shown, so the filling of its controls that normally
        // comes with showing it is called by hand. It must come before the selection, which needs
        // the list's entries.
        dlg->TransferDataToWindow();
        // Clears the columns now in use; otherwise they would be added to the test's choice, and
        // the refused case would contain an amount field.
        dlg->GetFelter()->DeselectAll();
        for (int e : CVaelg::entries)
            dlg->GetFelter()->SetSelection(e);
        // Does what OK does. When the check refuses the choice, the caller gets wxID_CANCEL, as if
        // the user had given up after the message.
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
    // A refused choice must leave the stored columns just as the fixture set them.
    EXPECT_EQ(m_app.GetSettings().arkFelter, (std::vector<int>{0, 2, 18, 19, 20}));

    // Only "E-mail adresse": accepted, stored and shown.
    CVaelg::entries = {4};
    wxTEST_DIALOG(view->GetHeading()->ChooseColumns(), wxExpectModal<CVaelgDataDlg>());
    EXPECT_TRUE(CVaelg::accepted);
    // List entries lie one above the field codes: entry 4 is stored as code 3, just as entries 1
    // and 3 are codes 0 and 2.
    EXPECT_EQ(m_app.GetSettings().arkFelter, std::vector<int>{3});
    EXPECT_FALSE(m_app.GetSettings().bArkTillaegFradrag);
    EXPECT_NE(view->GetModel().FindLiveCell(0, 3), nullptr);
    auto* frame = dynamic_cast<CArkChildFrame*>(view->OwnFrame());
    // The lines went off with this choice, so the heading drops from 123 to 88 without the sheet
    // being opened again.
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 88);
}

TEST_F(ArkViewTest, PayslipPreviewDrawsAfterItsButtonReturnedWithTheTypedValueStored)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    CArkModel& model = view->GetModel();
    // Anna's "Fast løn" typed, still in its field.
    wxTextCtrl* fastLoen = Text(view, 0, 18);
    ASSERT_NE(fastLoen, nullptr);
    // SetValue changes the text without leaving the field. The payslip button has to fetch and
    // store the value itself, or the database would still hold the old pay.
    fastLoen->SetValue("31000");
    // The line's sats typed and left, then its antal typed and still in its field.
    const auto text = [&](int code) { return Text(view, 1, code); };
    ASSERT_NE(text(arkfelt::kLinjeSats), nullptr);
    text(arkfelt::kLinjeSats)->SetValue("125");
    // Leaving sats and entering antal are told to the model directly, so that it holds one line
    // value already taken over and another still only in its window. Both must reach the database.
    model.OnFocusLost(model.FindLiveCell(1, arkfelt::kLinjeSats)->GetId());
    model.FocusCell(*model.FindLiveCell(1, arkfelt::kLinjeAntal));
    text(arkfelt::kLinjeAntal)->SetValue("8");

    auto* vis = dynamic_cast<wxButton*>(view->GetHeading()->FindWindow(CArkOverskriftView::ID_VIS));
    ASSERT_NE(vis, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, vis->GetId());
    click.SetEventObject(vis);
    // The event is handled before this call returns, so the preview frame looked for below must
    // exist by then, even though its page is drawn later.
    vis->ProcessWindowEvent(click);

    // The preview draws its page from the event loop, after the click has returned.
    wxPrintPreviewBase* preview = nullptr;
    // The click gives nothing back, so the preview frame is found among the top-level windows and
    // its preview through the control bar inside it. If no frame was opened, the pointer stays
    // null and the test stops at the assertion.
    for (wxWindow* tlw : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(tlw))
            for (wxWindow* child : frame->GetChildren())
                if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
                    preview = bar->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    Settle();
    EXPECT_TRUE(preview->RenderPage(1));
    EXPECT_GE(preview->GetMaxPage(), 1);
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 31000);
    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].antal, 8);
    // 8 times 125 is 1000, so the total was worked out from the antal still in its field and not
    // from an earlier one.
    EXPECT_DOUBLE_EQ(lines[0].total, 1000);

    // A closed top-level window is deleted later from the event loop; Pump gives it the chance
    // before the fixture takes the application down.
    preview->GetFrame()->Close(true);
    Pump();
}

// Collects the pay view's message for seven texts in three fields, 21 in all, then types the same
// texts into the sheet and expects the same words. The pay view has to run first, since its
// messages are the ones compared against.
TEST_F(ArkViewTest, TheSheetAndThePayViewRefuseTheSameTextsWithTheSameMessage)
{
    const std::string cpr = "0101800001";
    const CMedarbejderData foer = Laes(cpr);
    // Each text breaks the form of an amount in its own way, such as three digits after the comma,
    // a point in the wrong place, a space or a letter.
    const char* tekster[] = {"32,500",    "100,001",   "15600,555", "4300.000",
                             "15000.500", "43000 000", "1a5000"};
    // The sheet's column and the pay page's field of the same value.
    const std::pair<int, int> felter[] = {{18, CLoenRegler::ID_FAST_LON},
                                          {19, CLoenRegler::ID_ANTAL_TIMER},
                                          {20, CLoenRegler::ID_TIME_SATS}};
    // Types the text, leaves the field as the user does and gives the message shown.
    const auto afvis = [this](wxTextCtrl* felt, const std::string& tekst) {
        // The shown text is put back after each refusal, so that the next text starts from an
        // accepted value and the view can be closed afterwards.
        const wxString vist = felt->GetValue();
        felt->SetValue(wxString::FromUTF8(tekst));
        m_messages.Expect("\"" + tekst + "\"");
        // Only the event of losing the focus is sent; the focus itself does not move. That starts
        // the field's check without depending on which window is active on the display.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, felt->GetId());
        lost.SetEventObject(felt);
        felt->GetEventHandler()->ProcessEvent(lost);
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(felt->GetValue().utf8_string(), tekst);
        // An empty string stands for no message at all, so a silent field gives a failed
        // comparison instead of a read from an empty list.
        const std::string besked = m_messages.Shown().empty() ? "" : m_messages.Shown().back();
        felt->SetValue(vist);
        return besked;
    };

    // The pay view on Anna, as the employee list opens it.
    m_app.GetSettings().bSpoergGem = true;
    m_app.GetActiveDoc()->ValgteMedarbejdere() = {cpr};
    m_app.CreateView(4);
    Pump();
    auto* loenvisning = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(loenvisning, nullptr);
    CLoenDlg* side = loenvisning->GetSheet()->GetLoen();
    std::map<std::pair<int, std::string>, std::string> beskeder;
    for (const auto& [code, id] : felter)
        for (const std::string tekst : tekster)
        {
            SCOPED_TRACE("pay view " + std::to_string(id) + ": " + tekst);
            auto* felt = dynamic_cast<wxTextCtrl*>(side->FindWindow(id));
            ASSERT_NE(felt, nullptr);
            beskeder[std::pair(code, tekst)] = afvis(felt, tekst);
        }
    // The question comes although the old texts were put back. No keeps Anna's row as it was read
    // at the start, which the last comparison with foer needs.
    m_messages.Expect("Skal ændringerne for Anna gemmes", platform::ui::Answer::No);
    EXPECT_TRUE(m_app.CloseView(4));
    Pump();

    // The sheet: the same texts in the same values' cells, left with the same message.
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    for (const auto& [code, id] : felter)
        for (const std::string tekst : tekster)
        {
            SCOPED_TRACE("sheet " + std::to_string(code) + ": " + tekst);
            wxTextCtrl* celle = Text(view, 0, code);
            ASSERT_NE(celle, nullptr);
            // The key is the field code with the text, the same pair the first loop stored under,
            // so each cell is compared with the pay page's field for the same value.
            const std::string& loenvisningens = beskeder[std::pair(code, tekst)];
            EXPECT_EQ(afvis(celle, tekst), loenvisningens);
        }
    // Each names the field as the pay page labels it.
    const auto begynder = [&](int code, const std::string& tekst, const std::string& navn) {
        // For code 18 and "32,500" the message must begin with Fast løn: "32,500". The comparison
        // above would also pass if both views named the wrong field, so the names are checked
        // here.
        return beskeder[std::pair(code, tekst)].starts_with(navn + ": \"" + tekst + "\"");
    };
    EXPECT_TRUE(begynder(18, "32,500", "Fast løn"));
    EXPECT_TRUE(begynder(19, "100,001", "Antal timer"));
    EXPECT_TRUE(begynder(20, "4300.000", "Timesats"));

    // A refused text keeps the sheet open when it is closed, and is never stored.
    const wxString vist = Text(view, 0, 18)->GetValue();
    // The text is set without leaving the cell, so the refusal has to come from closing the sheet.
    // The save question is not expected, as the refused text stops the close before it.
    Text(view, 0, 18)->SetValue("32,500");
    m_messages.Expect("Fast løn: \"32,500\" er ikke et beløb.");
    (void)m_app.CloseView(19);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_app.IsViewOpen(19), view);
    EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), "32,500");
    EXPECT_TRUE(Laes(cpr).IsEqual(foer));
    Text(view, 0, 18)->SetValue(vist);
}

TEST_F(ArkViewTest, AnnullerOnTheCloseQuestionKeepsTheSheetAndWhatWasTyped)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    wxTextCtrl* fastLoen = Text(view, 0, 18);
    ASSERT_NE(fastLoen, nullptr);
    fastLoen->SetValue("32000");

    // Closes the sheet's tab, the question answered as given; the sheet left open, if any.
    const auto close = [this](platform::ui::Answer answer) {
        // Queues the answer, closes the view and returns what is still open under number 19: the
        // same view after Cancel, null after No.
        m_messages.Expect("Skal ændringerne for", answer);
        (void)m_app.CloseView(19);
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        return m_app.IsViewOpen(19);
    };
    // Escape (Annuller): the sheet stays open; asked again, "Nej" takes the row back.
    ASSERT_EQ(close(platform::ui::Answer::Cancel), view);
    // The value is in the database although the question was cancelled, so the No that follows has
    // to write the old row back and not merely drop the typed text.
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 32000);
    EXPECT_EQ(close(platform::ui::Answer::No), nullptr);
    EXPECT_NE(Laes("0101800001").fast_lon, 32000);
}

// Runs seven ways of leaving the sheet or changing its rows against one open sheet and answers
// Cancel each time. The pay is typed once, before the loop, and must survive all seven, so a way
// that loses it also shows in the rounds after it.
TEST_F(ArkViewTest, AnnullerWhereverTheSheetCanStayKeepsItAndChangesNothingElse)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    m_app.CreateView(3);
    AddCompany("22222222", "Smeden");
    m_app.CreateView(2);
    Pump();
    auto* ansatte = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(ansatte, nullptr);
    auto* menu = dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    ASSERT_NE(menu, nullptr);
    wxChoice* firma = menu->GetCompanyChoice();
    const int bageriet = firma->GetSelection();
    ASSERT_EQ(firma->GetCount(), 2u);
    // With exactly two companies, 1 minus the one index is the other: 0 gives 1 and 1 gives 0. The
    // count checked above is what makes this hold.
    const int smeden = 1 - bageriet;
    // The views opened since have come in front, so the sheet is brought forward again. It is
    // still the same view object, which the checks in the loop compare with.
    m_app.OpenView(19);
    Text(view, 0, 18)->SetValue("32000");
    const auto press = [](wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    };
    // Each way that leaves the sheet or changes its rows; a dialog that opened after all
    // (the column choice, the period close) fails the test as an unexpected one.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"closing the program window", [this] { m_frame->Close(); }},
        {"opening the pay view", [this] { Command(ID_LOEN); }},
        {"storing the company data", [view] { EXPECT_FALSE(view->StoreBeforeRun()); }},
        {"choosing the columns", [view] { view->GetHeading()->ChooseColumns(); }},
        {"closing a period",
         [&] { press(ansatte->GetButton(CAnsatView::ID_AFSLUT_PERIODE)); }},
        {"choosing another company on the main menu",
         [&] {
             // Setting the selection from code sends no event, so the event a user's choice would
             // send is built by hand. The selection has already moved by then, and the cancelled
             // question must move it back to Bageriet.
             firma->SetSelection(smeden);
             wxCommandEvent event(wxEVT_CHOICE, firma->GetId());
             event.SetEventObject(firma);
             event.SetInt(smeden);
             firma->ProcessWindowEvent(event);
         }},
        {"starting a new period",
         [&] {
             ansatte->GetList()->SetItemState(0, wxLIST_STATE_SELECTED,
                                              wxLIST_STATE_SELECTED);
             // The list's handler is called directly, so the view has taken in the selected
             // employee before the button is pressed.
             ansatte->OnItemChanged();
             press(ansatte->GetButton(CAnsatView::ID_NY_PERIODE));
         }},
    };
    for (const auto& [way, run] : ways)
    {
        SCOPED_TRACE(way);
        m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::Cancel);
        run();
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(m_frame->IsBeingDeleted());
        EXPECT_EQ(m_app.IsViewOpen(19), view);
        // The pay view must not be opened beside a sheet that refused to close.
        EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
        EXPECT_EQ(m_app.IsViewOpen(3), ansatte);
        EXPECT_EQ(m_app.IsViewOpen(2), menu);
        EXPECT_EQ(firma->GetSelection(), bageriet);
        EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), kSe);
        // The typed pay stays, stored and still to be taken back.
        EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 32000);
        // An unchanged disposition date shows that neither period command reached Anna's row after
        // the Cancel.
        EXPECT_DOUBLE_EQ(Laes("0101800001").dispdato.GetOleDate(),
                         CDateTime(2024, 3, 31).GetOleDate());
    }
    m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::No);
    EXPECT_TRUE(m_app.CloseView(19));
    Pump();
    EXPECT_NE(Laes("0101800001").fast_lon, 32000);
}

// Runs eight commands that need the sheet closed first. Cancel must stop the whole command and not
// only the closing, so each round checks the companies, the open views and Anna's row under her
// old number.
TEST_F(ArkViewTest, AnnullerOnTheSheetStopsWhatWouldHaveClosedIt)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    AddCompany("33333333", "Arkivet", true);
    m_app.CreateView(1);
    m_app.CreateView(3);
    Pump();
    auto* firmaer = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    ASSERT_NE(firmaer, nullptr);
    auto* ansatte = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(ansatte, nullptr);
    m_app.OpenView(19);
    Text(view, 0, 18)->SetValue("32000");
    // Tries the rows one at a time until the view reports Bageriet's number, so the test does not
    // depend on the list's order. A wrong row is deselected again before the next is tried.
    const auto selectBageriet = [firmaer] {
        wxListCtrl* liste = firmaer->GetList();
        for (long row = 0; row < liste->GetItemCount(); ++row)
        {
            liste->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            if (firmaer->GetSelectedSeNr() == kSe)
                return;
            liste->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        }
        ADD_FAILURE() << "Bageriet is not in the company list";
    };
    // Tells three states apart: no value for a company that is gone, false for one in use and true
    // for an archived one. A cancelled delete and a cancelled archiving can thus be checked with
    // the same comparison.
    const auto company = [this](const std::string& seNr) {
        CFirmaData firma;
        const bool found = CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr(seNr, &firma);
        return found ? std::optional<bool>(firma.ophoert) : std::nullopt;
    };
    // Each command that closes the sheet first, with the questions before the save question
    // answered Ja; a dialog that opened after all fails the test as an unexpected one.
    struct Way
    {
        const char* name;
        // The question the command itself asks before it tries to close the sheet; null for a
        // command that asks none.
        const char* question;
        std::function<void()> run;
    };
    const Way ways[] = {
        {"choosing a company in the list", nullptr,
         [&] {
             selectBageriet();
             firmaer->OnVaelg();
         }},
        {"deleting the company", "Slet virksomheden",
         [&] {
             selectBageriet();
             firmaer->OnSlet();
         }},
        {"archiving the company", "Overfør",
         [&] {
             selectBageriet();
             firmaer->OnFlytTilArkiv();
         }},
        {"moving an archived company back", nullptr,
         [&] {
             CArkiveredeVirkDlg arkiv(m_app.Kontekst());
             ASSERT_EQ(arkiv.GetListe()->GetCount(), 1u);
             arkiv.GetListe()->SetSelection(0);
             arkiv.OnFlytTilbage();
             // The archived company must still be listed after the cancelled move, just as it was
             // before.
             EXPECT_EQ(arkiv.GetListe()->GetCount(), 1u);
         }},
        {"opening the departments", nullptr,
         [&] { RunDialog(118, m_app.Kontekst(), {kSe}); }},
        {"opening the staff groups", nullptr,
         [&] { RunDialog(180, m_app.Kontekst(), {kSe}); }},
        {"changing how amounts are counted", nullptr,
         [&] {
             const bool before = m_app.GetSettings().bOpgoerPaaEnDato;
             COpsaetningDlg dlg;
             dlg.TransferDataToWindow();
             auto* box =
                 dynamic_cast<wxCheckBox*>(dlg.FindWindow(COpsaetningDlg::ID_OPGOER_PAA_EN_DATO));
             ASSERT_NE(box, nullptr);
             box->SetValue(!before);
             // False keeps the dialog from closing with OK. The setting must also be unchanged,
             // although the box in the dialog has been turned over.
             EXPECT_FALSE(dlg.TransferDataFromWindow());
             EXPECT_EQ(m_app.GetSettings().bOpgoerPaaEnDato, before);
         }},
        {"changing an employee's CPR number", nullptr,
         [&] {
             ansatte->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             ansatte->OnItemChanged();
             // The dialog is answered with a new number. The cancelled save question must then
             // keep the change from being made, so Anna is still found under the old one.
             wxTEST_DIALOG(ansatte->OnChangeCpr(), wxExpectModal<CCprNummerDlg>("0101901234"));
         }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        if (way.question != nullptr)
            m_messages.Expect(way.question, platform::ui::Answer::Yes);
        // Comes after the command's own question: Yes lets the command go on as far as closing the
        // sheet, and Cancel stops it there.
        m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::Cancel);
        way.run();
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_app.IsViewOpen(19), view);
        EXPECT_EQ(m_app.IsViewOpen(1), firmaer);
        EXPECT_EQ(m_app.IsViewOpen(3), ansatte);
        EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), kSe);
        EXPECT_EQ(company(kSe), std::optional<bool>(false));
        EXPECT_EQ(company("33333333"), std::optional<bool>(true));
        // The typed pay stays, under the old number, stored and still to be taken back.
        EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 32000);
    }
    m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::No);
    EXPECT_TRUE(m_app.CloseView(19));
    Pump();
    EXPECT_NE(Laes("0101800001").fast_lon, 32000);
}

// Another workstation's change of the line being typed in, through the window: the close
// is refused and names the line and the field, the sheet stays with what was typed in its
// windows, and a second close stores it over the other's.
TEST_F(ArkViewTest, ALineChangedElsewhereKeepsWhatWasTypedInTheWindows)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Text(view, 0, 18), nullptr);
    ASSERT_NE(Text(view, 1, arkfelt::kLinjeAntal), nullptr);
    // Both the employee's pay and the line's antal are typed, so the test can show that a conflict
    // on the line alone holds back the whole row.
    Text(view, 0, 18)->SetValue("32000");
    Text(view, 1, arkfelt::kLinjeAntal)->SetValue("3");
    // Written through a connection of its own, so the sheet still holds the line as it read it.
    // The fixture stores a single line, which is why the update needs no condition.
    AndenArbejdsstation([](CLoenDatabase& anden) {
        anden.GetDatabase().Execute("update Tillaeg_fradrag set sats = 20");
    });
    m_messages.Expect("Tillæg før skat «Overtid» for Anna er ændret fra en anden arbejdsstation");
    (void)m_app.CloseView(19);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_EQ(m_app.IsViewOpen(19), view);
    // The typed 32000 now stands as 32.000,00: the cell was taken over and formatted, and the
    // refused store did not bring the old amount back.
    EXPECT_EQ(Text(view, 0, 18)->GetValue().utf8_string(), "32.000,00");
    EXPECT_EQ(Text(view, 1, arkfelt::kLinjeAntal)->GetValue().utf8_string(), "3,00");
    // The pay is not stored either, although only the line was changed elsewhere, so no
    // half-stored row is left behind.
    EXPECT_NE(Laes("0101800001").fast_lon, 32000);

    // This time the question comes and Yes stores. The conflict is told once, and the user decides
    // by closing again.
    m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::Yes);
    EXPECT_TRUE(m_app.CloseView(19));
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 32000);
    std::vector<CTillaegFradragData> linjer;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), linjer));
    ASSERT_EQ(linjer.size(), 1u);
    EXPECT_DOUBLE_EQ(linjer[0].antal, 3);
}

// "Slet" on a line, then "Nej" on leaving after another workstation closed the period:
// the line is not written back into the closed period, and the user is told why.
TEST_F(ArkViewTest, NoOnLeavingWritesNoLineIntoAPeriodClosedElsewhere)
{
    CArkView* view = Open();
    ASSERT_NE(view, nullptr);
    // "Slet" of Anna's line, clicked in the open row.
    const CArkGitterFelt* slet = view->GetModel().FindLiveCell(1, arkfelt::kSlet);
    ASSERT_NE(slet, nullptr);
    auto* knap = dynamic_cast<wxButton*>(view->GetCanvas()->WindowOf(slet->GetId()));
    ASSERT_NE(knap, nullptr);
    wxCommandEvent klik(wxEVT_BUTTON, knap->GetId());
    klik.SetEventObject(knap);
    knap->GetEventHandler()->ProcessEvent(klik);
    Pump();
    std::vector<CTillaegFradragData> linjer;
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), linjer));
    // The line leaves the database as soon as it is deleted, not when the row is left. A later No
    // would therefore have to write it back, which is the case tested here.
    ASSERT_TRUE(linjer.empty());
    // The period is closed with the line already gone, so the closed period is settled without it.
    // Writing it back would change a period that is finished.
    AndenArbejdsstation([this](CLoenDatabase& anden) {
        EXPECT_EQ(CPeriodeKontrol(&anden, m_app.GetSettings())
                      .ClosePeriod("0101800001", kSe,
                                   {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31),
                                    CDateTime(2024, 3, 31)}),
                  CPeriodeKontrol::Lukning::Lukket);
    });
    // The row is not stored over the period closed elsewhere (nor over the new period the
    // close began), told; "Nej" then leaves the line out of the closed period, told too.
    m_messages.Expect("Anna (01 01 80-0001) er blevet ændret fra en anden arbejdsstation");
    m_messages.Expect("Skal ændringerne for Anna gemmes?", platform::ui::Answer::No);
    m_messages.Expect("Ændringerne for Anna er ikke taget tilbage, for lønperioden er "
                      "afsluttet fra en anden arbejdsstation");
    EXPECT_TRUE(m_app.CloseView(19));
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                    .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), linjer));
    // Read with the closed period's end date, 31 March, which is where a line written back would
    // have turned up.
    EXPECT_TRUE(linjer.empty());
}

} // namespace
