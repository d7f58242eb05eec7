// TIFF and JPEG-2000 decoders into RGBA pixels, both reading from memory.
#include "platform/image/CImage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <openjpeg.h>
#include <tiffio.h>

namespace platform::image
{

namespace
{

/// A read-only file in memory for libtiff and OpenJPEG.
struct MemoryFile
{
    // Borrowed: the vector must outlive the libtiff or OpenJPEG handle that reads through it.
    const std::vector<std::uint8_t>* data;
    std::uint64_t pos = 0;
};

// Copies what is left when less than size remains, and returns 0 at or beyond the end. TiffSeek
// may put pos past the end, so left is computed from a capped position instead of wrapping below
// zero.
tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    const std::uint64_t left = f->data->size() - std::min<std::uint64_t>(f->pos, f->data->size());
    const auto n =
        static_cast<tmsize_t>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(size)));
    std::memcpy(buffer, f->data->data() + f->pos, static_cast<std::size_t>(n));
    f->pos += static_cast<std::uint64_t>(n);
    return n;
}

// libtiff requires a write callback even for reading; -1 reports failure if it is used.
tmsize_t TiffWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

// Does no range check, since TiffRead copes with a position past the end. toff_t is unsigned, so a
// step back wraps round to the right place: from 100, an offset of -10 gives 90.
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(handle);
    const std::uint64_t base = whence == SEEK_CUR   ? f->pos
                               : whence == SEEK_END ? f->data->size()
                                                    : 0;
    f->pos = base + offset;
    return f->pos;
}

// There is nothing to close: the MemoryFile belongs to DecodeTiff.
int TiffClose(thandle_t)
{
    return 0;
}

toff_t TiffSize(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->data->size();
}

// 0 says that the file cannot be mapped, which leaves libtiff to read through TiffRead.
int TiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void TiffUnmap(thandle_t, void*, toff_t)
{
}

// Keeps libtiff from printing to stderr; failures reach the caller through return values.
void TiffSilence(const char*, const char*, va_list)
{
}

// OpenJPEG expects -1, not 0, at the end of the data. A read that crosses the end is shortened
// instead.
OPJ_SIZE_T OpjRead(void* buffer, OPJ_SIZE_T size, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    if (f->pos >= f->data->size())
        return static_cast<OPJ_SIZE_T>(-1);
    const auto n = std::min<std::uint64_t>(size, f->data->size() - f->pos);
    std::memcpy(buffer, f->data->data() + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return static_cast<OPJ_SIZE_T>(n);
}

// Keeps the position between 0 and the file size, so after a skip beyond the end the next OpjRead
// reports the end.
OPJ_OFF_T OpjSkip(OPJ_OFF_T count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const auto target = static_cast<std::int64_t>(f->pos) + count;
    f->pos = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(f->data->size())));
    return count;
}

// Seeking exactly to the end is allowed; anything outside the data is refused and leaves the
// position as it was.
OPJ_BOOL OpjSeek(OPJ_OFF_T offset, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    if (offset < 0 || static_cast<std::uint64_t>(offset) > f->data->size())
        return OPJ_FALSE;
    f->pos = static_cast<std::uint64_t>(offset);
    return OPJ_TRUE;
}

