/*
 * Turns encoded image data into one in-memory RGBA buffer and edits that buffer. Load reads a file
 * into memory and hands it to LoadFromMemory, which picks a decoder by the given format or by the
 * leading bytes, checks the result and stores it through SetPixels. The scaling methods build a
 * second buffer and swap it in at the end, while Negative and Flip work in place. Width, height
 * and buffer length must agree, since the pixel loops index by them without a bounds check.
 */
#include "platform/image/CImage.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform::image
{

namespace
{

bool StartsWith(const std::vector<std::uint8_t>& data, std::string_view magic)
{
    // Both sides are compared as unsigned bytes: where char is signed, '\x89' is -119 and would
    // never equal the file's 137. Data shorter than the signature does not match.
    return data.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), data.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

Format Detect(const std::vector<std::uint8_t>& data)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps zero bytes inside a signature. Read as a C string, the JPEG 2000 one
    // that begins with \0 would be empty and match every file.
    if (StartsWith(data, "\x89PNG"sv))
        return Format::Png;
    if (StartsWith(data, "\xFF\xD8"sv))
        return Format::Jpeg;
    if (StartsWith(data, "II*\0"sv) || StartsWith(data, "MM\0*"sv))
        return Format::Tiff;
    if (StartsWith(data, "\0\0\0\x0CjP  "sv) || StartsWith(data, "\xFF\x4F\xFF\x51"sv))
        return Format::Jpeg2000;
    if (StartsWith(data, "BM"sv))
        return Format::Bmp;
    if (StartsWith(data, "GIF8"sv))
        return Format::Gif;
    return Format::Unknown;
}

} // namespace

// Expects the extension without its dot: ".jpg" gives Unknown.
Format FormatFromExtension(std::string_view extension)
{
    const std::string e = text::ToUpper(extension);
    if (e == "JPG" || e == "JPEG")
        return Format::Jpeg;
    if (e == "BMP")
        return Format::Bmp;
    if (e == "GIF")
        return Format::Gif;
    if (e == "PNG")
        return Format::Png;
    if (e == "TIF" || e == "TIFF")
        return Format::Tiff;
    if (e == "JP2" || e == "J2K" || e == "JPC" || e == "JPX")
        return Format::Jpeg2000;
    return Format::Unknown;
}

Format FormatOfFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> head(16);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than 16 bytes puts the stream in a failed state, and gcount tells how many
    // bytes arrived: 10 bytes leave a head of 10. A file that did not open leaves none, which
    // Detect reports as Unknown.
    head.resize(in ? head.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return Detect(head);
}

bool CImage::Load(const std::filesystem::path& path, Format format)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        SetPixels(0, 0, {});
        return false;
    }
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    return LoadFromMemory(data, format);
}

bool CImage::LoadFromMemory(const std::vector<std::uint8_t>& data, Format format)
{
    // Content is examined only for Unknown; a format the caller names goes straight to its
    // decoder, even if the bytes show another.
    if (format == Format::Unknown)
        format = Detect(data);
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool ok = false;
    switch (format)
    {
    case Format::Png:
        ok = DecodePng(data, width, height, rgba);
        break;
    case Format::Jpeg:
        ok = DecodeJpeg(data, width, height, rgba);
        break;
    case Format::Tiff:
        ok = DecodeTiff(data, width, height, rgba);
        break;
    case Format::Jpeg2000:
        ok = DecodeJpeg2000(data, width, height, rgba);
        break;
    case Format::Bmp:
        ok = DecodeBmp(data, width, height, rgba);
        break;
    // GIF is recognised but has no decoder here, so ok stays false and the load fails.
    case Format::Gif:
    case Format::Unknown:
        break;
    }
    // A 10 x 5 picture must come with exactly 200 bytes. Widening before the multiplication keeps
    // large dimensions from overflowing int.
    ok = ok && width > 0 && height > 0 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!ok)
    {
        SetPixels(0, 0, {});
        return false;
    }
    SetPixels(width, height, std::move(rgba));
    return true;
}

// The caller must pass width * height * 4 bytes; the length is not checked here.
void CImage::SetPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
}

bool CImage::Resample(int width, int height)
{
    if (!IsValid() || width <= 0 || height <= 0)
        return false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    const double sx = static_cast<double>(m_width) / width;
    const double sy = static_cast<double>(m_height) / height;
    auto at = [&](int x, int y, int c)
    { return m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4 + c]; };
    for (int y = 0; y < height; ++y)
    {
        // Maps pixel centre to pixel centre. Shrinking 4 rows to 2 puts row 0 at 0.5, an equal mix
        // of source rows 0 and 1. Enlarging 2 rows to 4 gives -0.25 for row 0, which the clamp
        // brings to 0.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, m_height - 1.0);
        const int y0 = static_cast<int>(fy);
        // On the last source row both neighbours are the same row, so nothing past the buffer is
        // read.
        const int y1 = std::min(y0 + 1, m_height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x)
        {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, m_width - 1.0);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, m_width - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 4; ++c)
            {
                const double top = at(x0, y0, c) * (1 - wx) + at(x1, y0, c) * wx;
                const double bottom = at(x0, y1, c) * (1 - wx) + at(x1, y1, c) * wx;
                out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(top * (1 - wy) + bottom * wy + 0.5);
            }
        }
    }
    SetPixels(width, height, std::move(out));
    return true;
}

bool CImage::QIShrink(int width, int height)
{
    // An equal size is accepted and gives the same pixels; a larger width or height is refused and
    // leaves the picture as it was.
    if (!IsValid() || width <= 0 || height <= 0 || width > m_width || height > m_height)
        return false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        // Neighbouring blocks meet without gap or overlap: 5 rows shrunk to 2 give rows 0-1 and
        // 2-4. The product is formed in long long so that it cannot overflow int.
        const int ya = static_cast<int>(static_cast<long long>(y) * m_height / height);
        const int yb =
            std::max(ya + 1, static_cast<int>(static_cast<long long>(y + 1) * m_height / height));
        for (int x = 0; x < width; ++x)
        {
            const int xa = static_cast<int>(static_cast<long long>(x) * m_width / width);
            const int xb =
                std::max(xa + 1, static_cast<int>(static_cast<long long>(x + 1) * m_width / width));
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = ya; sy < yb; ++sy)
            {
                for (int sx = xa; sx < xb; ++sx)
                {
                    for (int c = 0; c < 4; ++c)
                        sum[c] += m_pixels[(static_cast<std::size_t>(sy) * m_width + sx) * 4 + c];
                }
            }
            const unsigned long n = static_cast<unsigned long>(yb - ya) * (xb - xa);
            // Adding n / 2 rounds to the nearest value: a sum of 1003 over 4 pixels gives 251,
            // where plain division gives 250.
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    SetPixels(width, height, std::move(out));
    return true;
}

void CImage::Negative()
{
    // An opaque pixel comes out with alpha 0; a second call restores the picture.
    for (auto& b : m_pixels)
        b = static_cast<std::uint8_t>(255 - b);
}

void CImage::Flip()
{
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // The middle row of an odd height stays in place, and an empty picture starts with bottom at
    // -1, so the loop does not run.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
    {
        std::swap_ranges(m_pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

std::vector<std::uint8_t> CImage::EncodeRgba() const
{
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size());
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // Copies whole rows from last to first, leaving m_pixels and the channel order within each
    // pixel unchanged.
    for (int y = m_height - 1; y >= 0; --y)
        out.insert(out.end(), m_pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                   m_pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    return out;
}

} // namespace platform::image
