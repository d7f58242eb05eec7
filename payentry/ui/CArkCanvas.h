#pragma once

#include "data/ui/CommandIds.h"

#include "payentry/CArkModel.h"
#include "payentry/ui/ArkTegner.h"

#include <functional>
#include <map>
#include <wx/scrolwin.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

/// The pay-entry sheet's grid: paints every laid-out field itself and lays real child
/// windows (text fields, check boxes, buttons) over the current row only, reusing them
/// from row to row. Scrolls in steps of 15 pixels.
class CArkCanvas : public wxScrolledCanvas, public IArkVindue
{
public:
    static constexpr int kStep = 15;
    /// Commands of popup menu 130: "Tillæg før skat" to "Fradrag efter skat" (command
    /// 32816 on, as wx ids below 0x7fff).
    static constexpr int ID_TILLAEG_FOER = 32816 - kCommandIdOffset;

    CArkCanvas(wxWindow* parent, CArkModel& model);
    ~CArkCanvas() override;

    /// Told the horizontal scroll position (pixels) after every paint, size and scroll.
    void SetScrollListener(std::function<void(int)> listener)
    {
        m_scrollListener = std::move(listener);
    }
    /// The archive dialog; until it exists the sheet says it is not available.
    void SetArchiveChooser(std::function<int(const std::string&, const std::string&)> f)
    {
        m_archive = std::move(f);
    }

    // IArkVindue
    void FocusCell(CArkGitterFelt& cell) override;
    void RefuseCell(CArkGitterFelt& cell, const std::string& message) override;
    void SyncCells() override;
    void Invalidate(int left, int top, int right, int bottom) override;
    void LayoutChanged() override;
    void ShowNewLineMenu(int x, int y) override;
    int ChooseArchivedLine(const std::string& seNr, const std::string& cprNr) override;

    /// The window of a live cell, or null while it has none.
    wxWindow* WindowOf(int cellId) const;
    /// The laid-out field under a sheet point (the last one that holds it), or -1.
    int HitTest(int x, int y) const;
    int GetPressedButton() const { return m_pressed; }
    /// Paints the fields that meet the sheet rectangle (the whole sheet with none).
    void PaintFields(wxDC& dc, const wxRect& area);

    // Mouse steps, for the window's handlers and tests.
    /// True when a field of another row took the press (clicked, or a button pressed).
    bool MouseDown(const wxPoint& sheetPoint);
    void MouseMove(const wxPoint& sheetPoint);
    void MouseUp(const wxPoint& sheetPoint);
    /// Every scroll moves the windows and tells the heading pane.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    /// Wheel delta; one step per 120, smaller ones add up.
    void Wheel(int delta);
    /// A navigation key of the focused cell (Tab, Enter, arrows, Space); true when used.
    bool HandleKey(int keyCode, bool shift);

private:
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChildFocus(wxFocusEvent& event);
    void OnChildKillFocus(wxFocusEvent& event);
    wxWindow* MakeWindow(const CArkGitterFelt& cell);
    int CellIdOf(const wxWindow* window) const;
    void TellScroll();
    void RefreshSheetRect(const wxRect& rect);
    void RefreshFocusMarks(int cellId);
    /// The focused check box's window in sheet pixels; empty when none has the focus.
    wxRect FocusBoxRect() const;
    void PaintPressed(bool pressed);

    CArkModel& m_model;
    CArkKnapTegner m_knap;
    CArkAfkrydsTegner m_afkryds;
    std::map<int, wxWindow*> m_windows;
    std::function<void(int)> m_scrollListener;
    std::function<int(const std::string&, const std::string&)> m_archive;
    int m_pressed = -1;
    int m_focusBox = -1;
    int m_wheel = 0;
    int m_lastScrollX = -1;
    bool m_syncing = false;
    /// A refusal is waiting to be told or being told: the cell losing the focus to the
    /// message box, or a commit on the way, must not tell it again.
    bool m_afviser = false;
};
