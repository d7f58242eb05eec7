// PNG, JPEG and BMP decoders into RGBA pixels, and the JPEG encoder.
#include "platform/image/CImage.h"

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace platform::image
{

namespace
{

// Error manager that brings a libjpeg failure back to the function that called the library.
// DecodeJpeg and EncodeJpeg each keep one on the stack and point info.err at its base.
struct JpegError
{
    // Must stay the first member: libjpeg hands back a pointer to base, and JpegErrorExit casts it
    // to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp of the calling
// function, which then sees 1 and goes on to its clean-up. Destructors in the frames jumped over
// do not run.
void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Drops warnings and trace messages. They are not errors, so damage that libjpeg can recover from
// still yields an image.
void JpegSilence(j_common_ptr /*info*/, int /*level*/)
{
}

// Goes from the highest position down, so the last byte becomes the most significant: 36 04 00 00
// gives 0x436, or 1078. The caller must keep pos + bytes inside data, and bytes may be at most 4.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& data, std::size_t pos, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | data[pos + static_cast<std::size_t>(i)];
    return v;
}

} // namespace

bool DecodePng(const std::vector<std::uint8_t>& data, int& width, int& height,
               std::vector<std::uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified reader wants the struct zeroed and the version set before its first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        return false;
    // Frees what the read holds also when the buffer cannot be had (nothing after a
    // finished read).
    const std::unique_ptr<png_image, decltype(&png_image_free)> reading(&image, &png_image_free);
    // Set before the size is computed, because PNG_IMAGE_SIZE depends on the format. libpng then
    // converts whatever the file holds to 4 bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first. On failure width and height are
    // untouched, but rgba has already been resized.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// Decodes one scanline at a time into row and expands it into rgba. On failure width, height and
// rgba may already have changed, so they count only when the result is true.
bool DecodeJpeg(const std::vector<std::uint8_t>& data, int& width, int& height,
                std::vector<std::uint8_t>& rgba)
{
    // Everything with a destructor lives outside the part a libjpeg error jumps over.
    std::vector<std::uint8_t> row;
    // Volatile because an ordinary local that changes after setjmp has no defined value after a
    // longjmp.
    volatile bool ok = false;
    jpeg_decompress_struct info{};
    JpegError error{};
    // jpeg_std_error fills in all the handlers, so the two replacements must follow it, and all of
    // this must precede jpeg_create_decompress, which can itself report an error.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegSilence;
    if (setjmp(error.jump) == 0)
    {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        // libjpeg turns YCCK into CMYK but neither of them into RGB, so four-component files are
        // taken as CMYK and the loop below does the last step.
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        jpeg_start_decompress(&info);
        width = static_cast<int>(info.output_width);
        height = static_cast<int>(info.output_height);
        const int components = info.output_components;
        row.resize(static_cast<std::size_t>(width) * components);
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        while (info.output_scanline < info.output_height)
        {
            // Read before jpeg_read_scanlines, which advances output_scanline.
            const std::size_t y = info.output_scanline;
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
            for (int x = 0; x < width; ++x)
            {
                std::uint8_t* p = &rgba[(y * width + x) * 4];
                const std::uint8_t* s = &row[static_cast<std::size_t>(x) * components];
                // Scales a colour by the black value: 200 with black 128 gives 25600 / 255, stored
                // as 100.
                if (cmyk)
                {
                    // Adobe writes CMYK inverted: the values are already 255 - ink.
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<std::uint8_t>(s[c] * s[3] / 255);
                }
                else
                {
                    for (int c = 0; c < 3; ++c)
                        p[c] = s[components == 1 ? 0 : c];
                }
                p[3] = 255;
            }
        }
        jpeg_finish_decompress(&info);
        ok = true;
    }
    // Reached both after success and after a jump, so libjpeg's memory is released on either path.
    jpeg_destroy_decompress(&info);
    return ok;
}

// Reads uncompressed BMPs of 8, 24 or 32 bits. The fourth byte of a 32-bit pixel is ignored, so
// the result is fully opaque.
bool DecodeBmp(const std::vector<std::uint8_t>& data, int& width, int& height,
               std::vector<std::uint8_t>& rgba)
{
    // 14 bytes of file header and 40 of info header: the fixed positions read below all lie within
    // these 54 bytes.
    if (data.size() < 54)
        return false;
    const std::uint32_t offset = ReadLe(data, 10, 4);
    const std::uint32_t headerSize = ReadLe(data, 14, 4);
    const auto w = static_cast<std::int32_t>(ReadLe(data, 18, 4));
    const auto h = static_cast<std::int32_t>(ReadLe(data, 22, 4));
    const int bits = static_cast<int>(ReadLe(data, 28, 2));
    const std::uint32_t compression = ReadLe(data, 30, 4);
    std::uint32_t colours = ReadLe(data, 46, 4);
    if (w <= 0 || h == 0 || w > 65535 || h > 65535 || h < -65535 || compression != 0 ||
        (bits != 8 && bits != 24 && bits != 32))
        return false;
    width = w;
    // The range check above has ruled out the most negative 32-bit value, which could not be
    // negated.
    height = h < 0 ? -h : h;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored in
    // 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (offset + stride * static_cast<std::size_t>(height) > data.size())
        return false;
    // Zero in the header stands for the full palette of an 8-bit image.
    if (bits == 8 && colours == 0)
        colours = 256;
    const std::size_t palette = 14 + static_cast<std::size_t>(headerSize);
    if (bits == 8 && palette + colours * 4 > data.size())
        return false;

    rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
    {
        // Rows are stored from the bottom unless the height is negative.
        const int sourceRow = h > 0 ? height - 1 - y : y;
        const std::size_t base = offset + stride * static_cast<std::size_t>(sourceRow);
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            std::size_t s = base + static_cast<std::size_t>(x) * bits / 8;
            if (bits == 8)
            {
                // A pixel that points beyond the palette rejects the whole image, even when
                // earlier rows are already written.
                if (data[s] >= colours)
                    return false;
                s = palette + data[s] * 4u;
            }
            // Pixels and palette entries both store blue, green, red, so one swap serves all
            // depths. Alpha keeps the 255 from assign.
            p[0] = data[s + 2];
            p[1] = data[s + 1];
            p[2] = data[s];
        }
    }
    return true;
}

// Flattens the pixels onto white, since JPEG has no alpha, then compresses them in memory. Gives
// nothing for an invalid image or when libjpeg reports an error.
std::optional<std::vector<std::uint8_t>> CImage::EncodeJpeg() const
{
    if (!IsValid())
        return std::nullopt;
    // Everything with a destructor lives outside the part a libjpeg error jumps over.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(m_width) * m_height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(m_width) * m_height; i < n; ++i)
    {
        // The added 127 rounds to the nearest value: black at alpha 128 gives (0 + 32385 + 127) /
        // 255 = 127.
        const unsigned alpha = m_pixels[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>(
                (m_pixels[i * 4 + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    std::optional<std::vector<std::uint8_t>> result;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegSilence;
    if (setjmp(error.jump) == 0)
    {
        jpeg_create_compress(&info);
        // With a null buffer libjpeg allocates one with malloc and enlarges it as needed. buffer
        // and size are final only after jpeg_finish_compress, so the copy into result comes after
        // that.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(m_width);
        info.image_height = static_cast<JDIMENSION>(m_height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // Relies on in_color_space being set already, and must come before jpeg_set_quality, whose
        // tables it would otherwise overwrite.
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
    // The buffer came from malloc, so it needs free and not delete; null is fine when nothing was
    // allocated.
    std::free(buffer);
    return result;
}

} // namespace platform::image
