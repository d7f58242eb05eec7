#pragma once

#include "payentry/ArkFelter.h"

#include <memory>
#include <string>
#include <vector>

class CMedarbejderData;
class CTillaegFradragData;

/// One laid-out field of the pay-entry sheet, from which every row is painted. Positions
/// are sheet pixels before scrolling.
class CArkFelt
{
public:
    virtual ~CArkFelt() = default;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    /// The last shown text; a check box holds "1" ticked or "0".
    std::string text;
    /// Display row (-1: a live cell not used by the current row); line 0 the employee
    /// line, 1 to n the addition/deduction lines, n + 1 the buttons line; column within it.
    int row = -1;
    int line = 0;
    int column = 0;
    bool leftAligned = false;
    int kind = arkfelt::kEdit;
    bool readOnly = false;
    /// kode 1-4 of the line the field belongs to; -1 for employee and button fields.
    int kode = -1;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Contains(int x, int y) const
    {
        return x >= left && x <= left + width && y >= top && y <= top + height;
    }
};

/// A live cell of the current row: the state of the real child window laid over one
/// field (text, tick, enabled, shown). The window class mirrors this state; the sheet's
/// rules read and write only the state, so they run without a display.
class CArkGitterFelt : public CArkFelt
{
public:
    void Init(int id, int code, int kindOfCell);
    /// Stores the code and its read-only default (codes 0-2 and 4-12).
    void SetFieldCode(int code);

    int GetId() const { return m_id; }
    int GetFieldCode() const { return m_code; }

    /// Sets text and read-only from the record (codes 0-30, 80-83) or the line (31-42).
    /// With update the window gets the text (a box its tick) and is enabled when it is
    /// neither read-only nor locked; "Lås op" is always enabled.
    void ShowValue(const CMedarbejderData* record, const CTillaegFradragData* tfLine,
                   bool update, bool locked);
    /// Writes the window's text or tick into the record or the line by code.
    void StoreValue(CMedarbejderData* record, CTillaegFradragData* tfLine) const;

    /// Places the window over the field (a check box wider than 20 gets a centred 13 x 13
    /// window) and shows it.
    void MoveWindows(int x, int y, int w, int h);
    /// Shows the window; a read-only check box stays hidden.
    void ShowWindows();
    void HideWindows() { windowShown = false; }

    /// The text an edit field shows after it loses the focus.
    std::string NormaliseText(const std::string& s) const
    {
        return arkfelt::NormaliserTekst(m_code, s);
    }

    // The window's state.
    bool hasWindow = false;
    std::string windowText;
    bool windowChecked = false;
    bool windowEnabled = true;
    bool windowShown = false;
    int winX = 0;
    int winY = 0;
    int winW = 0;
    int winH = 0;

private:
    int m_id = 0;
    int m_code = 0;
};

/// One row of the live grid: its cells in column order.
struct CArkGitterRaekke
{
    int number = 0;
    std::vector<CArkGitterFelt*> cells;
};

/// The grid of live cells: row 0 the employee cells (with the "Lås op" cell in front
/// while the current row is locked), then one row per line and the buttons row.
class CArkGitter
{
public:
    CArkGitter() = default;
    CArkGitter(const CArkGitter&) = delete;
    CArkGitter& operator=(const CArkGitter&) = delete;

    void Clear();
    void AddRow();
    /// Appends a cell to the last row; nothing when there is no row.
    CArkGitterFelt* AddCell(int id, int code, int kind);
    CArkGitterFelt* GetCell(int row, int column) const;
    CArkGitterFelt* FindCell(int id) const;
    void SwapRows(int i, int j);
    /// Puts the "Lås op" cell in front of row 0 when it is not there.
    void InsertUnlockCell();
    /// Takes the "Lås op" cell out of row 0 and hides it.
    void RemoveUnlockCell();
    CArkGitterFelt* GetUnlockCell() const { return m_unlock; }

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CArkGitterRaekke& Row(int i) { return m_rows.at(i); }
    const CArkGitterRaekke& Row(int i) const { return m_rows.at(i); }
    /// Every cell, in or out of a row.
    const std::vector<std::unique_ptr<CArkGitterFelt>>& AllCells() const { return m_cells; }

private:
    std::vector<std::unique_ptr<CArkGitterFelt>> m_cells;
    std::vector<CArkGitterRaekke> m_rows;
    CArkGitterFelt* m_unlock = nullptr;
};
