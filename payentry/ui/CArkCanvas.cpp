/*
 * Paints the sheet's fields from the model and keeps a map of child windows, one per model cell
 * id, for the cells that can be edited. The model drives it through the IArkVindue calls, and user
 * events go back as cell commands, navigation codes, focus losses, field clicks and button
 * presses. Fields and cells are kept in sheet pixels, so each use of the screen or mouse converts
 * through the scroll position. Cells may be replaced while an event is handled, so handlers keep
 * the id and look the cell up again. SyncCells copies cell state to the windows, and must run
 * after a scroll or layout change.
 */
#include "payentry/ui/CArkCanvas.h"
#include "data/ui/Udsat.h"

#include "data/ui/CFeltKontrol.h"

#include "platform/MessageHook.h"

#include "data/ui/CDialogRegistry.h"
#include "data/ui/Help.h"
#include "data/ui/WxText.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace
{

const wxColour kRed(255, 0, 0);

// Most characters of the text columns the cells edit.
int MaxLength(int code)
{
    // 0 stands for no limit: MakeWindow then leaves the text field's length alone.
    return code == 3 ? 100 : code == arkfelt::kLinjeTekst ? 255 : 0;
}

// An empty field counts as wholly selected, since its selection and last position are all 0.
// HandleKey relies on this to let the Left and Right arrows leave an empty cell.
bool WholeTextSelected(const wxTextCtrl& text)
{
    long from = 0;
    long to = 0;
    text.GetSelection(&from, &to);
    return from == 0 && (to == text.GetLastPosition() || to == -1);
}

} // namespace

CArkCanvas::CArkCanvas(wxWindow* parent, CArkModel& model)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      m_model(model)
{
    SetScrollRate(kStep, kStep);
    SetBackgroundColour(*wxWHITE);
    // Scrolling moves the child windows of the current row with the painted fields.
    EnableScrolling(true, true);
    Bind(wxEVT_PAINT, &CArkCanvas::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &CArkCanvas::OnCharHook, this);
    Bind(wxEVT_LEFT_DOWN, &CArkCanvas::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CArkCanvas::OnMouse, this);
    Bind(wxEVT_MOTION, &CArkCanvas::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { Wheel(e.GetWheelRotation()); });
    Bind(wxEVT_SIZE, &CArkCanvas::OnSize, this);
    // The sheet itself takes no typing: the focus goes on to the cell the sheet last gave
    // it (the one clicked, when a click on another row gave the canvas the focus after the
    // cell), or else to the row's first field.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // Focus may have moved on by the time this runs, hence the test that the canvas still has
        // it. Moving it unconditionally would take the focus from whatever the user went to
        // meanwhile.
        udsat::Kald(this, [this] {
            if (FindFocus() != this)
                return;
            CArkGitterFelt* cell = m_model.Gitter().FindCell(m_model.GetFocusId());
            if (cell && cell->row >= 0 && cell->windowShown && cell->windowEnabled
                && WindowOf(cell->GetId()) != nullptr)
                m_model.FocusCell(*cell);
            else if (const int first = m_model.FindFirstField(); first >= 0)
                m_model.FocusField(first);
        });
    });
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowProgramHelp(); });
    // The menu ids map back to line codes 1 to 4: ID_TILLAEG_FOER + 2 gives code 3.
    // ShowNewLineMenu hands out the same range.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) { m_model.AddNewLine(e.GetId() - ID_TILLAEG_FOER + 1); },
        ID_TILLAEG_FOER, ID_TILLAEG_FOER + 3);
    m_model.SetVindue(this);
}

CArkCanvas::~CArkCanvas()
{
    // The model outlives this window by reference only, so it must drop its pointer here or it
    // would call a destroyed canvas.
    m_model.SetVindue(nullptr);
}

wxWindow* CArkCanvas::WindowOf(int cellId) const
{
    const auto it = m_windows.find(cellId);
    return it == m_windows.end() ? nullptr : it->second;
}

int CArkCanvas::CellIdOf(const wxWindow* window) const
{
    // A null window, as FindFocus may return, matches nothing and gives -1, because the map holds
    // only windows made by MakeWindow.
    for (const auto& [id, w] : m_windows)
        if (w == window)
            return id;
    return -1;
}

