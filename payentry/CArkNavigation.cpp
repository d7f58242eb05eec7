/*
 * Moves the focus between the fields of the pay-entry sheet and turns keys, clicks and button
 * presses into actions on its rows. An int field is an index into m_felter, the laid-out fields of
 * the rows, while a CArkGitterFelt is a live cell of the current row; CellOf and FieldOf translate
 * between the two by line and column. A key or click that leads to another row runs CommitRow,
 * RepaintRow and ActivateRow in that order and stops when the commit is refused. Changes made to
 * cells here reach the screen through m_vindue.
 */
#include "payentry/CArkModel.h"
#include "platform/MessageHook.h"

#include "data/CBeloebFormat.h"

#include <algorithm>

namespace
{

// Shared horizontal width, 0 when the fields lie apart: spans 10-50 and 40-90 share 10.
int Overlap(const CArkFelt& a, const CArkFelt& b)
{
    return std::max(0, std::min(a.Right(), b.Right()) - std::max(a.left, b.left));
}

// Horizontal gap, 0 when the fields touch or overlap: spans 10-50 and 70-90 are 20 apart.
int Distance(const CArkFelt& a, const CArkFelt& b)
{
    return std::max({0, b.left - a.Right(), a.left - b.Right()});
}

} // namespace

// The row check matters because the live grid is addressed by line and column alone: a field of
// another row would otherwise be given the current row's cell at the same place.
CArkGitterFelt* CArkModel::CellOf(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_felter.size())
        || m_felter[field].row != m_current)
        return nullptr;
    return m_gitter.GetCell(m_felter[field].line, m_felter[field].column);
}

int CArkModel::FieldOf(const CArkGitterFelt& cell) const
{
    if (cell.row < 0)
        return -1;
    for (std::size_t i = 0; i < m_felter.size(); ++i)
    {
        const CArkFelt& f = m_felter[i];
        if (f.row == cell.row && f.line == cell.line && f.column == cell.column)
            return static_cast<int>(i);
    }
    return -1;
}

CArkGitterFelt* CArkModel::FindLiveCell(int line, int code) const
{
    if (line < 0 || line >= m_gitter.GetRowCount())
        return nullptr;
    for (CArkGitterFelt* cell : m_gitter.Row(line).cells)
        if (cell->GetFieldCode() == code)
            return cell;
    return nullptr;
}

bool CArkModel::IsEnterable(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return false;
    const CArkFelt& f = m_felter[field];
    if (f.row == m_current)
        if (const CArkGitterFelt* cell = CellOf(field); cell && cell->hasWindow)
            return cell->windowEnabled
                   && (cell->kind != arkfelt::kButton || cell->windowShown);
    if (!IsLocked(f.row))
        return !f.readOnly;
    return f.line == 0 && f.column == 0 && f.kind == arkfelt::kButton;
}

// Prefers the first enterable edit field; without one, the last enterable field of another kind is
// taken, so a line with an enabled check box followed by a button gives the button. A negative
// line searches the whole row.
int CArkModel::FindFirstFieldOfLine(int line) const
{
    if (m_current < 0 || m_current >= GetRowCount())
        return -1;
    int last = -1;
    for (std::size_t i = 0; i < m_felter.size(); ++i)
    {
        const CArkFelt& f = m_felter[i];
        if (f.row != m_current || (line >= 0 && f.line != line) || !IsEnterable(int(i)))
            continue;
        if (f.kind == arkfelt::kEdit)
            return static_cast<int>(i);
        last = static_cast<int>(i);
    }
    return last;
}

int CArkModel::FindFirstField() const
{
    return FindFirstFieldOfLine(-1);
}

// Follows the order of m_felter and runs on into later rows; at the end it gives -1 and does not
// wrap round.
int CArkModel::FindNextField(int field) const
{
    for (int i = field + 1; i < static_cast<int>(m_felter.size()); ++i)
        if (IsEnterable(i))
            return i;
    return -1;
}

int CArkModel::FindPrevField(int field) const
{
    for (int i = field - 1; i >= 0; --i)
        if (IsEnterable(i))
            return i;
    return -1;
}

int CArkModel::FindFieldBelow(int field) const
{
    return FindFieldOnOtherLine(field, 1);
}

int CArkModel::FindFieldAbove(int field) const
{
    return FindFieldOnOtherLine(field, -1);
}

