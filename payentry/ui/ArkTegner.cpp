/*
 * Paints the sheet's fields by hand with one-pixel lines: PaintArkFelt chooses by the field's kind
 * between a check box, a button and a framed text. The 3-D look comes from drawing a light
 * rectangle first and then covering two of its sides with darker lines. The lines leave out their
 * last point, so the end coordinates often lie one pixel past the last one painted. The button and
 * check box painters put pen, brush and text colour back through CDcState, while PaintArkFelt does
 * so itself.
 */
#include "payentry/ui/ArkTegner.h"

#include "data/ui/WxText.h"
#include "payentry/CArkGitter.h"

#include <wx/dc.h>

const wxColour CArkKnapTegner::kFace(212, 208, 199);
const wxColour CArkKnapTegner::kGrey(128, 128, 128);
const wxColour CArkKnapTegner::kDarkGrey(64, 64, 64);

namespace
{

// Restores the device context's pen, brush and text colour when drawing ends.
class CDcState
{
public:
    explicit CDcState(wxDC& dc)
        : m_dc(dc), m_pen(dc.GetPen()), m_brush(dc.GetBrush()), m_text(dc.GetTextForeground())
    {
    }
    ~CDcState()
    {
        m_dc.SetPen(m_pen);
        m_dc.SetBrush(m_brush);
        m_dc.SetTextForeground(m_text);
    }

private:
    wxDC& m_dc;
    wxPen m_pen;
    wxBrush m_brush;
    wxColour m_text;
};

// A polyline through the points, the last point left out as a Windows LineTo does.
void Polyline(wxDC& dc, std::initializer_list<wxPoint> points)
{
    const wxPoint* prev = nullptr;
    for (const wxPoint& p : points)
    {
        if (prev)
            dc.DrawLine(*prev, p);
        prev = &p;
    }
}

} // namespace

void CArkKnapTegner::DrawButton(wxDC& dc, bool pressed, const wxString& text, int x, int y,
                                int width, int height, bool grey)
{
    CDcState state(dc);
    dc.SetPen(m_whitePen);
    dc.SetBrush(m_faceBrush);
    // One larger each way, because the edges lie at x + width and y + height: at x 10 and width 60
    // it covers columns 10 to 70. Its white outline stays visible on the sides not drawn over
    // below, top and left when raised, bottom and right when pressed.
    dc.DrawRectangle(x, y, width + 1, height + 1);
    if (pressed)
    {
        dc.SetPen(m_darkPen);
        Polyline(dc, {{x, y + height - 1}, {x, y}, {x + width, y}});
        dc.SetPen(m_greyPen);
        Polyline(dc, {{x + 1, y + height - 2}, {x + 1, y + 1}, {x + width - 1, y + 1}});
    }
    else
    {
        dc.SetPen(m_darkPen);
        // Ends at y - 1 so that the pixel at y is still painted.
        Polyline(dc, {{x, y + height}, {x + width, y + height}, {x + width, y - 1}});
        dc.SetPen(m_greyPen);
        Polyline(dc, {{x + 1, y + height - 1}, {x + width - 1, y + height - 1},
                      {x + width - 1, y}});
    }
    const wxSize size = dc.GetTextExtent(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(grey ? kGrey : *wxBLACK);
    dc.DrawText(text, x + (width - size.x) / 2, y + (height - size.y) / 2);
}

void CArkAfkrydsTegner::DrawCheckBox(wxDC& dc, bool ticked, int left, int top, bool grey)
{
    CDcState state(dc);
    dc.SetPen(grey ? m_facePen : m_whitePen);
    dc.SetBrush(grey ? m_faceBrush : m_whiteBrush);
    dc.DrawRectangle(left, top, 12, 12);
    dc.SetPen(m_greyPen);
    Polyline(dc, {{left, top + 11}, {left, top}, {left + 12, top}});
    dc.SetPen(m_facePen);
    Polyline(dc, {{left + 1, top + 11}, {left + 11, top + 11}, {left + 11, top}});
    dc.SetPen(m_darkPen);
    Polyline(dc, {{left + 1, top + 10}, {left + 1, top + 1}, {left + 11, top + 1}});
    if (!ticked)
        return;
    dc.SetPen(grey ? m_darkPen : m_blackPen);
    // Three copies of the same stroke, each one pixel lower, make a tick three pixels thick that
    // stays inside the inner dark edge.
    for (int i = 0; i < 3; ++i)
        Polyline(dc, {{left + 3, top + 5 + i}, {left + 5, top + 7 + i}, {left + 10, top + 2 + i}});
}

void PaintArkFelt(wxDC& dc, const CArkFelt& f, CArkKnapTegner& knap, CArkAfkrydsTegner& afkryds,
                  bool grey)
{
    const int x = f.left;
    const int y = f.top;
    const int w = f.width;
    const int h = f.height;
    switch (f.kind)
    {
    case arkfelt::kCheck:
        // A read-only check field paints nothing at all.
        if (!f.readOnly)
            afkryds.DrawCheckBox(dc, f.text == "1", x + (w - 15) / 2, y + (h - 15) / 2, grey);
        return;
    case arkfelt::kButton:
        knap.DrawButton(dc, false, U(f.text), x, y, w, h, grey);
        return;
    default: break;
    }
    // Drawn with the caller's pen. The path returns to its start, so the point each line leaves
    // out is painted by the next one.
    Polyline(dc, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
    const wxColour before = dc.GetTextForeground();
    // In a grey row the read-only look is dropped and the text keeps the caller's colour.
    if (f.readOnly && !grey)
    {
        const wxPen pen = dc.GetPen();
        const wxBrush brush = dc.GetBrush();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(CArkKnapTegner::kFace));
        // Starts one pixel in and is one smaller, so the fill stops short of the frame.
        dc.DrawRectangle(x + 1, y + 1, w - 1, h - 1);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        dc.SetTextForeground(CArkKnapTegner::kGrey);
    }
    const wxString text = U(f.text);
    const wxSize size = dc.GetTextExtent(text);
    // Keeps long text off the frame; the limit at 0 prevents a negative size in very small fields.
    wxDCClipper clip(dc, wxRect(x + 1, y + 1, std::max(0, w - 2), std::max(0, h - 2)));
    const int ty = y + (h - size.y) / 2;
    // Right-aligned text wider than the field loses its beginning: width 40 and text 60 start it
    // at x - 22.
    dc.DrawText(text, f.leftAligned ? x + 2 : x + w - size.x - 2, ty);
    dc.SetTextForeground(before);
}
