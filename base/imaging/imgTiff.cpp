// TIFF through libtiff 4.5, on memory streams. Errors are routed into our text and single
// allocations are capped, so a hostile file cannot make libtiff print or reserve gigabytes.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/imaging/imgCodecs.h"

namespace {

// A memory file for libtiff: reading from the caller's bytes, or writing into a vector.
struct tiffStream_S {
    // These are the caller's bytes when reading. While sink is set they are not used, and reads
    // and the size come from the vector instead.
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t>* sink = nullptr;  // set when writing
    // The offset is shared by read, write and seek. A writer may seek past the vector's end, and
    // the next write then fills the gap by resizing with zero bytes.
    size_t pos = 0;
    // Receives only the first error text libtiff reports, so the message names the first failure
    // rather than its consequences.
    std::string* detail = nullptr;
};

// Reads from the vector while writing as well, since libtiff may read back what it wrote. A
// negative count or a position at or past the end gives 0. At pos 90 of 100 with n = 20, 10 bytes
// are copied.
tmsize_t streamRead(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<tiffStream_S*>(h);
    const size_t total = s->sink ? s->sink->size() : s->size;
    const uint8_t* base = s->sink ? s->sink->data() : s->data;
    if (n < 0 || s->pos >= total) return 0;
    const size_t k = std::min(size_t(n), total - s->pos);
    std::memcpy(buf, base + s->pos, k);
    s->pos += k;
    return tmsize_t(k);
}

// Grows the vector to pos + n only when the write reaches past its end. Returns -1 on a stream
// opened for reading, which has no sink.
tmsize_t streamWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<tiffStream_S*>(h);
    if (!s->sink || n < 0) return -1;
    if (s->pos + size_t(n) > s->sink->size()) s->sink->resize(s->pos + size_t(n));
    std::memcpy(s->sink->data() + s->pos, buf, size_t(n));
    s->pos += size_t(n);
    return n;
}

toff_t streamSeek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<tiffStream_S*>(h);
    const size_t total = s->sink ? s->sink->size() : s->size;
    uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? total : 0;
    // Unsigned 64-bit addition turns a wrapped negative offset back into a smaller position: pos
    // 100 plus the wrapped -10 gives 90.
    const uint64_t target = base + off;  // libtiff passes negative offsets as wrapped values
    // A target above 2^40 is refused, which also catches offsets that wrap below zero. A reader is
    // further refused any target past its data's end, while a writer may seek ahead.
    if (target > (uint64_t(1) << 40)) return toff_t(-1);
    if (!s->sink && target > total) return toff_t(-1);
    s->pos = size_t(target);
    return target;
}

// Nothing to release, since the memory belongs to the caller or the caller's vector.
int streamClose(thandle_t) { return 0; }
toff_t streamSize(thandle_t h) {
    auto* s = static_cast<tiffStream_S*>(h);
    return s->sink ? s->sink->size() : s->size;
}
// Reporting no mapping makes libtiff read everything through streamRead.
int streamMap(thandle_t, void**, toff_t*) { return 0; }
void streamUnmap(thandle_t, void*, toff_t) {}

// Formats at most 511 characters, prefixed by the module name when there is one. Later messages,
// and those on a stream without a detail string, are dropped. Returning 1 keeps libtiff from also
// calling its global handler.
int tiffError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* s = static_cast<tiffStream_S*>(user);
    if (s && s->detail && s->detail->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        *s->detail = module ? std::string(module) + ": " + text : text;
    }
    return 1;
}
// Warnings are swallowed and never reach detail.
int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct tiffClose { void operator()(TIFF* t) const noexcept { TIFFClose(t); } };
struct optionsFree { void operator()(TIFFOpenOptions* o) const noexcept { TIFFOpenOptionsFree(o); } };
using tiffPtr = std::unique_ptr<TIFF, tiffClose>;

// Each open gets its own options: every single allocation is capped at 256 MiB, and both handlers
// are bound to s. s must outlive the returned handle, because all the stream callbacks and both
// handlers point into it.
tiffPtr openStream(tiffStream_S& s, const char* mode) {
    std::unique_ptr<TIFFOpenOptions, optionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), 256 << 20);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), tiffError, &s);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), tiffWarning, &s);
    return tiffPtr(TIFFClientOpenExt("memory", mode, &s, streamRead, streamWrite, streamSeek, streamClose,
                                     streamSize, streamMap, streamUnmap, options.get()));
}

// Ends the RGBA reader on every return after a successful begin, the early ones included.
struct rgbaImageEnd {
    TIFFRGBAImage* img;
    ~rgbaImageEnd() { TIFFRGBAImageEnd(img); }
};

}  // namespace

