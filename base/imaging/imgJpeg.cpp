// JPEG through libjpeg-turbo: decoding with the libjpeg API, so that rows can be handed on as
// they arrive, and encoding with TurboJPEG, which needs no longjmp.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

void sourceInit(j_decompress_ptr) {}
void sourceTerm(j_decompress_ptr) {}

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

// Skips through whichever source is in use, refilling it as it goes.
void sourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        (*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

// Has cinfo read from src, which fill refills.
void useSource(j_decompress_ptr cinfo, jpeg_source_mgr& src, boolean (*fill)(j_decompress_ptr)) {
    src.init_source = sourceInit;
    src.fill_input_buffer = fill;
    src.skip_input_data = sourceSkip;
    src.resync_to_restart = jpeg_resync_to_restart;
    src.term_source = sourceTerm;
    src.next_input_byte = nullptr;
    src.bytes_in_buffer = 0;
    cinfo->src = &src;
}

void useFileSource(j_decompress_ptr cinfo, jpegFileSource_S& src) {
    useSource(cinfo, src.mgr, fileSourceFill);
    src.started = false;
}

// A compressed stream held in memory in blocks: the compressor adds blocks as it writes, the
// decompressor frees each block once it has read it, so the stream's memory shrinks while the
// picture it decodes into grows. Blocks as large as the file's reads: a cancel is seen as often.
// Each block is mapped on its own and so goes back to the system when freed (malloc would keep
// freed blocks of this size for later, beside the picture).
constexpr size_t jpegBlockBytes = jpegReadBlock;

struct jpegBlock_S {
    jpegBlock_S* next;
    size_t used;
    JOCTET data[jpegBlockBytes];
};

jpegBlock_S* newBlock() {
    void* p = ::mmap(nullptr, sizeof(jpegBlock_S), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* block = static_cast<jpegBlock_S*>(p);
    block->next = nullptr;
    block->used = 0;
    return block;
}

struct jpegBlocks_S {
    jpegBlock_S* first = nullptr;
    jpegBlock_S* last = nullptr;
    ~jpegBlocks_S() {
        while (first) DropFirst();
    }
    void DropFirst() {
        jpegBlock_S* gone = first;
        first = gone->next;
        if (!first) last = nullptr;
        ::munmap(gone, sizeof(jpegBlock_S));
    }
};

// Writes into new blocks; asks the sink before each new one whether to stop.
struct jpegBlockDest_S {
    jpeg_destination_mgr mgr;  // first: libjpeg hands back a pointer to it
    jpegBlocks_S* blocks;
    imgRowSink_I* sink;
    bool cancelled;
};

void blockDestNext(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<jpegBlockDest_S*>(cinfo->dest);
    jpegBlock_S* block = newBlock();
    if (!block) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    if (dest->blocks->last) dest->blocks->last->next = block;
    else dest->blocks->first = block;
    dest->blocks->last = block;
    dest->mgr.next_output_byte = block->data;
    dest->mgr.free_in_buffer = jpegBlockBytes;
}

void blockDestInit(j_compress_ptr cinfo) { blockDestNext(cinfo); }

boolean blockDestEmpty(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<jpegBlockDest_S*>(cinfo->dest);
    dest->blocks->last->used = jpegBlockBytes;
    if (dest->sink && dest->sink->Cancelled()) {
        dest->cancelled = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    blockDestNext(cinfo);
    return TRUE;
}

void blockDestTerm(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<jpegBlockDest_S*>(cinfo->dest);
    dest->blocks->last->used = jpegBlockBytes - dest->mgr.free_in_buffer;
}

// Reads the blocks in order, freeing each once read; asks the sink before each block.
struct jpegBlockSource_S {
    jpeg_source_mgr mgr;  // first: libjpeg hands back a pointer to it
    jpegBlocks_S* blocks;
    bool started;
    imgRowSink_I* sink;
    bool cancelled;
};

boolean blockSourceFill(j_decompress_ptr cinfo) {
    static const JOCTET endMarker[2] = {0xFF, JPEG_EOI};
    auto* src = reinterpret_cast<jpegBlockSource_S*>(cinfo->src);
    if (src->sink && src->sink->Cancelled()) {
        src->cancelled = true;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    // libjpeg asks for more only once the block before is used up.
    if (src->started && src->blocks->first) src->blocks->DropFirst();
    src->started = true;
    while (src->blocks->first && src->blocks->first->used == 0) src->blocks->DropFirst();
    if (!src->blocks->first) {
        WARNMS(cinfo, JWRN_JPEG_EOF);  // as at a file's early end
        src->mgr.next_input_byte = endMarker;
        src->mgr.bytes_in_buffer = sizeof endMarker;
        return TRUE;
    }
    src->mgr.next_input_byte = src->blocks->first->data;
    src->mgr.bytes_in_buffer = src->blocks->first->used;
    return TRUE;
}

void useBlockSource(j_decompress_ptr cinfo, jpegBlockSource_S& src) {
    useSource(cinfo, src.mgr, blockSourceFill);
    src.started = false;
}

// Owns the compressor of a rewrite; jpeg_destroy_compress runs whatever way it ended.
struct jpegEncoder_S {
    jpeg_compress_struct cinfo{};
    bool created = false;
    ~jpegEncoder_S() {
        if (created) jpeg_destroy_compress(&cinfo);
    }
};

// What a progressive picture's sequential rewrite uses; the caller owns it.
struct jpegRewrite_S {
    jpegBlocks_S blocks;
    jpegEncoder_S encoder;
    jpegBlockDest_S dest{};
    jpegBlockSource_S source{};
};

// How a decode reads a progressive picture.
enum class jpegProgressive_E {
    AllScans,    // as libjpeg does: every coefficient held until the rows are made
    Sequential,  // rewritten as a sequential stream first (see imgStreamJpegFile)
};

// Everything that can longjmp happens here; its locals are all trivially destructible and the
// objects it fills belong to the caller, so the jump skips no destructor.
// The compressed data: bytes in memory, or a file read as decoding goes (file not null).
struct jpegSource_S {
    const uint8_t* data = nullptr;
    size_t size = 0;
    jpegFileSource_S* file = nullptr;
};

// True once a progressive picture's scans so far hold the DC of every component.
bool hasEveryDc(const jpeg_decompress_struct& cinfo) {
    for (int c = 0; c < cinfo.num_components; ++c)
        if (cinfo.coef_bits[c][0] < 0) return false;
    return true;
}

// Reads input until ready holds or the end marker is reached. May longjmp (see below).
template <typename F>
void consumeUntil(jpegDecoder_S& d, F ready) {
    for (;;) {
        const int got = jpeg_consume_input(&d.cinfo);
        if (got == JPEG_REACHED_EOI || ready(got)) return;
        if (got == JPEG_SUSPENDED) ERREXIT(&d.cinfo, JERR_FILE_READ);  // the sources never suspend
    }
}

// Hands the rows of the output pass d has begun to sink, top down. False (detail set) when the
// sink stops or data is lost. May longjmp (see below).
bool readRows(jpegDecoder_S& d, imgRowSink_I& sink, bool isCmyk, bool inverted, std::vector<uint8_t>& cmykRow,
              std::string& detail) {
    const int width = int(d.cinfo.output_width), height = int(d.cinfo.output_height);
    if (!sink.Begin(width, height)) {
        detail = "out of memory";
        return false;
    }
    if (isCmyk) cmykRow.resize(size_t(width) * 4);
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
    return true;
}

bool isCmykFrame(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// The 1/8 picture of the progressive picture d has begun, into preview, from its first scans:
// they are read up to the one that completes every component's DC, all that 1/8 is made of.
// A preview that stops or loses data only ends the preview (detail is left empty). May
// longjmp (see below).
void previewFirstScans(jpegDecoder_S& d, imgRowSink_I& preview, bool inverted, std::vector<uint8_t>& cmykRow,
                       std::string& detail) {
    d.cinfo.buffered_image = TRUE;
    d.cinfo.do_block_smoothing = FALSE;  // guesses at missing detail that 1/8 never shows
    d.cinfo.out_color_space = isCmykFrame(d.cinfo) ? JCS_CMYK : JCS_RGB;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 8;
    jpeg_start_decompress(&d.cinfo);  // buffered: reads no scan yet
    consumeUntil(d, [&d](int got) { return got == JPEG_SCAN_COMPLETED && hasEveryDc(d.cinfo); });
    if (d.err.dataLost) return;  // the whole decode reports it
    jpeg_start_output(&d.cinfo, d.cinfo.input_scan_number);
    readRows(d, preview, isCmykFrame(d.cinfo), inverted, cmykRow, detail);
    detail.clear();
    jpeg_finish_output(&d.cinfo);  // also when the rows stopped early
}

// What became of a progressive picture's rewrite, and of a decode.
enum class jpegOutcome_E {
    Done,     // rewritten (or decoded)
    Failed,   // detail says why
    OneStep,  // cannot be rewritten exactly: decode it again the one-step way
};

// True when every coefficient of components [0, count) in coefficients lies in [lo, hi] and
// every DC in [dcLo, dcHi] (the DC is the block's first coefficient).
bool coefficientsWithin(jpeg_decompress_struct& cinfo, jvirt_barray_ptr* coefficients, int lo, int hi, int dcLo,
                        int dcHi) {
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
            JBLOCKARRAY rows = (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                                 coefficients[c], row, 1, FALSE);
            const JCOEF* v = rows[0][0];
            const size_t count = size_t(comp.width_in_blocks) * DCTSIZE2;
            // One pass that the compiler turns into vector code; the DC is looked at only when
            // something lies outside the AC range (a DC of -1024 is legal, an AC is not).
            int least = 0, most = 0;
            for (size_t i = 0; i < count; ++i) {
                least = std::min(least, int(v[i]));
                most = std::max(most, int(v[i]));
            }
            if (least >= lo && most <= hi) continue;
            for (size_t i = 0; i < count; ++i) {
                const bool dc = i % DCTSIZE2 == 0;
                if (v[i] < (dc ? dcLo : lo) || v[i] > (dc ? dcHi : hi)) return false;
            }
        }
    }
    return true;
}

// True when a sequential stream of the coefficients read decodes to exactly the picture that
// decoding the progressive file the one-step way gives (libjpeg's own path, which djpeg takes):
//  1. Every coefficient of every component has come in whole (coef_bits all 0). With any
//     missing or unrefined (DC-only scans, a component without AC scans, a point transform
//     never refined), the one-step decode smooths the blocks; the sequential decode cannot.
//  2. Each component's table is the one its slot holds at the end: the one-step decode keeps
//     the table in use at a component's first scan, the rewrite writes the slot's (a table
//     defined again after the first scan, or never defined, is refused by libjpeg's copy).
//  3. Every coefficient fits the 8-bit sequential coding: AC within +-1023, DC within -1024 to
//     1023 (its differences then fit 11 bits). A malformed file can hold more; the rewrite
//     would fail on it or write other values.
bool rewriteIsExact(jpeg_decompress_struct& cinfo, jvirt_barray_ptr* coefficients) {
    for (int c = 0; c < cinfo.num_components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k)
            if (!cinfo.coef_bits || cinfo.coef_bits[c][k] != 0) return false;  // 1
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const JQUANT_TBL* slot = comp.quant_tbl_no >= 0 && comp.quant_tbl_no < NUM_QUANT_TBLS
                                     ? cinfo.quant_tbl_ptrs[comp.quant_tbl_no]
                                     : nullptr;
        if (!slot || !comp.quant_table) return false;  // 2
        if (std::memcmp(slot->quantval, comp.quant_table->quantval, sizeof slot->quantval) != 0) return false;
    }
    return coefficientsWithin(cinfo, coefficients, -1023, 1023, -1024, 1023);  // 3
}

// Reads every coefficient of the progressive picture d has begun, writes them unchanged as one
// sequential stream into rewrite's blocks, frees them, and leaves d reading that stream with
// its header read. Failed (detail set) when the picture loses data; OneStep when the stream
// would not give the same picture (rewriteIsExact), d then stopped. May longjmp (see below).
jpegOutcome_E rewriteSequential(jpegDecoder_S& d, jpegRewrite_S& rewrite, imgRowSink_I& sink, std::string& detail) {
    // After a preview the decoder is in buffered-image mode, which hands out the coefficients
    // as they stand: the rest of the file is read first.
    if (d.cinfo.buffered_image) consumeUntil(d, [](int) { return false; });
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&d.cinfo);
    if (d.err.dataLost) {
        detail = d.err.message;
        return jpegOutcome_E::Failed;
    }
    if (!rewriteIsExact(d.cinfo, coefficients)) return jpegOutcome_E::OneStep;
    jpeg_compress_struct& out = rewrite.encoder.cinfo;
    out.err = d.cinfo.err;
    jpeg_create_compress(&out);
    rewrite.encoder.created = true;
    jpeg_copy_critical_parameters(&d.cinfo, &out);  // sequential, standard Huffman tables
    rewrite.dest.mgr.init_destination = blockDestInit;
    rewrite.dest.mgr.empty_output_buffer = blockDestEmpty;
    rewrite.dest.mgr.term_destination = blockDestTerm;
    rewrite.dest.blocks = &rewrite.blocks;
    rewrite.dest.sink = &sink;
    out.dest = &rewrite.dest.mgr;
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    rewrite.encoder.created = false;
    jpeg_destroy_decompress(&d.cinfo);  // the coefficients go
    d.created = false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    rewrite.source.blocks = &rewrite.blocks;
    rewrite.source.sink = &sink;
    useBlockSource(&d.cinfo, rewrite.source);
    jpeg_read_header(&d.cinfo, TRUE);
    return jpegOutcome_E::Done;
}

jpegOutcome_E decodeWithJump(jpegDecoder_S& d, jpegRewrite_S& rewrite, const jpegSource_S& source, imgRowSink_I& sink,
                             imgRowSink_I* preview, std::vector<uint8_t>& cmykRow, int64_t maxPixels, int scale,
                             jpegProgressive_E progressive, std::string& detail) {
    constexpr jpegOutcome_E failed = jpegOutcome_E::Failed;
    if (setjmp(d.err.jump)) {
        const bool cancelled = (source.file && source.file->cancelled) || rewrite.dest.cancelled || rewrite.source.cancelled;
        detail = cancelled ? "cancelled" : d.err.message;
        return failed;
    }
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    if (source.file) useFileSource(&d.cinfo, *source.file);
    else jpeg_mem_src(&d.cinfo, source.data, static_cast<unsigned long>(source.size));
    jpeg_read_header(&d.cinfo, TRUE);
    if (!imgSizeAllowed(d.cinfo.image_width, d.cinfo.image_height, maxPixels)) {
        detail = "picture size out of range";
        return failed;
    }
    // The rewrite marks CMYK with an Adobe marker of its own: the file's tells how ink is stored.
    const bool inverted = d.cinfo.saw_Adobe_marker;
    if (d.cinfo.progressive_mode && progressive == jpegProgressive_E::Sequential) {
        if (preview) previewFirstScans(d, *preview, inverted, cmykRow, detail);
        const jpegOutcome_E rewritten = rewriteSequential(d, rewrite, sink, detail);
        if (rewritten != jpegOutcome_E::Done) return rewritten;
    }
    const bool isCmyk = isCmykFrame(d.cinfo);
    d.cinfo.out_color_space = isCmyk ? JCS_CMYK : JCS_RGB;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = static_cast<unsigned>(scale);
    jpeg_start_decompress(&d.cinfo);  // reads every scan of a progressive picture
    if (d.err.dataLost) {
        detail = d.err.message;
        return failed;
    }
    if (!readRows(d, sink, isCmyk, inverted, cmykRow, detail)) return failed;
    jpeg_finish_decompress(&d.cinfo);  // reads on to the end marker
    if (d.err.dataLost) {
        detail = d.err.message;
        return failed;
    }
    return jpegOutcome_E::Done;
}

}  // namespace

