#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/pen.h>

class CArkFelt;
class wxDC;
class wxString;

/// Draws the sheet's painted 3-D push buttons in the face colours.
class CArkKnapTegner
{
public:
    virtual ~CArkKnapTegner() = default;
    void DrawButton(wxDC& dc, bool pressed, const wxString& text, int x, int y, int width,
                    int height, bool grey);

    static const wxColour kFace;
    static const wxColour kGrey;
    static const wxColour kDarkGrey;

protected:
    const wxBrush m_faceBrush{kFace};
    const wxPen m_whitePen{*wxWHITE, 1};
    const wxPen m_greyPen{kGrey, 1};
    const wxPen m_darkPen{kDarkGrey, 1};
};

/// Draws the painted 12 x 12 check boxes of the rows that are not current.
class CArkAfkrydsTegner : public CArkKnapTegner
{
public:
    void DrawCheckBox(wxDC& dc, bool ticked, int left, int top, bool grey);

private:
    const wxBrush m_whiteBrush{*wxWHITE};
    const wxPen m_facePen{kFace, 1};
    const wxPen m_blackPen{*wxBLACK, 1};
};

/// Paints one laid-out field: a check box (unless read-only), an edit field's frame and
/// text (read-only ones on the face colour in grey), or a push button.
void PaintArkFelt(wxDC& dc, const CArkFelt& felt, CArkKnapTegner& knap,
                  CArkAfkrydsTegner& afkryds, bool grey);
