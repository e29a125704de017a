// JPEG through libjpeg-turbo: decoding with the libjpeg API, so that rows can be handed on as
// they arrive, and encoding with TurboJPEG, which needs no longjmp.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>  // the warning codes
#include <turbojpeg.h>

#include "base/imaging/imgCodecs.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

struct jpegError_S {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool dataLost;  // a warning that pixels are missing or made up: the picture is refused
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<jpegError_S*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

// libjpeg goes on after data that ends early or does not decode, filling grey, and only warns.
// Those warnings refuse the picture (a map that is mostly grey is no map); the ones it recovers
// from without losing a pixel (stray bytes between segments, say) are left alone.
void jpegWarning(j_common_ptr cinfo, int level) {
    if (level != -1) return;  // trace messages
    auto* err = reinterpret_cast<jpegError_S*>(cinfo->err);
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
        if (!err->dataLost) cinfo->err->format_message(cinfo, err->message);
        err->dataLost = true;
        break;
    default:
        break;
    }
}

struct fileClose_S {
    FILE* f = nullptr;
    ~fileClose_S() {
        if (f) std::fclose(f);
    }
};

// Owns the decompressor; jpeg_destroy_decompress runs whatever way decoding ended.
struct jpegDecoder_S {
    jpeg_decompress_struct cinfo{};
    jpegError_S err{};
    bool created = false;
    ~jpegDecoder_S() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Adobe writes CMYK inverted (0 = full ink); libjpeg hands the bytes on as stored.
void cmykRowToRgb(const uint8_t* cmyk, uint8_t* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = uint8_t((c * k + 127) / 255);
        rgb[1] = uint8_t((m * k + 127) / 255);
        rgb[2] = uint8_t((y * k + 127) / 255);
    }
}

// A file read in large blocks as decoding goes, into a buffer its caller owns. libjpeg's own
// file source reads 4 KB at a time, and its Huffman decoder takes its fast path only while a
// few kilobytes of data lie ahead in the buffer: with large blocks it nearly always does.
struct jpegFileSource_S {
    jpeg_source_mgr mgr;  // first: libjpeg hands back a pointer to it
    int fd;
    JOCTET* buffer;
    size_t capacity;      // at least 2 bytes
    bool started;
    imgRowSink_I* sink;   // asked before each read whether to stop; may be none
    bool cancelled;       // the read stopped because the sink said so
};
constexpr size_t jpegReadBlock = size_t(256) << 10;

void fileSourceInit(j_decompress_ptr) {}
void fileSourceTerm(j_decompress_ptr) {}