// Relies on the fields of a line standing next to each other in m_felter. Lines without an
// enterable field are passed over.
int CArkModel::FindFieldOnOtherLine(int field, int step) const
{
    const int count = static_cast<int>(m_felter.size());
    if (field < 0 || field >= count)
        return -1;
    const CArkFelt& from = m_felter[field];
    // The first enterable field on another line fixes the line; its fields then compete
    // by horizontal overlap, or by distance while none overlaps. Ties keep the first.
    int best = -1;
    for (int i = field + step; i >= 0 && i < count; i += step)
    {
        const CArkFelt& f = m_felter[i];
        // Once a line has been fixed, the first field beyond it ends the search.
        if (best >= 0 && (f.row != m_felter[best].row || f.line != m_felter[best].line))
            break;
        if (!IsEnterable(i) || (best < 0 && f.row == from.row && f.line == from.line))
            continue;
        if (best < 0)
        {
            best = i;
            continue;
        }
        const CArkFelt& b = m_felter[best];
        const int o = Overlap(from, f);
        const int ob = Overlap(from, b);
        // From a field at 100-150, a candidate at 90-110 overlaps by 10 and one at 120-160 by 30,
        // so the second wins. Going up, the line is walked from its end, so a tie keeps the field
        // that stands later in m_felter.
        if (o > ob || (o == 0 && ob == 0 && Distance(from, f) < Distance(from, b)))
            best = i;
    }
    return best;
}

// Does nothing for -1 or a field outside the current row, so callers may pass a failed search
// straight in.
void CArkModel::FocusField(int field)
{
    if (CArkGitterFelt* cell = CellOf(field))
        FocusCell(*cell);
}

void CArkModel::FocusCell(CArkGitterFelt& cell)
{
    // Noted by the model itself, so the focus is known even when the window's FocusCell does
    // nothing.
    m_focusId = cell.GetId();
    m_vindue->FocusCell(cell);
}

