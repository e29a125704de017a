/*
 * Loads, decodes, encodes and saves pictures. The format is sniffed from the bytes and the work is
 * handed to the per-format codecs, whose plain-text detail becomes a user message that starts with
 * the format's name. Whole-file reads go through imgReadFileBytes, which checks the size before
 * allocating. imgStreamFile feeds rows to a sink instead, decoding a JPEG row by row and any other
 * format whole first. imgSaveFile writes through the durable writer, while imgWriteFileBytes
 * writes in place and removes the file when a write fails; imgFileSize reads only a file's first
 * bytes where the format allows it.
 */
#include "base/imaging/imgCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/imaging/imgCodecs.h"
#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

// Files larger than this are not pictures this layer can hold (imgMaxPixels of 4-byte
// pixels plus generous headers); refusing early keeps a hostile file from filling memory.
constexpr int64_t maxFileBytes = imgMaxPixels * 4 + (int64_t(1) << 24);

// Tiles are written from several threads; the fault seam's handlers are test code that need
// not be thread-safe, so its questions are asked one at a time.
bool faultInjected(vuFileOp_E op, std::u16string_view path) {
    // The function-local static is created only once, even when several threads arrive first at
    // the same time, so every caller shares one lock.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    return vuFileFaultInjected(op, path);
}

// English name of a format, used as the prefix of decode and encode error messages.
const char16_t* formatName(imgFormat_E f) {
    switch (f) {
        case imgFormat_E::Bmp: return u"BMP";
        case imgFormat_E::Gif: return u"GIF";
        case imgFormat_E::Jpeg: return u"JPEG";
        case imgFormat_E::Png: return u"PNG";
        case imgFormat_E::Tiff: return u"TIFF";
        case imgFormat_E::Jp2: return u"JPEG 2000";
        case imgFormat_E::J2k: return u"JPEG 2000 code stream";
        default: return u"unknown";
    }
}

}  // namespace

// Clears out, then decodes by the sniffed format. The JPEG decoder receives rowsReady and reports
// progress itself, while every other format reports once, with the full height, after decoding. A
// false answer from rowsReady counts as a cancel: out is cleared and, for a PNG, error reads "PNG:
// cancelled".
bool imgDecodeMemory(const uint8_t* data, size_t size, imgImage_C& out, std::u16string& error,
                     const imgRowsReady_F& rowsReady, int64_t maxPixels) {
    out.Clear();
    const imgFormat_E format = imgSniffFormat(data, size);
    std::string detail;
    bool ok = false;
    switch (format) {
        case imgFormat_E::Jpeg: ok = imgDecodeJpeg(data, size, out, detail, rowsReady, maxPixels); break;
        case imgFormat_E::Png: ok = imgDecodePng(data, size, out, detail, maxPixels); break;
        case imgFormat_E::Tiff: ok = imgDecodeTiff(data, size, out, detail, maxPixels); break;
        case imgFormat_E::Gif: ok = imgDecodeGif(data, size, out, detail, maxPixels); break;
        case imgFormat_E::Bmp: ok = imgDecodeBmp(data, size, out, detail, maxPixels); break;
        case imgFormat_E::Jp2:
        case imgFormat_E::J2k: ok = imgDecodeJp2(data, size, out, detail, maxPixels); break;
        default:
            error = u"the content is not a picture that can be decoded (BMP, GIF, JPEG, PNG, TIFF or JPEG 2000)";
            return false;
    }
    if (ok && format != imgFormat_E::Jpeg && rowsReady && !rowsReady(out.Height())) {
        ok = false;
        detail = "cancelled";
    }
    // On any failure out is emptied again, so a caller never sees a half-decoded picture; a codec
    // that gave no detail is reported as "cannot be decoded".
    if (!ok) {
        out.Clear();
        error = vuFormat(u"%s: %s", formatName(format), detail.empty() ? "cannot be decoded" : detail.c_str());
    }
    return ok;
}

// why holds either the read error or the decode error, so both end up in one message that names
// the path.
bool imgLoadFile(std::u16string_view path, imgImage_C& out, std::u16string& error,
                 const imgRowsReady_F& rowsReady, int64_t maxPixels) {
    out.Clear();
    std::vector<uint8_t> bytes;
    std::u16string why;
    if (!imgReadFileBytes(path, bytes, why) || !imgDecodeMemory(bytes.data(), bytes.size(), out, why, rowsReady, maxPixels)) {
        error = vuFormat(u"Cannot read image \"%s\": %s.", path, why);
        return false;
    }
    return true;
}