// This and the next three are unique_ptr deleters, so that the early returns in the decoders
// release the C libraries' handles.
struct CloseCodec
{
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct CloseStream
{
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct CloseImage
{
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
struct CloseTiff
{
    void operator()(TIFF* t) const { TIFFClose(t); }
};

/// A component's value at a pixel of the full image, scaled to 8 bits.
std::uint8_t Sample(const opj_image_comp_t& comp, int x, int y)
{
    // Components may be stored at reduced resolution: with dx 2, pixels 4 and 5 both read column
    // 2. The cap keeps the last pixels inside a component whose size was rounded down. Needs w and
    // h of at least 1.
    const int cx =
        std::min(static_cast<int>(x / std::max(comp.dx, 1u)), static_cast<int>(comp.w) - 1);
    const int cy =
        std::min(static_cast<int>(y / std::max(comp.dy, 1u)), static_cast<int>(comp.h) - 1);
    long v = comp.data[static_cast<std::size_t>(cy) * comp.w + cx];
    // Moves signed samples to start at 0: with 8 bits, -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd)
        v += 1L << (comp.prec - 1);
    // Deep samples lose their low bits, so 4095 at 12 bits becomes 255. Shallow ones are stretched
    // so that their maximum also reaches 255: at 4 bits, 7 becomes 7 * 255 / 15 = 119.
    if (comp.prec > 8)
        v >>= comp.prec - 8;
    else if (comp.prec < 8)
        v = v * 255 / ((1L << comp.prec) - 1);
    return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
}

} // namespace

// Lets libtiff convert any layout it supports into packed 32-bit pixels, then splits those into
// bytes. The outputs are written only once the read has succeeded.
bool DecodeTiff(const std::vector<std::uint8_t>& data, int& width, int& height,
                std::vector<std::uint8_t>& rgba)
{
    // Declared before the TIFF handle so that it is destroyed after it; libtiff keeps the pointer
    // until TIFFClose.
    MemoryFile file{&data};
    // These handlers apply to the whole process, not just to this file.
    TIFFSetErrorHandler(TiffSilence);
    TIFFSetWarningHandler(TiffSilence);
    // In the mode, "r" is for reading and "m" turns off memory mapping.
    const std::unique_ptr<TIFF, CloseTiff> owned(TIFFClientOpen(
        "memory", "rm", &file, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
        TiffUnmap));
    TIFF* tif = owned.get();
    if (tif == nullptr)
        return false;
    // Start at 0 because TIFFGetField leaves them alone when the tag is absent; such a file then
    // fails the size check.
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    bool ok = w > 0 && h > 0 && w <= 65535 && h <= 65535;
    std::vector<std::uint32_t> raster;
    if (ok)
    {
        raster.resize(static_cast<std::size_t>(w) * h);
        // Asks for the top row first, as libtiff's plain call would put the bottom row first. The
        // final 0 tells it to carry on after a read error where it can.
        ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) != 0;
    }
    if (!ok)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i)
    {
        // The macros pick the channels out of the integer by shifting, so the result does not
        // depend on the machine's byte order.
        rgba[i * 4] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
    }
    return true;
}

// Follows OpenJPEG's fixed order: set up the decoder, read the header, decode, finish. The outputs
// are written only after the components have been checked.
bool DecodeJpeg2000(const std::vector<std::uint8_t>& data, int& width, int& height,
                    std::vector<std::uint8_t>& rgba)
{
    // FF 4F is the marker that starts a bare codestream; anything else is tried as the boxed JP2
    // format.
    const bool codestream = data.size() >= 2 && data[0] == 0xFF && data[1] == 0x4F;
    std::unique_ptr<opj_codec_t, CloseCodec> codec(
        opj_create_decompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        return false;
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return false;

    // Must outlive the stream declared below, which holds a pointer to it.
    MemoryFile file{&data};
    std::unique_ptr<opj_stream_t, CloseStream> stream(opj_stream_create(64 * 1024, OPJ_TRUE));
    if (!stream)
        return false;
    // No free function is given, because file lives on the stack.
    opj_stream_set_user_data(stream.get(), &file, nullptr);
    opj_stream_set_user_data_length(stream.get(), data.size());
    opj_stream_set_read_function(stream.get(), OpjRead);
    opj_stream_set_skip_function(stream.get(), OpjSkip);
    opj_stream_set_seek_function(stream.get(), OpjSeek);

    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw))
        return false;
    // Takes ownership at once, so that a failed decode also frees the image.
    std::unique_ptr<opj_image_t, CloseImage> image(raw);
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        return false;

    const int components = static_cast<int>(image->numcomps);
    const int w = static_cast<int>(image->x1 - image->x0);
    const int h = static_cast<int>(image->y1 - image->y0);
    if (components < 1 || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return false;
    // Sample checks none of this itself: it indexes data, subtracts 1 from the sizes and shifts by
    // the precision. All components are checked, also those beyond the fourth that are not used.
    for (int c = 0; c < components; ++c)
    {
        if (image->comps[c].data == nullptr || image->comps[c].w == 0 || image->comps[c].h == 0 ||
            image->comps[c].prec < 1 || image->comps[c].prec > 31)
            return false;
    }
    width = w;
    height = h;
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // One component is grey, two are grey and alpha, three are colour and four are colour and
    // alpha. Grey copies component 0 into red, green and blue, and alpha is then component 1
    // instead of 3.
    const bool grey = components < 3;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = Sample(image->comps[grey ? 0 : c], x, y);
            const int alpha = grey ? 1 : 3;
            p[3] = components > alpha ? Sample(image->comps[alpha], x, y) : 255;
        }
    }
    return true;
}

} // namespace platform::image
