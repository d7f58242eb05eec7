/*
 * Measures text by arithmetic on the point size and the selected font, and appends each draw call
 * to one list together with the font selected at that moment. SelectFont must therefore come
 * before the measuring or drawing it is to affect.
 */
#include "print/CRecordingDevice.h"

#include "platform/Text.h"

CRecordingDevice::CRecordingDevice(int horzRes, int vertRes, int horzSize, int vertSize)
    : m_horzRes(horzRes), m_vertRes(vertRes), m_horzSize(horzSize), m_vertSize(vertSize)
{
}

void CRecordingDevice::CreateFonts(const std::string& /*face*/, int points)
{
    m_points = points;
    m_fontsCreated = true;
    m_font = UdskriftFont::Normal;
}

void CRecordingDevice::ReleaseFonts()
{
    // The point size stays, so the measuring methods still give the last metrics.
    m_fontsCreated = false;
    m_font = UdskriftFont::Normal;
}

int CRecordingDevice::TextHeight() const
{
    return m_font == UdskriftFont::Large ? 4 * (m_points + 2) : 4 * m_points;
}

int CRecordingDevice::TextWidth(std::string_view text) const
{
    // At 12 points "abc" is 3 * 24 = 72 dots wide, in bold 3 * 25 = 75 and in large 3 * 28 = 84.
    int perCharacter = 2 * m_points;
    if (m_font == UdskriftFont::Bold)
        perCharacter += 1;
    else if (m_font == UdskriftFont::Large)
        perCharacter = 2 * (m_points + 2);
    return static_cast<int>(platform::text::Length(text)) * perCharacter;
}

void CRecordingDevice::DrawText(int x, int y, std::string_view text)
{
    m_items.push_back({RecordedItem::Kind::Text, x, y, 0, 0, std::string(text), m_font});
}

void CRecordingDevice::DrawLine(int x1, int y1, int x2, int y2)
{
    m_items.push_back({RecordedItem::Kind::Line, x1, y1, x2, y2, {}, m_font});
}

void CRecordingDevice::DrawImage(int x, int y, int width, int height,
                                 const platform::image::CImage& /*image*/)
{
    m_items.push_back({RecordedItem::Kind::Image, x, y, width, height, {}, m_font});
}
