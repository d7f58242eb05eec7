/*
 * Draws report output on a wxDC that the caller owns, turning UTF-8 text and four-byte pixels into
 * wxWidgets objects. CreateFonts builds three fonts and selects the normal one; SelectFont then
 * switches between them, and text is measured and drawn in whichever font the context holds at
 * that moment. ReleaseFonts, which the destructor also runs, puts the earlier font back, so the
 * context must outlive the device.
 */
#include "print/ui/CWxUdskriftDevice.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/pen.h>

namespace
{

wxString Wx(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

CWxUdskriftDevice::CWxUdskriftDevice(wxDC& dc, wxSize pageDots, wxSize pageMm, int dotsPerInch)
    : m_dc(dc), m_pageDots(pageDots), m_pageMm(pageMm), m_dotsPerInch(std::max(dotsPerInch, 1))
{
    // A zero size would divide by zero in the writer's dots-per-millimetre.
    m_pageMm.x = std::max(m_pageMm.x, 1);
    m_pageMm.y = std::max(m_pageMm.y, 1);
}

CWxUdskriftDevice::~CWxUdskriftDevice()
{
    ReleaseFonts();
}

// At 600 dots per inch, 10 points give 10 * 600 / 72 = 83 dots, the fraction being dropped.
wxFont CWxUdskriftDevice::MakeFont(const std::string& face, int points) const
{
    // Sized in dots, so that the font keeps its size in points on any printer and scales
    // with the preview.
    const int dots = std::max(1, points * m_dotsPerInch / 72);
    wxFont font(wxFontInfo(wxSize(0, dots)).FaceName(Wx(face)));
    if (!font.IsOk())
        font = wxFont(wxFontInfo(wxSize(0, dots)).Family(wxFONTFAMILY_SWISS));
    return font;
}

void CWxUdskriftDevice::CreateFonts(const std::string& face, int points)
{
    m_normal = MakeFont(face, points);
    m_large = MakeFont(face, points + 2);
    m_bold = m_normal.Bold();
    // Saved only on the first call: on a repeat without a release, the context already holds one
    // of this device's own fonts.
    if (!m_fontsCreated)
        m_previous = m_dc.GetFont();
    m_fontsCreated = true;
    m_dc.SetFont(m_normal);
}

void CWxUdskriftDevice::SelectFont(UdskriftFont font)
{
    if (!m_fontsCreated)
        return;
    switch (font)
    {
    case UdskriftFont::Normal:
        m_dc.SetFont(m_normal);
        break;
    case UdskriftFont::Large:
        m_dc.SetFont(m_large);
        break;
    case UdskriftFont::Bold:
        m_dc.SetFont(m_bold);
        break;
    }
}

void CWxUdskriftDevice::ReleaseFonts()
{
    if (!m_fontsCreated)
        return;
    if (m_previous.IsOk())
        m_dc.SetFont(m_previous);
    m_normal = m_large = m_bold = wxFont();
    // With the flag cleared a second release does nothing, so the destructor may follow an
    // explicit call.
    m_fontsCreated = false;
}

int CWxUdskriftDevice::TextHeight() const
{
    return m_dc.GetCharHeight();
}

int CWxUdskriftDevice::TextWidth(std::string_view text) const
{
    return text.empty() ? 0 : m_dc.GetTextExtent(Wx(text)).x;
}

void CWxUdskriftDevice::DrawText(int x, int y, std::string_view text)
{
    m_dc.DrawText(Wx(text), x, y);
}

void CWxUdskriftDevice::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc.SetPen(*wxBLACK_PEN);
    m_dc.DrawLine(x1, y1, x2, y2);
}

void CWxUdskriftDevice::DrawImage(int x, int y, int width, int height,
                                  const platform::image::CImage& image)
{
    if (!image.IsValid() || width <= 0 || height <= 0)
        return;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    wxImage picture(w, h, false);
    picture.InitAlpha();
    const auto& pixels = image.GetPixels();
    for (int py = 0; py < h; ++py)
    {
        for (int px = 0; px < w; ++px)
        {
            // Rows follow each other without gaps, four bytes a pixel: with w = 10, pixel (3, 2)
            // starts at (2 * 10 + 3) * 4 = 92.
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * w + px) * 4];
            picture.SetRGB(px, py, p[0], p[1], p[2]);
            picture.SetAlpha(px, py, p[3]);
        }
    }
    if (w != width || h != height)
        picture.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    m_dc.DrawBitmap(wxBitmap(picture), x, y, true);
}