namespace {

bool decodeRows(const jpegSource_S& source, imgRowSink_I& sink, std::string& detail, int64_t maxPixels, int scale,
                jpegProgressive_E progressive = jpegProgressive_E::AllScans, imgRowSink_I* preview = nullptr) {
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8) {
        detail = "no such reduction";
        return false;
    }
    std::vector<uint8_t> cmykRow;
    const auto decode = [&](jpegProgressive_E how, imgRowSink_I* first) {
        jpegRewrite_S rewrite;  // outlives the decoder, which may read from its blocks
        jpegDecoder_S d;
        d.cinfo.err = jpeg_std_error(&d.err.mgr);
        d.err.mgr.error_exit = jpegErrorExit;
        d.err.mgr.emit_message = jpegWarning;
        return decodeWithJump(d, rewrite, source, sink, first, cmykRow, maxPixels, scale, how, detail);
    };
    jpegOutcome_E outcome = decode(progressive, preview);
    if (outcome == jpegOutcome_E::OneStep) {
        // Read again from the start (only a file is rewritten), holding every coefficient
        // until the rows are made; no rows went to the sink yet.
        jpegFileSource_S* file = source.file;
        if (!file || ::lseek(file->fd, 0, SEEK_SET) != 0) {
            detail = "cannot read the file again";
            return false;
        }
        file->started = false;
        outcome = decode(jpegProgressive_E::AllScans, nullptr);
    }
    return outcome == jpegOutcome_E::Done;
}

}  // namespace