// Makes the window for a cell's kind, hidden and unplaced; SyncCells gives it position, content
// and visibility. It is stored under the cell id and found there the next time, so a cell id must
// keep its kind for as long as the canvas lives.
wxWindow* CArkCanvas::MakeWindow(const CArkGitterFelt& cell)
{
    wxWindow* window = nullptr;
    const int id = cell.GetId();
    switch (cell.kind)
    {
    case arkfelt::kEdit:
    {
        // The sheet's model checks its number cells itself when they are left
        // (CArkModel::OnFocusLost), through the field the pay view has for the value.
        auto* text =
            new CTekstFelt(this, wxID_ANY, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                           wxDefaultSize, wxBORDER_SIMPLE | (cell.leftAligned ? 0 : wxTE_RIGHT));
        if (const int max = MaxLength(cell.GetFieldCode()); max > 0)
            text->SetMaxLength(max);
        // What is typed goes into the cell at once, so the model can read windowText without
        // asking the window. The m_syncing test keeps text set by SyncCells from being written
        // back.
        text->Bind(wxEVT_TEXT, [this, id, text](wxCommandEvent&) {
            if (CArkGitterFelt* c = m_model.Gitter().FindCell(id); c && !m_syncing)
                c->windowText = text->GetValue().utf8_string();
        });
        window = text;
        break;
    }
    case arkfelt::kCheck:
    {
        auto* box = new wxCheckBox(this, wxID_ANY, wxString());
        box->Bind(wxEVT_CHECKBOX, [this, id, box](wxCommandEvent&) {
            if (CArkGitterFelt* c = m_model.Gitter().FindCell(id))
            {
                // The new state is stored before the command is reported, so the model sees the
                // box as the user left it.
                c->windowChecked = box->GetValue();
                m_model.OnCellCommand(id);
            }
        });
        window = box;
        break;
    }
    default:
    {
        auto* button = new wxButton(this, wxID_ANY, U(cell.text), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        // The model may rebuild the sheet under the button: run the command afterwards.
        button->Bind(wxEVT_BUTTON,
                     [this, id](wxCommandEvent&) { udsat::Kald(this, [this, id] { m_model.OnCellCommand(id); }); });
        window = button;
        break;
    }
    }
    window->Hide();
    // Focus events do not propagate to the parent window, so each child needs its own bindings to
    // the canvas's handlers.
    window->Bind(wxEVT_SET_FOCUS, &CArkCanvas::OnChildFocus, this);
    window->Bind(wxEVT_KILL_FOCUS, &CArkCanvas::OnChildKillFocus, this);
    m_windows[id] = window;
    return window;
}

void CArkCanvas::SyncCells()
{
    // Hiding or disabling a window can take its focus away. While the flag is set,
    // OnChildKillFocus does not report that to the model as the user leaving the cell.
    m_syncing = true;
    for (const auto& cell : m_model.Gitter().AllCells())
    {
        if (!cell->hasWindow)
            continue;
        wxWindow* window = WindowOf(cell->GetId());
        if (!window)
            window = MakeWindow(*cell);
        if (!cell->windowShown)
        {
            window->Hide();
            continue;
        }
        // From sheet to client pixels: with the sheet scrolled down 30, a cell at winY 100 is
        // placed at 70.
        wxRect place(CalcScrolledPosition(wxPoint(cell->winX, cell->winY)),
                     wxSize(cell->winW, cell->winH));
        // GTK draws a check box no smaller than its theme's size: centre that instead.
        if (cell->kind == arkfelt::kCheck)
        {
            const wxSize best = window->GetBestSize();
            // The difference may be negative: a box 26 wide in a cell 20 wide starts 3 pixels left
            // of the cell.
            place = wxRect(place.GetLeft() + (place.GetWidth() - best.x) / 2,
                           place.GetTop() + (place.GetHeight() - best.y) / 2, best.x, best.y);
        }
        if (window->GetRect() != place)
            window->SetSize(place);
        // Text is replaced only when it differs, which spares the caret and selection, and
        // ChangeValue sends no text event. For a button, an empty windowText keeps the label it
        // was made with from cell.text.
        if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        {
            if (text->GetValue() != U(cell->windowText))
                text->ChangeValue(U(cell->windowText));
        }
        else if (auto* box = dynamic_cast<wxCheckBox*>(window))
            box->SetValue(cell->windowChecked);
        else if (window->GetLabel() != U(cell->windowText) && !cell->windowText.empty())
            window->SetLabel(U(cell->windowText));
        window->Enable(cell->windowEnabled);
        window->Show();
    }
    m_syncing = false;
}

void CArkCanvas::RefuseCell(CArkGitterFelt& cell, const std::string& message)
{
    // After the focus change that refused the text: a message box or a new focus inside a
    // focus handler confuses GTK.
    if (m_afviser)
        return;
    // Set before the call is queued, so further refusals are dropped until this one has been told
    // and the focus is back in the cell.
    m_afviser = true;
    const int id = cell.GetId();
    udsat::Kald(this, [this, id, message] {
        if (m_model.Gitter().FindCell(id) != nullptr)
        {
            // The message box runs its own event loop, in which the canvas can be destroyed. After
            // that no member may be touched, not even m_afviser, so the test comes before all
            // else.
            const wxWeakRef<wxWindow> self(this);
            platform::ui::Message(message, platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Warning);
            // The sheet may have closed while the message was shown.
            if (!udsat::Lever(self.get()))
                return;
            // Looked up a second time, as the cell found before the message may have been replaced
            // while it was open.
            if (CArkGitterFelt* felt = m_model.Gitter().FindCell(id))
                FocusCell(*felt);
        }
        // Cleared only after FocusCell, so a focus loss caused by moving back to the cell cannot
        // start another refusal.
        m_afviser = false;
    });
}

void CArkCanvas::FocusCell(CArkGitterFelt& cell)
{
    // The window must exist and be shown before it can take the focus, and the cell may have been
    // changed since the last sync.
    SyncCells();
    wxWindow* window = WindowOf(cell.GetId());
    if (!window)
        return;
    // A cell not wholly in sight is brought to the middle of the window, in steps of 15.
    const wxSize client = GetClientSize();
    const wxPoint start = CalcUnscrolledPosition(wxPoint(0, 0));
    int maxX = 0;
    int maxY = 0;
    GetVirtualSize(&maxX, &maxY);
    // The farthest scroll position in each direction, or 0 when the whole sheet fits in the
    // window.
    maxX = std::max(0, maxX - client.x);
    maxY = std::max(0, maxY - client.y);
    int x = start.x;
    int y = start.y;
    // For a cell at left 700 in a window 600 wide, (700 - 300) / 15 * 15 gives 390. The upper
    // limit is rounded up to a whole step, so a maxX of 400 allows 405 and the sheet's edge stays
    // reachable. A cell near the left edge gives a negative number, held to 0.
    if (cell.left < start.x || cell.Right() > start.x + client.x)
        x = std::clamp((cell.left - client.x / 2) / kStep * kStep, 0, (maxX + kStep - 1) / kStep * kStep);
    if (cell.top < start.y || cell.Bottom() > start.y + client.y)
        y = std::clamp((cell.top - client.y / 2) / kStep * kStep, 0, (maxY + kStep - 1) / kStep * kStep);
    if (x != start.x || y != start.y)
    {
        // Scroll counts in steps, not pixels: 390 becomes 26. The windows are then placed again
        // for the new position before the focus is set.
        Scroll(x / kStep, y / kStep);
        SyncCells();
        TellScroll();
    }
    window->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        text->SelectAll();
}

void CArkCanvas::RefreshSheetRect(const wxRect& rect)
{
    RefreshRect(wxRect(CalcScrolledPosition(rect.GetTopLeft()), rect.GetSize()));
}

void CArkCanvas::Invalidate(int left, int top, int right, int bottom)
{
    // This wxRect constructor includes both corner points, so the right and bottom pixel lines are
    // repainted too.
    RefreshSheetRect(wxRect(wxPoint(left, top), wxPoint(right, bottom)));
}

void CArkCanvas::LayoutChanged()
{
    int right = 0;
    int bottom = 0;
    // The sheet's size is the farthest right and bottom edge of the fields, plus a margin of 5
    // pixels. With no fields it is 5 by 5.
    for (const CArkFelt& f : m_model.Felter())
    {
        right = std::max(right, f.Right());
        bottom = std::max(bottom, f.Bottom());
    }
    SetVirtualSize(right + 5, bottom + 5);
    SyncCells();
    Refresh();
    TellScroll();
}

void CArkCanvas::ShowNewLineMenu(int x, int y)
{
    wxMenu menu;
    // Codes 1 to 4 become consecutive command ids, which the constructor's menu handler turns back
    // into codes.
    for (int kode = 1; kode <= 4; ++kode)
        menu.Append(ID_TILLAEG_FOER + kode - 1, U(arkfelt::KodeNavn(kode)));
    PopupMenu(&menu, CalcScrolledPosition(wxPoint(x, y)));
}

int CArkCanvas::ChooseArchivedLine(const std::string& seNr, const std::string& cprNr)
{
    // The result of -1 means no line was chosen because there is no chooser to ask.
    if (m_archive)
        return m_archive(seNr, cprNr);
    ShowNotAvailable();
    return -1;
}

void CArkCanvas::TellScroll()
{
    const int x = GetViewStart().x * kStep;
    // Only a changed position is told, so the many callers cost nothing. The start value of -1
    // makes sure the first position is told, even 0. Without a listener nothing is recorded, so
    // one set later still gets the current position.
    if (x != m_lastScrollX && m_scrollListener)
    {
        m_lastScrollX = x;
        m_scrollListener(x);
    }
}

void CArkCanvas::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    wxScrolledCanvas::ScrollWindow(dx, dy, rect);
    TellScroll();
}

