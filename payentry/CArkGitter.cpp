/*
 * Keeps the pay-entry sheet's cells in rows, along with the state their windows should have.
 * Values go from record or line through ShowValue into the cell, and StoreValue writes the window
 * state back; arkfelt decides by field code what is shown, locked and stored. The grid owns the
 * cells in m_cells, while the rows and m_unlock only point at them.
 */
#include "payentry/CArkGitter.h"

#include <algorithm>

void CArkGitterFelt::Init(int id, int code, int kindOfCell)
{
    m_id = id;
    kind = kindOfCell;
    SetFieldCode(code);
    width = arkfelt::Bredde(code, kindOfCell);
    leftAligned = arkfelt::VenstreStillet(code);
    text = kind == arkfelt::kButton ? arkfelt::KnapTekst(code) : std::string();
}

void CArkGitterFelt::SetFieldCode(int code)
{
    m_code = code;
    readOnly = arkfelt::ErLaastKode(code);
}

void CArkGitterFelt::ShowValue(const CMedarbejderData* record, const CTillaegFradragData* tfLine,
                               bool update, bool locked)
{
    // VisTekst changes this only for codes where the data decide, so it must start as the code's
    // own default.
    bool ro = arkfelt::ErLaastKode(m_code);
    text = arkfelt::VisTekst(m_code, record, tfLine, ro);
    readOnly = ro;
    // Without update the window members stay as they are, so an edit not yet stored is not
    // overwritten.
    if (!update)
        return;
    switch (kind)
    {
    case arkfelt::kEdit:
        windowText = text;
        windowEnabled = !readOnly && !locked;
        break;
    case arkfelt::kCheck:
        windowChecked = text == "1";
        windowEnabled = !readOnly && !locked;
        break;
    default:
        windowText = text;
        // The unlock button stays enabled on a locked sheet, or there would be no way to unlock
        // it.
        windowEnabled = m_code == arkfelt::kLaasOp || (!readOnly && !locked);
        break;
    }
}

void CArkGitterFelt::StoreValue(CMedarbejderData* record, CTillaegFradragData* tfLine) const
{
    arkfelt::GemVaerdi(m_code, windowText, windowChecked, record, tfLine);
}

void CArkGitterFelt::MoveWindows(int x, int y, int w, int h)
{
    // The box is centred: in a cell 50 wide and 20 high at 0,0 it lands at 17,2 and measures 13 by
    // 13.
    if (kind == arkfelt::kCheck && w > 20)
    {
        winX = x + (w - 15) / 2;
        winY = y + (h - 15) / 2;
        winW = winH = 13;
    }
    else
    {
        winX = x;
        winY = y;
        winW = w;
        winH = h;
    }
    hasWindow = true;
    ShowWindows();
}

void CArkGitterFelt::ShowWindows()
{
    // A read-only check box is hidden; other kinds stay visible.
    windowShown = kind != arkfelt::kCheck || !readOnly;
}

void CArkGitter::Clear()
{
    // Rows and m_unlock point into m_cells, so all three are reset together.
    m_rows.clear();
    m_cells.clear();
    m_unlock = nullptr;
}

void CArkGitter::AddRow()
{
    CArkGitterRaekke row;
    row.number = static_cast<int>(m_rows.size());
    m_rows.push_back(std::move(row));
}

CArkGitterFelt* CArkGitter::AddCell(int id, int code, int kind)
{
    if (m_rows.empty())
        return nullptr;
    auto cell = std::make_unique<CArkGitterFelt>();
    cell->Init(id, code, kind);
    CArkGitterRaekke& row = m_rows.back();
    cell->line = row.number;
    cell->column = static_cast<int>(row.cells.size());
    row.cells.push_back(cell.get());
    if (code == arkfelt::kLaasOp)
        m_unlock = cell.get();
    m_cells.push_back(std::move(cell));
    return m_cells.back().get();
}

CArkGitterFelt* CArkGitter::GetCell(int row, int column) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    const auto& cells = m_rows[row].cells;
    return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : nullptr;
}

CArkGitterFelt* CArkGitter::FindCell(int id) const
{
    for (const auto& row : m_rows)
        for (CArkGitterFelt* cell : row.cells)
            if (cell->GetId() == id)
                return cell;
    return nullptr;
}

void CArkGitter::SwapRows(int i, int j)
{
    // Only the cell lists change places. Row numbers and each cell's line and column keep their
    // old values, and an index out of range throws.
    std::swap(m_rows.at(i).cells, m_rows.at(j).cells);
}

void CArkGitter::InsertUnlockCell()
{
    if (!m_unlock || m_rows.empty() || m_rows[0].cells.empty()
        || m_rows[0].cells.front()->GetFieldCode() == arkfelt::kLaasOp)
        return;
    // The other cells move one place right, but their stored column is not updated.
    m_rows[0].cells.insert(m_rows[0].cells.begin(), m_unlock);
}

void CArkGitter::RemoveUnlockCell()
{
    if (m_rows.empty() || m_rows[0].cells.empty()
        || m_rows[0].cells.front()->GetFieldCode() != arkfelt::kLaasOp)
        return;
    m_rows[0].cells.front()->HideWindows();
    // The cell only leaves the row. m_cells still owns it, so InsertUnlockCell can put it back;
    // until then FindCell does not find it.
    m_rows[0].cells.erase(m_rows[0].cells.begin());
}
