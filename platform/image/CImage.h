#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::image
{

enum class Format
{
    Unknown, ///< found from the file's first bytes
    Bmp,
    Gif,
    Jpeg,
    Png,
    Tiff,
    Jpeg2000
};

/// The format a file extension names ("jpg", "PNG", "tiff" ...); Unknown for others.
Format FormatFromExtension(std::string_view extension);

/// The format a file's first bytes show; Unknown when it cannot be read or shows none.
Format FormatOfFile(const std::filesystem::path& path);

/// A picture held as RGBA pixels, four bytes a pixel, rows from the top. Loads PNG, JPEG,
/// TIFF, JPEG-2000 and uncompressed BMP; GIF is not read.
class CImage
{
public:
    /// Loads a file; with Unknown the format is found from the content. False when the
    /// file cannot be read or decoded; the image is then empty.
    [[nodiscard]] bool Load(const std::filesystem::path& path, Format format = Format::Unknown);
    [[nodiscard]] bool LoadFromMemory(const std::vector<std::uint8_t>& data, Format format = Format::Unknown);

    bool IsValid() const { return m_width > 0 && m_height > 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
    /// Replaces the picture with RGBA pixels of the given size.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    /// Quality (1-100) of EncodeJpeg.
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }

    /// Scales to the given size by bilinear interpolation (enlarging or shrinking).
    bool Resample(int width, int height);
    /// Shrinks to the given size by averaging the pixels each target pixel covers; false
    /// when the size is not smaller.
    bool QIShrink(int width, int height);
    /// Inverts every channel, alpha included.
    void Negative();
    /// Turns the picture upside down.
    void Flip();

    /// The picture as a JPEG file in memory, transparent parts laid on white.
    std::optional<std::vector<std::uint8_t>> EncodeJpeg() const;
    /// The raw pixels, four bytes each, rows from the bottom as a bitmap stores them
    /// (Flip first for rows from the top).
    std::vector<std::uint8_t> EncodeRgba() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    int m_jpegQuality = 90;
};

/// Decoders, one per format: RGBA pixels, or false.
bool DecodePng(const std::vector<std::uint8_t>& data, int& width, int& height,
               std::vector<std::uint8_t>& rgba);
bool DecodeJpeg(const std::vector<std::uint8_t>& data, int& width, int& height,
                std::vector<std::uint8_t>& rgba);
bool DecodeTiff(const std::vector<std::uint8_t>& data, int& width, int& height,
                std::vector<std::uint8_t>& rgba);
bool DecodeJpeg2000(const std::vector<std::uint8_t>& data, int& width, int& height,
                    std::vector<std::uint8_t>& rgba);
bool DecodeBmp(const std::vector<std::uint8_t>& data, int& width, int& height,
               std::vector<std::uint8_t>& rgba);

} // namespace platform::image