void CArkCanvas::OnSize(wxSizeEvent& event)
{
    // Skipping lets the scrolling base class handle the new size; the deferred call then places
    // the windows by the resulting scroll position.
    event.Skip();
    udsat::Kald(this, [this] {
        SyncCells();
        TellScroll();
    });
}

void CArkCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    const wxRect box = GetUpdateRegion().GetBox();
    PaintFields(dc, wxRect(CalcUnscrolledPosition(box.GetTopLeft()), box.GetSize()));
    TellScroll();
}

void CArkCanvas::PaintFields(wxDC& dc, const wxRect& area)
{
    const std::vector<CArkFelt>& felter = m_model.Felter();
    auto meets = [&area](const wxRect& r) { return area.IsEmpty() || area.Intersects(r); };
    auto rectOf = [](const CArkFelt& f) {
        return wxRect(f.left, f.top, f.width + 1, f.height + 1);
    };
    // The fields stand in display order with their tops never decreasing: start at the
    // first field of the first row that reaches into the area.
    std::size_t begin = 0;
    std::size_t end = felter.size();
    if (!area.IsEmpty())
    {
        // Binary search for the first field that does not end above the area; it may land in the
        // middle of a row.
        begin = static_cast<std::size_t>(
            std::lower_bound(felter.begin(), felter.end(), area.GetTop(),
                             [](const CArkFelt& f, int y) { return f.Bottom() < y; })
            - felter.begin());
        // Back to the row's first field, or the red background below would be measured from only
        // part of the row.
        while (begin > 0 && begin < felter.size() && felter[begin - 1].row == felter[begin].row)
            --begin;
        // The end is the first field whose top lies below the area, so rows further down are not
        // visited.
        end = static_cast<std::size_t>(
            std::upper_bound(felter.begin() + static_cast<long>(begin), felter.end(),
                             area.GetBottom(),
                             [](int y, const CArkFelt& f) { return y < f.top; })
            - felter.begin());
    }
    // Rows locked by date stand on red.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kRed));
    for (std::size_t i = begin; i < end;)
    {
        const int row = felter[i].row;
        wxRect run = rectOf(felter[i]);
        std::size_t j = i + 1;
        // Runs past end if need be, so the red rectangle spans the whole row even when only part
        // of it is to be painted.
        for (; j < felter.size() && felter[j].row == row; ++j)
            run.Union(rectOf(felter[j]));
        if (m_model.IsLocked(row) && meets(run))
            dc.DrawRectangle(run);
        i = j;
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    // The code of the field before the range tells whether the first one starts a new group.
    // Starting from -1 each time would repeat the group's heading in the middle of it on a partial
    // repaint.
    int previousKode = begin > 0 ? felter[begin - 1].kode : -1;
    for (std::size_t i = begin; i < end; ++i)
    {
        const CArkFelt& f = felter[i];
        // Tested against the heading's own place, before the field is skipped, since the area may
        // touch the heading without touching the field.
        if (f.kode >= 1 && f.kode <= 4 && f.kode != previousKode
            && meets(wxRect(60, f.top, 120, f.height)))
            dc.DrawText(U(arkfelt::KodeNavn(f.kode) + ":"), 60, f.top);
        previousKode = f.kode;
        if (!meets(rectOf(f)))
            continue;
        const bool laasOp = f.kind == arkfelt::kButton && f.line == 0 && f.column == 0;
        bool grey = m_model.IsLocked(f.row);
        if (laasOp)
            grey = f.row == m_model.GetCurrentRow() && m_model.IsUnlocked();
        if (static_cast<int>(i) == m_pressed)
            m_knap.DrawButton(dc, true, U(f.text), f.left, f.top, f.width, f.height, grey);
        else
            PaintArkFelt(dc, f, m_knap, m_afkryds, grey);
    }
    // The focused check box is marked on both sides.
    if (const wxRect box = FocusBoxRect(); !box.IsEmpty())
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        // For a box from 100 to 115 the marks cover 90 to 98 and 117 to 125, one pixel clear of it
        // on each side.
        dc.DrawRectangle(box.GetLeft() - 10, box.GetTop() + 3, 9, 5);
        dc.DrawRectangle(box.GetRight() + 2, box.GetTop() + 3, 9, 5);
    }
}

