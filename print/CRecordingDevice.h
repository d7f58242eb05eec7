#pragma once

#include "print/IUdskriftDevice.h"

#include <string>
#include <vector>

/// What a recording device was asked to draw.
struct RecordedItem
{
    enum class Kind
    {
        Text,
        Line,
        Image ///< x2, y2 hold the width and height
    };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0;
    int x2 = 0; ///< end of a line
    int y2 = 0;
    std::string text;
    UdskriftFont font = UdskriftFont::Normal;

    bool operator==(const RecordedItem&) const = default;
};

/// A page with fixed metrics that records what is drawn, for layout checks that must not
/// depend on installed fonts or printers. A4 at 10 dots per millimetre; at p points a
/// character is 2p dots wide (bold 2p + 1, large 2(p + 2)) and a font 4p dots high
/// (large 4(p + 2)).
class CRecordingDevice : public IUdskriftDevice
{
public:
    CRecordingDevice(int horzRes = 2100, int vertRes = 2970, int horzSize = 210,
                     int vertSize = 297);

    int HorzRes() const override { return m_horzRes; }
    int VertRes() const override { return m_vertRes; }
    int HorzSize() const override { return m_horzSize; }
    int VertSize() const override { return m_vertSize; }

    void CreateFonts(const std::string& face, int points) override;
    void SelectFont(UdskriftFont font) override { m_font = font; }
    void ReleaseFonts() override;
    int TextHeight() const override;
    int TextWidth(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawImage(int x, int y, int width, int height,
                   const platform::image::CImage& image) override;

    const std::vector<RecordedItem>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }
    UdskriftFont SelectedFont() const { return m_font; }
    bool FontsCreated() const { return m_fontsCreated; }

private:
    int m_horzRes;
    int m_vertRes;
    int m_horzSize;
    int m_vertSize;
    int m_points = 12;
    bool m_fontsCreated = false;
    UdskriftFont m_font = UdskriftFont::Normal;
    std::vector<RecordedItem> m_items;
};
