#include "platform/image/CImage.h"

#include "platform/Text.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace platform::image
{

namespace
{

bool StartsWith(const std::vector<std::uint8_t>& data, std::string_view magic)
{
    return data.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), data.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

Format Detect(const std::vector<std::uint8_t>& data)
{
    using namespace std::string_view_literals;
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

struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void JpegSilence(j_common_ptr /*info*/, int /*level*/)
{
}

} // namespace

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
    case Format::Gif:
    case Format::Unknown:
        break;
    }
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
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, m_height - 1.0);
        const int y0 = static_cast<int>(fy);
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
    if (!IsValid() || width <= 0 || height <= 0 || width > m_width || height > m_height)
        return false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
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
    for (auto& b : m_pixels)
        b = static_cast<std::uint8_t>(255 - b);
}

void CImage::Flip()
{
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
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
    for (int y = m_height - 1; y >= 0; --y)
        out.insert(out.end(), m_pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                   m_pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    return out;
}

std::optional<std::vector<std::uint8_t>> CImage::EncodeJpeg() const
{
    if (!IsValid())
        return std::nullopt;
    // Everything with a destructor lives outside the part a libjpeg error jumps over.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(m_width) * m_height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(m_width) * m_height; i < n; ++i)
    {
        const unsigned alpha = m_pixels[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>(
                (m_pixels[i * 4 + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    std::optional<std::vector<std::uint8_t>> result;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    JpegErrorManager error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegSilence;
    if (setjmp(error.jump) == 0)
    {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(m_width);
        info.image_height = static_cast<JDIMENSION>(m_height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, std::clamp(m_jpegQuality, 1, 100), TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * m_width * 3];
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        result.emplace(buffer, buffer + size);
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

} // namespace platform::image