// Empty when m_focusBox is -1, as no window has that id, and also when the cell is on no row.
wxRect CArkCanvas::FocusBoxRect() const
{
    const CArkGitterFelt* box = m_model.Gitter().FindCell(m_focusBox);
    const wxWindow* window = WindowOf(m_focusBox);
    if (!box || box->row < 0 || !window)
        return {};
    // The window's own place in sheet pixels (GTK gives a box its theme's size).
    return wxRect(CalcUnscrolledPosition(window->GetPosition()), window->GetSize());
}

void CArkCanvas::RefreshFocusMarks(int cellId)
{
    const int kept = m_focusBox;
    // Swapped in for a moment so FocusBoxRect measures the given cell. On focus loss m_focusBox is
    // already -1 and would give an empty rectangle, leaving the old marks on screen.
    m_focusBox = cellId;
    const wxRect box = FocusBoxRect();
    m_focusBox = kept;
    if (!box.IsEmpty())
        RefreshSheetRect(box.Inflate(12, 1));
}

void CArkCanvas::OnChildFocus(wxFocusEvent& event)
{
    event.Skip();
    const int id = CellIdOf(dynamic_cast<wxWindow*>(event.GetEventObject()));
    // A cell clicked into directly is the one the sheet returns to.
    if (id >= 0)
        m_model.NoteFocus(id);
    if (const CArkGitterFelt* cell = m_model.Gitter().FindCell(id);
        cell && cell->kind == arkfelt::kCheck)
    {
        m_focusBox = id;
        RefreshFocusMarks(id);
    }
}

