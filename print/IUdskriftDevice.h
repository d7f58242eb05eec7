#pragma once

#include "platform/image/CImage.h"

#include <string>
#include <string_view>

/// The three fonts of a printout.
enum class UdskriftFont
{
    Normal,
    Large,
    Bold
};

/// A page the report writer draws on: a printer, a preview or a recorder. Positions are
/// device units from the paper's top-left corner; a text drawn at (x, y) has its top-left
/// corner there.
class IUdskriftDevice
{
public:
    virtual ~IUdskriftDevice() = default;

    /// Size of the paper's printable area in device units and in millimetres.
    virtual int HorzRes() const = 0;
    virtual int VertRes() const = 0;
    virtual int HorzSize() const = 0;
    virtual int VertSize() const = 0;

    /// Makes the normal font (face, points), the large font (points + 2) and the bold
    /// font (the normal font's height, bold), and selects the normal font, remembering the
    /// font it replaces.
    virtual void CreateFonts(const std::string& face, int points) = 0;
    virtual void SelectFont(UdskriftFont font) = 0;
    /// Selects the remembered font back and deletes the three fonts.
    virtual void ReleaseFonts() = 0;

    /// Height of the selected font (the cell height, as the line spacing uses it).
    virtual int TextHeight() const = 0;
    /// Width of a UTF-8 text in the selected font.
    virtual int TextWidth(std::string_view text) const = 0;

    virtual void DrawText(int x, int y, std::string_view text) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    /// Draws a picture scaled to width x height with its top-left corner at (x, y).
    virtual void DrawImage(int x, int y, int width, int height,
                           const platform::image::CImage& image) = 0;
};