bool imgDecodeJpegRows(const uint8_t* data, size_t size, imgRowSink_I& sink, std::string& detail,
                       int64_t maxPixels, int scale) {
    return decodeRows({data, size, nullptr}, sink, detail, maxPixels, scale);
}

namespace {

bool streamFile(std::u16string_view path, imgRowSink_I& sink, imgRowSink_I* preview, std::u16string& error,
                int scale, int64_t maxPixels) {
    std::string detail;
    fileClose_S file;
    std::u16string why;
    if (!(file.f = vuOpenRegularFileStream(path, why))) detail = vuUtf16ToUtf8(why);
    else if (imgSniffFile(path) != imgFormat_E::Jpeg) detail = "not a JPEG file";
    else {
        const std::unique_ptr<JOCTET[]> buffer(new (std::nothrow) JOCTET[jpegReadBlock]);
        jpegFileSource_S source{};
        source.fd = ::fileno(file.f);
        source.buffer = buffer.get();
        source.capacity = jpegReadBlock;
        source.sink = &sink;
        // Reduced, the rows are small beside the coefficients: a rewrite would only cost time.
        const jpegProgressive_E progressive = scale == 1 ? jpegProgressive_E::Sequential : jpegProgressive_E::AllScans;
        if (!buffer) detail = "out of memory";
        else if (decodeRows({nullptr, 0, &source}, sink, detail, maxPixels, scale, progressive, preview)) return true;
    }
    error = vuFormat(u"Cannot read image \"%s\": JPEG: %s.", path, detail.empty() ? "cannot be decoded" : detail.c_str());
    return false;
}

}  // namespace