boolean fileSourceFill(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<jpegFileSource_S*>(cinfo->src);
    if (src->sink && src->sink->Cancelled()) {
        src->cancelled = true;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    ssize_t n = 0;
    do n = ::read(src->fd, src->buffer, src->capacity);
    while (n < 0 && errno == EINTR);
    if (n < 0) ERREXIT(cinfo, JERR_FILE_READ);
    if (n == 0) {
        if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // As libjpeg does at an early end: a warning (the picture is refused, see
        // jpegWarning) and an end marker, so that the decoder stops cleanly.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->mgr.next_input_byte = src->buffer;
    src->mgr.bytes_in_buffer = size_t(n);
    src->started = true;
    return TRUE;
}

void fileSourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        fileSourceFill(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void useFileSource(j_decompress_ptr cinfo, jpegFileSource_S& src) {
    src.mgr.init_source = fileSourceInit;
    src.mgr.fill_input_buffer = fileSourceFill;
    src.mgr.skip_input_data = fileSourceSkip;
    src.mgr.resync_to_restart = jpeg_resync_to_restart;
    src.mgr.term_source = fileSourceTerm;
    src.mgr.next_input_byte = nullptr;
    src.mgr.bytes_in_buffer = 0;
    src.started = false;
    cinfo->src = &src.mgr;
}

// Everything that can longjmp happens here; its locals are all trivially destructible and the
// objects it fills belong to the caller, so the jump skips no destructor.
// The compressed data: bytes in memory, or a file read as decoding goes (file not null).
struct jpegSource_S {
    const uint8_t* data = nullptr;
    size_t size = 0;
    jpegFileSource_S* file = nullptr;
};

bool decodeWithJump(jpegDecoder_S& d, const jpegSource_S& source, imgRowSink_I& sink,
                    std::vector<uint8_t>& cmykRow, int64_t maxPixels, int scale, std::string& detail) {
    if (setjmp(d.err.jump)) {
        detail = source.file && source.file->cancelled ? "cancelled" : d.err.message;
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    if (source.file) useFileSource(&d.cinfo, *source.file);
    else jpeg_mem_src(&d.cinfo, source.data, static_cast<unsigned long>(source.size));
    jpeg_read_header(&d.cinfo, TRUE);
    if (!imgSizeAllowed(d.cinfo.image_width, d.cinfo.image_height, maxPixels)) {
        detail = "picture size out of range";
        return false;
    }
    const bool isCmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = isCmyk ? JCS_CMYK : JCS_RGB;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = static_cast<unsigned>(scale);
    jpeg_start_decompress(&d.cinfo);  // reads every scan of a progressive picture
    if (d.err.dataLost) {
        detail = d.err.message;
        return false;
    }
    const int width = int(d.cinfo.output_width), height = int(d.cinfo.output_height);
    if (!sink.Begin(width, height)) {
        detail = "out of memory";
        return false;
    }
    if (isCmyk) cmykRow.resize(size_t(width) * 4);
    const bool inverted = d.cinfo.saw_Adobe_marker;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = int(d.cinfo.output_scanline);
        uint8_t* row = sink.Row(y);
        if (!row) {
            detail = "cancelled";
            return false;
        }
        JSAMPROW rows[1] = {isCmyk ? cmykRow.data() : row};
        if (jpeg_read_scanlines(&d.cinfo, rows, 1) != 1) {
            detail = "unexpected end of data";
            return false;
        }
        if (d.err.dataLost) {
            detail = d.err.message;
            return false;
        }
        if (isCmyk) cmykRowToRgb(cmykRow.data(), row, width, inverted);
        if (((y + 1) % 16 == 0 || y + 1 == height) && !sink.Done(y + 1)) {
            detail = "cancelled";
            return false;
        }
    }
    jpeg_finish_decompress(&d.cinfo);  // reads on to the end marker
    if (d.err.dataLost) {
        detail = d.err.message;
        return false;
    }
    return true;
}

}  // namespace

namespace {

bool decodeRows(const jpegSource_S& source, imgRowSink_I& sink, std::string& detail, int64_t maxPixels, int scale) {
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8) {
        detail = "no such reduction";
        return false;
    }
    jpegDecoder_S d;
    d.cinfo.err = jpeg_std_error(&d.err.mgr);
    d.err.mgr.error_exit = jpegErrorExit;
    d.err.mgr.emit_message = jpegWarning;
    std::vector<uint8_t> cmykRow;
    return decodeWithJump(d, source, sink, cmykRow, maxPixels, scale, detail);
}

}  // namespace

bool imgDecodeJpegRows(const uint8_t* data, size_t size, imgRowSink_I& sink, std::string& detail,
                       int64_t maxPixels, int scale) {
    return decodeRows({data, size, nullptr}, sink, detail, maxPixels, scale);
}

bool imgStreamJpegFile(std::u16string_view path, imgRowSink_I& sink, std::u16string& error, int scale,
                       int64_t maxPixels) {
    std::string detail;
    fileClose_S file;
    struct stat st {};
    if (!(file.f = std::fopen(vuNativePath(path).c_str(), "rbe"))) detail = vuUtf16ToUtf8(vuErrnoText(errno));
    else if (::fstat(::fileno(file.f), &st) != 0 || !S_ISREG(st.st_mode)) detail = "not a regular file";
    else if (imgSniffFile(path) != imgFormat_E::Jpeg) detail = "not a JPEG file";
    else {
        const std::unique_ptr<JOCTET[]> buffer(new (std::nothrow) JOCTET[jpegReadBlock]);
        jpegFileSource_S source{};
        source.fd = ::fileno(file.f);
        source.buffer = buffer.get();
        source.capacity = jpegReadBlock;
        source.sink = &sink;
        if (!buffer) detail = "out of memory";
        else if (decodeRows({nullptr, 0, &source}, sink, detail, maxPixels, scale)) return true;
    }
    error = vuFormat(u"Cannot read image \"%s\": JPEG: %s.", path, detail.empty() ? "cannot be decoded" : detail.c_str());
    return false;
}

namespace {

// Reads the headers up to the first scan from the file, no further; may longjmp (see above).
bool headerWithJump(jpegDecoder_S& d, FILE* file, int& width, int& height) {
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_stdio_src(&d.cinfo, file);
    jpeg_read_header(&d.cinfo, TRUE);
    width = int(d.cinfo.image_width);
    height = int(d.cinfo.image_height);
    return true;
}

}  // namespace

bool imgJpegFileSize(std::u16string_view path, int& width, int& height) {
    int w = 0, h = 0;
    width = height = 0;
    if (!imgJpegHeaderSize(path, w, h) || !imgSizeAllowed(w, h)) return false;
    width = w;
    height = h;
    return true;
}

bool imgJpegHeaderSize(std::u16string_view path, int& width, int& height) {
    width = height = 0;
    if (imgSniffFile(path) != imgFormat_E::Jpeg) return false;
    fileClose_S file{std::fopen(vuNativePath(path).c_str(), "rbe")};
    if (!file.f) return false;
    jpegDecoder_S d;
    d.cinfo.err = jpeg_std_error(&d.err.mgr);
    d.err.mgr.error_exit = jpegErrorExit;
    d.err.mgr.emit_message = jpegWarning;
    int w = 0, h = 0;
    if (!headerWithJump(d, file.f, w, h) || !imgSidesAllowed(w, h)) return false;
    width = w;
    height = h;
    return true;
}

bool imgDecodeJpeg(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail,
                   const imgRowsReady_F& rowsReady, int64_t maxPixels) {
    imgImageSink_C sink(out, rowsReady);
    if (imgDecodeJpegRows(data, size, sink, detail, maxPixels, 1)) return true;
    out.Clear();
    return false;
}

namespace {

// One encode into buffer (tjAlloc'ed, grown when too small). Returns false with detail set.
bool encodeInto(tjhandle handle, const imgImageView_S& view, unsigned char*& buffer, size_t& capacity,
                size_t& size, std::string& detail) {
    size = 0;
    if (!handle) {
        detail = "cannot start the encoder";
        return false;
    }
    const size_t need = tjBufSize(view.width, view.height, TJSAMP_420);
    if (need > capacity) {
        if (buffer) tjFree(buffer);
        buffer = tjAlloc(static_cast<int>(need));
        capacity = buffer ? need : 0;
        if (!buffer) {
            detail = "out of memory";
            return false;
        }
    }
    unsigned long written = static_cast<unsigned long>(capacity);
    if (tjCompress2(handle, view.pixels, view.width, static_cast<int>(view.stride), view.height, TJPF_RGB,
                    &buffer, &written, TJSAMP_420, imgJpegQuality, TJFLAG_NOREALLOC) != 0) {
        detail = tjGetErrorStr2(handle);
        return false;
    }
    size = written;
    return true;
}

}  // namespace

imgJpegEncoder_C::imgJpegEncoder_C() : handle_(tjInitCompress()) {}

imgJpegEncoder_C::~imgJpegEncoder_C() {
    if (data_) tjFree(data_);
    if (handle_) tjDestroy(static_cast<tjhandle>(handle_));
}

bool imgJpegEncoder_C::Encode(const imgImageView_S& view, std::u16string& error) {
    std::string detail;
    if (!view.pixels || !imgSizeAllowed(view.width, view.height)) detail = "empty picture";
    else if (encodeInto(static_cast<tjhandle>(handle_), view, data_, capacity_, size_, detail)) return true;
    error = u"JPEG: " + vuUtf8ToUtf16(detail);
    size_ = 0;
    return false;
}

bool imgEncodeJpeg(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail) {
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    size_t capacity = 0, size = 0;
    const bool ok = encodeInto(handle, view, buffer, capacity, size, detail);
    if (ok) out.assign(buffer, buffer + size);
    if (buffer) tjFree(buffer);
    if (handle) tjDestroy(handle);
    return ok;
}