// Streams a picture into sink row by row. A JPEG is decoded straight into the sink, so the full
// picture is never held here; any other format is decoded whole and its rows are then copied out.
bool imgStreamFile(std::u16string_view path, imgRowSink_I& sink, std::u16string& error, int64_t maxPixels) {
    std::vector<uint8_t> bytes;
    std::u16string why;
    if (!imgReadFileBytes(path, bytes, why)) {
        error = vuFormat(u"Cannot read image \"%s\": %s.", path, why);
        return false;
    }
    if (imgSniffFormat(bytes.data(), bytes.size()) == imgFormat_E::Jpeg) {
        std::string detail;
        if (imgDecodeJpegRows(bytes.data(), bytes.size(), sink, detail, maxPixels, 1)) return true;
        error = vuFormat(u"Cannot read image \"%s\": %s: %s.", path, formatName(imgFormat_E::Jpeg),
                         detail.empty() ? "cannot be decoded" : detail.c_str());
        return false;
    }
    imgImage_C whole;
    if (!imgDecodeMemory(bytes.data(), bytes.size(), whole, why, {}, maxPixels)) {
        error = vuFormat(u"Cannot read image \"%s\": %s.", path, why);
        return false;
    }
    // The file bytes are not read again once the picture is decoded.
    bytes = {};
    // The sink is driven as follows: Begin with the size, Row(y) for each row's buffer (null
    // stops), and Done(count) after every 16 rows and after the last. For a height of 40 that is
    // Done(16), Done(32), Done(40); any false from the sink becomes a cancel message.
    bool ok = sink.Begin(whole.Width(), whole.Height());
    for (int y = 0; ok && y < whole.Height(); ++y) {
        uint8_t* row = sink.Row(y);
        ok = row != nullptr;
        // The sink's row must hold at least Stride bytes, the length of one decoded row.
        if (ok) std::memcpy(row, whole.Row(y), whole.Stride());
        if (ok && ((y + 1) % 16 == 0 || y + 1 == whole.Height())) ok = sink.Done(y + 1);
    }
    if (!ok) error = vuFormat(u"Cannot read image \"%s\": cancelled.", path);
    return ok;
}

// Reads at most 32 bytes in one read call and sniffs whatever arrived; a missing, unreadable or
// empty file gives Unknown.
imgFormat_E imgSniffFile(std::u16string_view path) {
    std::u16string ignored;  // unreadable: no format
    vuFd_C f = vuOpenRegularFile(path, ignored);
    if (!f.IsOpen()) return imgFormat_E::Unknown;
    uint8_t head[32];
    const ssize_t n = ::read(f.Get(), head, sizeof head);
    return n > 0 ? imgSniffFormat(head, size_t(n)) : imgFormat_E::Unknown;
}

// A view with no pixels, or a size that imgSizeAllowed rejects, is refused before any encoder
// runs. Jp2 and J2k share one encoder, with J2k passing true and Jp2 false.
bool imgEncodeMemory(const imgImageView_S& view, imgFormat_E format, std::vector<uint8_t>& out,
                     std::u16string& error) {
    out.clear();
    if (!view.pixels || !imgSizeAllowed(view.width, view.height)) {
        error = u"empty picture";
        return false;
    }
    std::string detail;
    bool ok = false;
    switch (format) {
        case imgFormat_E::Jpeg: ok = imgEncodeJpeg(view, out, detail); break;
        case imgFormat_E::Png: ok = imgEncodePng(view, out, detail); break;
        case imgFormat_E::Tiff: ok = imgEncodeTiff(view, out, detail); break;
        case imgFormat_E::Bmp: ok = imgEncodeBmp(view, out, detail); break;
        case imgFormat_E::Jp2: ok = imgEncodeJp2(view, false, out, detail); break;
        case imgFormat_E::J2k: ok = imgEncodeJp2(view, true, out, detail); break;
        default:
            error = vuFormat(u"no encoder for format %d", int(format));
            return false;
    }
    // out is emptied on failure so that partial output is never taken for a file.
    if (!ok) {
        out.clear();
        error = vuFormat(u"%s: %s", formatName(format), detail.empty() ? "cannot be encoded" : detail.c_str());
    }
    return ok;
}

bool imgSaveFile(std::u16string_view path, const imgImageView_S& view, imgFormat_E format,
                 std::u16string& error) {
    std::vector<uint8_t> bytes;
    std::u16string why;
    // Encoding finishes in memory before the file is touched, so an encode failure leaves any
    // existing file as it was.
    if (!imgEncodeMemory(view, format, bytes, why)) {
        error = vuFormat(u"Cannot write image \"%s\": %s.", path, why);
        return false;
    }
    // The durable writer replaces an existing picture only by a whole new one.
    return vuWriteFileDurably(path, bytes.data(), bytes.size(), error);
}

