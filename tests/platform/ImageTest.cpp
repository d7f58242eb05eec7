/*
 * One small picture is written in five file formats, and each must load back to the same size and
 * colours. The PNG, TIFF, JPEG 2000 and BMP writers go round the image class, so its decoders are
 * checked against independent files; only the JPEG comes from the class's own encoder. A second
 * test checks scaling, inversion, flipping and raw output on the same pixels, held as four bytes
 * each, red first and the top row first.
 */
#include "platform/image/CImage.h"

#include "common/TestSupport.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

namespace
{

using platform::image::CImage;
using platform::image::Format;

// A width of 6 makes a 24-bit BMP row 18 bytes, which is no multiple of four, so the row padding
// is tested too. The unequal sides reveal swapped width and height.
constexpr int kW = 6;
constexpr int kH = 4;

/// A 6 x 4 test picture: red left half, blue right half, the bottom row green.
std::vector<std::uint8_t> TestPixels()
{
    std::vector<std::uint8_t> p(kW * kH * 4, 255);
    for (int y = 0; y < kH; ++y)
    {
        for (int x = 0; x < kW; ++x)
        {
            std::uint8_t* q = &p[(y * kW + x) * 4];
            q[0] = y < kH - 1 && x < kW / 2 ? 255 : 0;
            q[1] = y == kH - 1 ? 255 : 0;
            q[2] = y < kH - 1 && x >= kW / 2 ? 255 : 0;
        }
    }
    return p;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WritePng(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_RGBA;
    const auto pixels = TestPixels();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on and then fails
    // when it loads the file. A row stride of 0 lets libpng assume tightly packed rows.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
}

void WriteTiff(const std::filesystem::path& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The fourth sample has to be declared as alpha that is not multiplied into the colours, since
    // RGB itself accounts for only three of the four samples per pixel.
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    auto pixels = TestPixels();
    for (int y = 0; y < kH; ++y)
        TIFFWriteScanline(tif, &pixels[y * kW * 4], static_cast<std::uint32_t>(y), 0);
    TIFFClose(tif);
}

void WriteJp2(const std::filesystem::path& path)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    // Makes the encoder allocate by the rates given in tcp_rates, where 0 for the single layer
    // means no compression loss.
    parameters.cp_disto_alloc = 1;
    // A single resolution level means the picture is never halved, which suits one of only 6 x 4
    // pixels.
    parameters.numresolution = 1;
    opj_image_cmptparm_t comps[3];
    std::memset(comps, 0, sizeof comps);
    for (auto& c : comps)
    {
        c.dx = c.dy = 1;
        c.w = kW;
        c.h = kH;
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, comps, OPJ_CLRSPC_SRGB);
    // The image's extent on the reference grid is not set by opj_image_create, which takes only
    // the component sizes.
    image->x1 = kW;
    image->y1 = kH;
    const auto pixels = TestPixels();
    // OpenJPEG keeps each component in a plane of its own, so the interleaved pixels are split up
    // and alpha is dropped.
    for (int i = 0; i < kW * kH; ++i)
        for (int c = 0; c < 3; ++c)
            image->comps[c].data[i] = pixels[i * 4 + c];
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_setup_encoder(codec, &parameters, image);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    // Checked only after the stream, codec and image are freed, because a failing ASSERT returns
    // at once and would leak them. Destroying the stream also closes the file.
    ASSERT_TRUE(ok);
}

void WriteBmp(const std::filesystem::path& path)
{
    // BMP rows are padded to a multiple of four bytes: (18 + 3) / 4 * 4 = 20 for six pixels.
    const int stride = (kW * 3 + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header and the 40-byte info header; with four rows of 20
    // bytes the file is 134 bytes. Fields not set below, such as the compression, stay 0.
    std::vector<std::uint8_t> b(54 + stride * kH, 0);
    // Writes the n low bytes of v at pos, lowest byte first as BMP requires, whatever the byte
    // order of the machine.
    auto put = [&](std::size_t pos, std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kW, 4);
    // A positive height means the rows are stored from the bottom up.
    put(22, kH, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    const auto pixels = TestPixels();
    // The top row, y = 0, goes to stored row 3, and 2 - c turns red, green, blue into BMP's blue,
    // green, red.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c)
                b[54 + (kH - 1 - y) * stride + x * 3 + c] = pixels[(y * kW + x) * 4 + 2 - c];
    WriteFile(path, b);
}

/// The colour at a pixel, as 0xRRGGBB.
std::uint32_t Colour(const CImage& image, int x, int y)
{
    const std::uint8_t* p = &image.GetPixels()[(y * image.GetWidth() + x) * 4];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

TEST(Image, LoadsEveryFormatTheSame)
{
    testsupport::CTempProgramFolder folder;
    CImage jpegSource;
    jpegSource.SetPixels(kW, kH, TestPixels());
    // The highest quality keeps the JPEG's colours near enough to the source for the thresholds
    // below.
    jpegSource.SetJpegQuality(100);
    const auto jpeg = jpegSource.EncodeJpeg();
    ASSERT_TRUE(jpeg.has_value());
    WriteFile(folder.File("logo.jpg"), *jpeg);
    WritePng(folder.File("logo.png"));
    WriteTiff(folder.File("logo.tif"));
    WriteJp2(folder.File("logo.jp2"));
    WriteBmp(folder.File("logo.bmp"));

    for (const char* name : {"logo.png", "logo.jpg", "logo.tif", "logo.jp2", "logo.bmp"})
    {
        SCOPED_TRACE(name);
        const std::string extension = std::filesystem::path(name).extension().string().substr(1);
        // Every file is loaded twice: with the format its extension gives, and with Unknown, where
        // the format must be found from the content.
        for (Format format : {platform::image::FormatFromExtension(extension), Format::Unknown})
        {
            CImage image;
            ASSERT_TRUE(image.Load(folder.File(name), format));
            ASSERT_EQ(image.GetWidth(), kW);
            ASSERT_EQ(image.GetHeight(), kH);
            // JPEG is lossy: compare the dominant channel only.
            EXPECT_GT(Colour(image, 0, 0) >> 16, 0x80u);
            EXPECT_GT(Colour(image, kW - 1, 0) & 0xFF, 0x80u);
            // The point x = 2 in the bottom row lies under the red half, so a picture loaded
            // upside down would show red here, not green.
            EXPECT_GT((Colour(image, 2, kH - 1) >> 8) & 0xFF, 0x80u);
            // Green is the high byte of the masked value, so this mainly keeps green below about
            // 0x60 in the red corner.
            EXPECT_LT(Colour(image, 0, 0) & 0xFFFF, 0x6060u);
        }
    }

    CImage image;
    // A format that is named but wrong is not replaced by a guess: the load fails and leaves the
    // image invalid.
    EXPECT_FALSE(image.Load(folder.File("logo.png"), Format::Jpeg));
    EXPECT_FALSE(image.IsValid());
    EXPECT_FALSE(image.Load(folder.File("missing.png")));
    // The first 40 bytes of the JPEG, under a PNG name, stand for a damaged file.
    WriteFile(folder.File("kort.png"),
              std::vector<std::uint8_t>(jpeg->begin(), jpeg->begin() + 40));
    EXPECT_FALSE(image.Load(folder.File("kort.png")));
    EXPECT_EQ(platform::image::FormatFromExtension("JPeG"), Format::Jpeg);
    EXPECT_EQ(platform::image::FormatFromExtension("tiff"), Format::Tiff);
    EXPECT_EQ(platform::image::FormatFromExtension("doc"), Format::Unknown);
}

TEST(Image, ResampleShrinkFlipNegativeAndRawPixels)
{
    CImage image;
    image.SetPixels(kW, kH, TestPixels());
    CImage bigger = image;
    // Exactly twice the size, so the corners lie well inside one colour and must stay pure.
    ASSERT_TRUE(bigger.Resample(12, 8));
    EXPECT_EQ(Colour(bigger, 0, 0), 0xFF0000u);
    EXPECT_EQ(Colour(bigger, 11, 0), 0x0000FFu);
    EXPECT_EQ(Colour(bigger, 0, 7), 0x00FF00u);

    CImage smaller = image;
    // A larger target is refused, and the image must still be 6 x 4 for the next call to average
    // the blocks described below.
    EXPECT_FALSE(smaller.QIShrink(12, 8));
    ASSERT_TRUE(smaller.QIShrink(2, 1));
    // Each target pixel averages a 3 x 4 block: three red (blue) rows and one green.
    EXPECT_EQ(Colour(smaller, 0, 0), 0xBF4000u);
    EXPECT_EQ(Colour(smaller, 1, 0), 0x0040BFu);

    // Negative, Flip and the raw pixels (rows from the bottom) give the picture upright,
    // each channel inverted, alpha 0 for opaque.
    image.Negative();
    image.Flip();
    const auto raw = image.EncodeRgba();
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(kW * kH * 4));
    const std::vector<std::uint8_t> firstPixel(raw.begin(), raw.begin() + 4);
    EXPECT_EQ(firstPixel, (std::vector<std::uint8_t>{0, 255, 255, 0}));
    // Only the last four bytes, the bottom right pixel: green (0, 255, 0) inverted is (255, 0,
    // 255).
    const std::vector<std::uint8_t> lastRow(raw.end() - 4, raw.end());
    EXPECT_EQ(lastRow, (std::vector<std::uint8_t>{255, 0, 255, 0}));
}

} // namespace
