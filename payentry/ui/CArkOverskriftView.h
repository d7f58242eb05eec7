#pragma once

#include <string>
#include <wx/panel.h>

class CArkView;

/// The heading pane of the pay-entry sheet: two-line column captions that follow the
/// sheet's horizontal scroll, "Vælg data", and the payslip of the current row shown or
/// printed.
class CArkOverskriftView : public wxPanel
{
public:
    enum
    {
        ID_VAELG_DATA = 1,
        ID_VIS = 2,
        ID_UDSKRIV = 3
    };

    CArkOverskriftView(wxWindow* parent, CArkView& sheet);

    /// The sheet's horizontal scroll position in pixels; repaints when it changed.
    void SetScrollX(int x);
    int GetScrollX() const { return m_scrollX; }
    /// "Vælg data": commit and question, dialog 160, settings, and a reload in any case.
    void ChooseColumns();
    /// Shows (preview) or prints the payslip of the sheet's current row.
    void ShowPayslip(bool print);

private:
    void OnPaint(wxPaintEvent& event);

    CArkView& m_sheet;
    int m_scrollX = 0;
};