// Reads a regular file whole. The size comes from fstat and is checked against maxFileBytes before
// the buffer is allocated; the loop then reads exactly that many bytes and retries a read
// interrupted by a signal. A read that returns 0 early means the file got shorter, which fails;
// bytes added after the fstat are not read.
bool imgReadFileBytes(std::u16string_view path, std::vector<uint8_t>& out, std::u16string& error) {
    out.clear();
    vuFd_C f = vuOpenRegularFile(path, error);
    struct stat st {};
    if (!f.IsOpen()) return false;
    if (::fstat(f.Get(), &st) != 0) {
        error = vuErrnoText(errno);
        return false;
    }
    if (st.st_size > maxFileBytes) {
        error = vuFormat(u"file of %lld bytes is too large (at most %lld)", (long long)st.st_size, (long long)maxFileBytes);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(f.Get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? vuErrnoText(errno) : u"file shrank while it was read";
            out.clear();
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes in place: the file is created or truncated first, so a failure part-way through removes
// it rather than leave a partial picture. When the fault seam answers yes for Open, the open is
// skipped and creation fails; for Write, nothing is written and the write fails.
bool imgWriteFileBytes(std::u16string_view path, const uint8_t* data, size_t size, std::u16string& error) {
    const std::string native = vuNativePath(path);
    vuFd_C f;
    if (!faultInjected(vuFileOp_E::Open, path))
        f.Reset(::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!f.IsOpen()) {
        error = vuCannotText("create", path, errno);
        return false;
    }
    bool ok = !faultInjected(vuFileOp_E::Write, path);
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(f.Get(), data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // Close is checked too, as a write error may first show up when the file is closed.
    if (ok) ok = f.Close();
    if (!ok) {
        error = vuCannotText("write", path, errno);
        ::unlink(native.c_str());
    }
    return ok;
}

namespace {

// Byte readers for the 32-byte file head: be32At for PNG's big-endian fields, the others for GIF
// and BMP.
uint32_t be32At(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32At(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t le16At(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }

// The size in the first bytes of a PNG, GIF or BMP file.
bool smallHeaderSize(const uint8_t* h, size_t got, imgFormat_E format, int64_t& width, int64_t& height) {
    // Offsets follow each format's fixed layout. A PNG's 8-byte signature and 4-byte chunk length
    // put "IHDR" at 12, with width and height at 16 and 20; a GIF's 6-byte signature puts its
    // screen size at 6; a BMP's 14-byte file header puts its info header at 14.
    switch (format) {
        case imgFormat_E::Png:  // signature, IHDR length, "IHDR", width and height (big-endian)
            if (got < 24 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
            width = be32At(h + 16);
            height = be32At(h + 20);
            return true;
        case imgFormat_E::Gif:  // "GIF8?a", logical screen width and height (little-endian)
            if (got < 10) return false;
            width = le16At(h + 6);
            height = le16At(h + 8);
            return true;
        case imgFormat_E::Bmp: {  // file header, the DIB header's size, width and height
            if (got < 26) return false;
            if (le32At(h + 14) == 12) {
                width = le16At(h + 18);
                height = le16At(h + 20);
            } else {
                width = int32_t(le32At(h + 18));
                height = int32_t(le32At(h + 22));
                if (height < 0) height = -height;  // rows from the top
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace

// Sets width and height to 0 first and returns false when the size cannot be found. PNG, GIF and
// BMP sizes come from the first 32 bytes alone and JPEG from imgJpegHeaderSize on the path, while
// TIFF and JPEG 2000 need the whole file and so are bound by the read size cap.
bool imgFileSize(std::u16string_view path, int& width, int& height) {
    width = height = 0;
    uint8_t head[32] = {};
    size_t got = 0;
    {
        std::u16string ignored;  // unreadable: no size
        // f lives only in this block, so it is gone before the format-specific code opens the path
        // again.
        const vuFd_C f = vuOpenRegularFile(path, ignored);
        if (!f.IsOpen()) return false;
        const ssize_t n = ::read(f.Get(), head, sizeof head);
        if (n <= 0) return false;
        got = size_t(n);
    }
    const imgFormat_E format = imgSniffFormat(head, got);
    int64_t w = 0, h = 0;
    switch (format) {
        case imgFormat_E::Png:
        case imgFormat_E::Gif:
        case imgFormat_E::Bmp:
            if (!smallHeaderSize(head, got, format, w, h)) return false;
            break;
        case imgFormat_E::Jpeg: {
            int fw = 0, fh = 0;
            if (!imgJpegHeaderSize(path, fw, fh)) return false;
            w = fw;
            h = fh;
            break;
        }
        case imgFormat_E::Tiff:
        case imgFormat_E::Jp2:
        case imgFormat_E::J2k: {
            std::vector<uint8_t> bytes;
            std::u16string error;
            int fw = 0, fh = 0;
            if (!imgReadFileBytes(path, bytes, error)) return false;
            const bool ok = format == imgFormat_E::Tiff ? imgTiffSize(bytes.data(), bytes.size(), fw, fh)
                                                        : imgJp2Size(bytes.data(), bytes.size(), fw, fh);
            if (!ok) return false;
            w = fw;
            h = fh;
            break;
        }
        default: return false;
    }
    // Sides come from raw 16- or 32-bit fields (a PNG side can read as 4294967295), so they are
    // checked with imgSidesAllowed before narrowing to int.
    if (!imgSidesAllowed(w, h)) return false;
    width = int(w);
    height = int(h);
    return true;
}