void CArkCanvas::OnChildKillFocus(wxFocusEvent& event)
{
    event.Skip();
    const int id = CellIdOf(dynamic_cast<wxWindow*>(event.GetEventObject()));
    if (id == m_focusBox)
    {
        // Cleared before the repaint is asked for, so the next paint leaves the marks out.
        m_focusBox = -1;
        RefreshFocusMarks(id);
    }
    if (!m_syncing && id >= 0)
        m_model.OnFocusLost(id);
}

// Turns a key into a navigation code for the model: 2 for Up, 3 for Down, 4 for Left and
// Shift+Tab, 5 for Right, Tab and Enter. False means the key was not used, and OnCharHook then
// passes it on to the focused window.
bool CArkCanvas::HandleKey(int keyCode, bool shift)
{
    wxWindow* focus = FindFocus();
    const int id = CellIdOf(focus);
    if (id < 0)
        return false;
    int code = 0;
    auto* text = dynamic_cast<wxTextCtrl*>(focus);
    switch (keyCode)
    {
    case WXK_TAB: code = shift ? 4 : 5; break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: code = 5; break;
    case WXK_UP: code = 2; break;
    case WXK_DOWN: code = 3; break;
    case WXK_LEFT:
        // Unless the whole text is selected, the arrow belongs to the text field and moves its
        // caret. Check boxes and buttons have no text, so there it navigates at once.
        if (text && !WholeTextSelected(*text))
            return false;
        code = 4;
        break;
    case WXK_RIGHT:
        if (text && !WholeTextSelected(*text))
            return false;
        code = 5;
        break;
    case WXK_SPACE:
        // Space on a wholly selected text only takes the selection away.
        if (!text || text->IsEmpty() || !WholeTextSelected(*text))
            return false;
        text->SetSelection(0, 0);
        text->ShowPosition(0);
        return true;
    default: return false;
    }
    m_model.OnNavigate(id, code);
    return true;
}