bool imgStreamJpegFile(std::u16string_view path, imgRowSink_I& sink, std::u16string& error, int scale,
                       int64_t maxPixels) {
    return streamFile(path, sink, nullptr, error, scale, maxPixels);
}

bool imgStreamJpegFileWithPreview(std::u16string_view path, imgRowSink_I& preview, imgRowSink_I& sink,
                                  std::u16string& error, int64_t maxPixels) {
    return streamFile(path, sink, &preview, error, 1, maxPixels);
}

namespace {

// Reads the headers up to the first scan from the file, no further; may longjmp (see above).
bool headerWithJump(jpegDecoder_S& d, FILE* file, int& width, int& height, bool& progressive) {
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_stdio_src(&d.cinfo, file);
    jpeg_read_header(&d.cinfo, TRUE);
    width = int(d.cinfo.image_width);
    height = int(d.cinfo.image_height);
    progressive = d.cinfo.progressive_mode;
    return true;
}

// The headers of a JPEG file up to its first scan; false when it is none or cannot be read.
bool readHeader(std::u16string_view path, int& width, int& height, bool& progressive) {
    if (imgSniffFile(path) != imgFormat_E::Jpeg) return false;
    std::u16string ignored;  // unreadable: no header
    fileClose_S file{vuOpenRegularFileStream(path, ignored)};
    if (!file.f) return false;
    jpegDecoder_S d;
    d.cinfo.err = jpeg_std_error(&d.err.mgr);
    d.err.mgr.error_exit = jpegErrorExit;
    d.err.mgr.emit_message = jpegWarning;
    return headerWithJump(d, file.f, width, height, progressive);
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
    int w = 0, h = 0;
    bool progressive = false;
    if (!readHeader(path, w, h, progressive) || !imgSidesAllowed(w, h)) return false;
    width = w;
    height = h;
    return true;
}

bool imgJpegFileIsProgressive(std::u16string_view path) {
    int w = 0, h = 0;
    bool progressive = false;
    return readHeader(path, w, h, progressive) && progressive;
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