// Reads only the header tags, and the error text goes to a local string and is dropped. On an
// unopenable file, a missing width or height tag, or sides imgSidesAllowed rejects, it returns
// false and leaves width and height unchanged.
bool imgTiffSize(const uint8_t* data, size_t size, int& width, int& height) {
    std::string detail;
    tiffStream_S s;
    s.data = data;
    s.size = size;
    s.detail = &detail;
    tiffPtr tif = openStream(s, "rm");
    uint32_t w = 0, h = 0;
    if (!tif || !TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h) ||
        !imgSidesAllowed(w, h)) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

bool imgDecodeTiff(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels) {
    tiffStream_S s;
    s.data = data;
    s.size = size;
    s.detail = &detail;
    tiffPtr tif = openStream(s, "rm");
    if (!tif) {
        if (detail.empty()) detail = "cannot open";
        return false;
    }
    uint32_t width = 0, height = 0;
    // A missing tag leaves that side at 0 for imgSizeAllowed to judge.
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!imgSizeAllowed(width, height, maxPixels)) {
        detail = "picture size out of range";
        return false;
    }
    char message[1024] = "";
    // Checks that libtiff's RGBA reader can convert this photometric and sample layout before any
    // pixel memory is taken.
    if (!TIFFRGBAImageOK(tif.get(), message)) {
        detail = message;
        return false;
    }
    TIFFRGBAImage img{};
    if (!TIFFRGBAImageBegin(&img, tif.get(), 0, message)) {
        detail = message;
        return false;
    }
    rgbaImageEnd end{&img};
    // Requests the top row first whatever the file's orientation, so raster row r is picture row y
    // + r.
    img.req_orientation = ORIENTATION_TOPLEFT;
    if (!out.Create(int(width), int(height))) {
        detail = "out of memory";
        return false;
    }
    // Bands of rows keep the 4-byte RGBA scratch small whatever the picture's size.
    const uint32_t band = std::max<uint32_t>(1, std::min<uint32_t>(height, (8u << 20) / (width * 4)));
    // band is as many rows as fit in 8 MiB of RGBA, at least 1 and at most the height. For
    // example, a width of 1000 gives 8388608 / 4000 = 2097 rows.
    std::vector<uint32_t> raster(size_t(width) * band);
    for (uint32_t y = 0; y < height; y += band) {
        const uint32_t rows = std::min(band, height - y);
        // The last band is shorter: a height of 5000 with a band of 2097 reads 2097, 2097 and then
        // 806 rows.
        img.row_offset = int(y);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), width, rows)) {
            // A message the error handler already stored is kept in preference to this generic
            // one.
            if (detail.empty()) detail = "cannot read the pixels";
            out.Clear();
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            uint8_t* dst = out.Row(int(y + r));
            const uint32_t* src = raster.data() + size_t(r) * width;
            for (uint32_t x = 0; x < width; ++x, dst += 3) {
                const uint32_t p = src[x];
                // libtiff hands out premultiplied colour for both kinds of alpha (it converts
                // unassociated alpha itself), so white shows through as the missing 255 - a.
                // Associated values above alpha are malformed; they saturate.
                const unsigned under = imgBackdrop * (255 - TIFFGetA(p)) / 255;
                // With a = 255, under is 0 and the colour passes unchanged. With a = 0 the whole
                // backdrop is added to the premultiplied colour.
                dst[0] = uint8_t(std::min(255u, TIFFGetR(p) + under));
                dst[1] = uint8_t(std::min(255u, TIFFGetG(p) + under));
                dst[2] = uint8_t(std::min(255u, TIFFGetB(p) + under));
            }
        }
    }
    return true;
}

bool imgEncodeTiff(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail) {
    // The vector serves as the sink from its first byte, so earlier contents cannot end up in the
    // file.
    out.clear();
    tiffStream_S s;
    s.sink = &out;
    s.detail = &detail;
    {
        // "w8" would write BigTIFF; plain TIFF holds every picture this layer allows.
        tiffPtr tif = openStream(s, "wm");
        if (!tif) {
            if (detail.empty()) detail = "cannot start the encoder";
            return false;
        }
        TIFF* t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(view.width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(view.height));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // Strip height is libtiff's default for this row size.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        // The predictor works in place on the row it is given, so it gets a copy.
        std::vector<uint8_t> row(size_t(view.width) * 3);
        for (int y = 0; y < view.height; ++y) {
            std::memcpy(row.data(), view.Row(y), row.size());
            // Rows go in order from 0, as TIFFWriteScanline requires once strips are compressed.
            if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) {
                if (detail.empty()) detail = "cannot write the pixels";
                return false;
            }
        }
        if (!TIFFWriteDirectory(t)) {
            if (detail.empty()) detail = "cannot write the directory";
            return false;
        }
    }
    // Checked after the inner scope has closed the handle, so an error reported while TIFFClose
    // flushes also makes the encode fail.
    return detail.empty();
}