void CArkCanvas::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1)
    {
        ShowProgramHelp();
        return;
    }
    // Shift counts as a modifier here, so Shift with an arrow reaches the text field and extends
    // its selection; only Shift+Tab goes on to HandleKey.
    if (event.HasAnyModifiers() && !(event.GetModifiers() == wxMOD_SHIFT
                                     && event.GetKeyCode() == WXK_TAB))
    {
        event.Skip();
        return;
    }
    if (!HandleKey(event.GetKeyCode(), event.ShiftDown()))
        event.Skip();
}

int CArkCanvas::HitTest(int x, int y) const
{
    const std::vector<CArkFelt>& felter = m_model.Felter();
    // Searched from the back because PaintFields draws in index order: where fields overlap, the
    // one drawn last is found.
    for (int i = static_cast<int>(felter.size()) - 1; i >= 0; --i)
        if (felter[i].Contains(x, y))
            return i;
    return -1;
}

void CArkCanvas::PaintPressed(bool pressed)
{
    // With true this only repaints, and the caller must have set m_pressed already. With false the
    // index is saved first, so the button can be repainted after m_pressed is cleared. The range
    // test covers a layout that has become shorter since the press.
    const int i = m_pressed;
    if (!pressed)
        m_pressed = -1;
    if (i >= 0 && i < static_cast<int>(m_model.Felter().size()))
    {
        const CArkFelt& f = m_model.Felter()[i];
        RefreshSheetRect(wxRect(f.left, f.top, f.width + 2, f.height + 2));
    }
}

bool CArkCanvas::MouseDown(const wxPoint& p)
{
    const int i = HitTest(p.x, p.y);
    if (i < 0)
        return false;
    const CArkFelt& f = m_model.Felter()[i];
    // The current row is covered by child windows that take their own clicks, so a press between
    // them is left unused.
    if (f.row == m_model.GetCurrentRow())
        return false;
    if (f.kind == arkfelt::kButton)
    {
        if (m_model.IsLocked(f.row) && !(f.line == 0 && f.column == 0))
            return false;
        m_pressed = i;
        PaintPressed(true);
        return true;
    }
    m_model.ClickField(i);
    return true;
}

void CArkCanvas::MouseMove(const wxPoint& p)
{
    // Leaving the button cancels the press for good: coming back does not press it again, and
    // MouseUp then does nothing.
    if (m_pressed >= 0 && !m_model.Felter()[m_pressed].Contains(p.x, p.y))
        PaintPressed(false);
}

void CArkCanvas::MouseUp(const wxPoint& p)
{
    if (m_pressed < 0)
        return;
    // Kept aside because PaintPressed(false) clears m_pressed. The press is ended before the model
    // is called, which may lay the fields out anew.
    const int i = m_pressed;
    PaintPressed(false);
    m_model.PressButton(i, p.x, p.y);
}

void CArkCanvas::OnMouse(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    // A click a field took keeps the focus where the sheet put it: passed on, it would
    // give the canvas itself the focus.
    if (event.LeftDown())
    {
        if (MouseDown(p))
            return;
    }
    else if (event.LeftUp())
        MouseUp(p);
    else if (event.Dragging() || event.Moving())
        MouseMove(p);
    event.Skip();
}

void CArkCanvas::Wheel(int delta)
{
    // One step per 120; smaller deltas (touchpads) add up in one direction.
    if ((delta > 0) != (m_wheel > 0))
        m_wheel = 0;
    // Three deltas of 50 make 150: one step is taken and 30 stays for the next. A following -40
    // drops that 30 and starts again from -40.
    m_wheel += delta;
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    int steps = 0;
    while (m_wheel >= 120)
    {
        m_wheel -= 120;
        // A positive delta, the wheel turned away from the user, scrolls towards the top.
        --steps;
    }
    while (m_wheel <= -120)
    {
        m_wheel += 120;
        ++steps;
    }
    if (steps != 0)
    {
        // Held to 0 at the top, since Scroll takes -1 to mean that the position in that direction
        // stays as it is.
        Scroll(x, std::max(0, y + steps));
        SyncCells();
    }
}