void IArkVindue::RefuseCell(CArkGitterFelt& cell, const std::string& message)
{
    platform::ui::Message(message, platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
    FocusCell(cell);
}

void CArkModel::Refuse(CArkGitterFelt& cell, const std::string& message)
{
    // The focus goes back to the cell: the text is typed there again.
    m_focusId = cell.GetId();
    m_vindue->RefuseCell(cell, message);
}

std::optional<std::string> CArkModel::Afvisning(const CArkGitterFelt& cell) const
{
    // A cell the user cannot type in shows what is stored, whatever that is.
    if (cell.row < 0 || cell.kind != arkfelt::kEdit || !cell.windowEnabled)
        return std::nullopt;
    return arkfelt::Afvisning(cell.GetFieldCode(), cell.windowText);
}

// Walks m_felter rather than the grid, so "first" means first in layout order.
CArkGitterFelt* CArkModel::AfvistCelle() const
{
    for (const CArkFelt& f : m_felter)
        if (f.row == m_current)
            if (CArkGitterFelt* cell = m_gitter.GetCell(f.line, f.column); cell && Afvisning(*cell))
                return cell;
    return nullptr;
}

void CArkModel::OnFocusLost(int cellId)
{
    CArkGitterFelt* cell = m_gitter.FindCell(cellId);
    if (!cell || cell->row < 0 || cell->kind != arkfelt::kEdit)
        return;
    // A number cell reads its text as the pay view's field for the value does: a text that
    // field refuses stays as typed, with the field's message, and nothing of it is stored.
    if (const auto afvisning = Afvisning(*cell))
    {
        Refuse(*cell, *afvisning);
        return;
    }
    // Comes after the refusal check, so that a refused text is left exactly as typed.
    cell->windowText = cell->NormaliseText(cell->windowText);
    const int code = cell->GetFieldCode();
    if (code == arkfelt::kLinjeAntal || code == arkfelt::kLinjeSats)
    {
        // The cells of a line are found by id: sats is antal + 1 and the total antal + 3. With
        // antal at 40, leaving either 40 or 41 gives antalId 40 and the total at 43. The numbering
        // of the line's cells must keep these distances.
        const int antalId = code == arkfelt::kLinjeAntal ? cellId : cellId - 1;
        CArkGitterFelt* antal = m_gitter.FindCell(antalId);
        CArkGitterFelt* sats = m_gitter.FindCell(antalId + 1);
        CArkGitterFelt* total = m_gitter.FindCell(antalId + 3);
        if (antal && sats && total)
        {
            const auto a = arkfelt::Tal(arkfelt::kLinjeAntal, antal->windowText);
            const auto b = arkfelt::Tal(arkfelt::kLinjeSats, sats->windowText);
            // The total is replaced only when both texts give a number, e.g. 7.5 x 120 = 900;
            // otherwise it keeps its text.
            if (a && b)
                total->windowText = CBeloebFormat().Format(RoundBeloeb(*a * *b));
        }
    }
    if (code == arkfelt::kLinjeAntal || code == arkfelt::kTimer)
        UpdateAtpTimer();
    m_vindue->SyncCells();
}

void CArkModel::OnNavigate(int cellId, int code)
{
    CArkGitterFelt* cell = m_gitter.FindCell(cellId);
    if (!cell)
        return;
    const int field = FieldOf(*cell);
    if (field < 0)
        return;
    int target = -1;
    switch (code)
    {
    case 2: target = FindFieldAbove(field); break;
    case 3: target = FindFieldBelow(field); break;
    case 4: target = FindPrevField(field); break;
    case 5: target = FindNextField(field); break;
    default: return;
    }
    // At the edge of the sheet the key is ignored, and the current row is not committed.
    if (target < 0)
        return;
    if (m_felter[target].row != m_current)
    {
        // A row that could not be stored keeps the focus, so nothing typed is lost.
        if (!CommitRow())
            return;
        RepaintRow();
        ActivateRow(m_felter[target].row);
    }
    // If the activation left no row current, CellOf finds no cell and the focus is not moved.
    FocusField(target);
}

void CArkModel::OnCellCommand(int cellId)
{
    CArkGitterFelt* cell = m_gitter.FindCell(cellId);
    if (!cell || cell->row < 0)
        return;
    const int field = FieldOf(*cell);
    switch (const int code = cell->GetFieldCode())
    {
    case arkfelt::kLaasOp: UnlockRow(field); break;
    case arkfelt::kSlet: DeleteLine(field); break;
    // The menu opens just inside the button's lower left corner: left 200 and bottom 80 give the
    // point 210, 75.
    case arkfelt::kNytTillaeg: ShowNewLineMenu(field, cell->left + 10, cell->Bottom() - 5); break;
    case arkfelt::kHentArkiv: FetchArchivedLine(field); break;
    case arkfelt::kKunBeloeb: OnKunBeloeb(*cell); break;
    case arkfelt::kLinjeAtp:
        UpdateAtpTimer();
        m_vindue->SyncCells();
        break;
    default:
        if (code >= arkfelt::kEgenFoerst && code <= arkfelt::kEgenSidst)
            OnEgenProcent(*cell);
        break;
    }
}

bool CArkModel::ClickField(int field)
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return false;
    // A copy, since committing and activating rows may change m_felter and a reference into it
    // could then dangle.
    const CArkFelt f = m_felter[field];
    if (f.row == m_current)
        return false;
    if (IsLocked(f.row) && !(f.line == 0 && f.column == 0 && f.kind == arkfelt::kButton))
        return false;
    if (f.kind == arkfelt::kButton)
        return true; // pressed and released by the window (PressButton)
    if (!CommitRow())
        return false;
    RepaintRow();
    ActivateRow(f.row);
    CArkGitterFelt* cell = CellOf(field);
    // Still true without a live cell: the old row has been committed and left.
    if (!cell)
        return true;
    if (cell->readOnly || !cell->windowEnabled)
    {
        // The clicked field cannot be edited, so the focus goes to the first field of its line, or
        // failing that of the row.
        int first = FindFirstFieldOfLine(f.line);
        if (first < 0)
            first = FindFirstField();
        FocusField(first);
        cell = CellOf(first);
    }
    else
        FocusCell(*cell);
    // The live check box did not exist when the click came, so its toggle is made here. The state
    // is set before OnCellCommand, which expects it that way.
    if (cell && cell->kind == arkfelt::kCheck && cell->windowEnabled)
    {
        cell->windowChecked = !cell->windowChecked;
        OnCellCommand(cell->GetId());
        m_vindue->SyncCells();
    }
    return true;
}

// Goes by the painted caption, not a field code, so the layout must use the very texts KnapTekst
// gives; other captions do nothing.
void CArkModel::PressButton(int field, int x, int y)
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return;
    const std::string caption = m_felter[field].text;
    if (caption == arkfelt::KnapTekst(arkfelt::kLaasOp))
        UnlockRow(field);
    else if (caption == arkfelt::KnapTekst(arkfelt::kSlet))
        DeleteLine(field);
    else if (caption == arkfelt::KnapTekst(arkfelt::kNytTillaeg))
        ShowNewLineMenu(field, x, y);
    else if (caption == arkfelt::KnapTekst(arkfelt::kHentArkiv))
        FetchArchivedLine(field);
}

void CArkModel::ShowNewLineMenu(int field, int x, int y)
{
    // A row that cannot be stored as shown (a refused text) offers no new line.
    if (!CommitRow())
        return;
    // Kept because the choice comes back through AddNewLine, which is given the kind but not the
    // field.
    m_menuField = field;
    m_vindue->ShowNewLineMenu(x, y);
}
