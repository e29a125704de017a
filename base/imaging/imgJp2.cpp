// JPEG 2000 through openjpeg, on memory streams: JP2 files and bare code streams.
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/imaging/imgCodecs.h"

namespace {

struct memoryStream_S {
    const uint8_t* data = nullptr;         // reading
    size_t size = 0;
    std::vector<uint8_t>* sink = nullptr;  // writing
    size_t pos = 0;
    size_t Total() const { return sink ? sink->size() : size; }
};

OPJ_SIZE_T streamRead(void* buf, OPJ_SIZE_T n, void* user) {
    auto* s = static_cast<memoryStream_S*>(user);
    if (s->pos >= s->size) return OPJ_SIZE_T(-1);
    const size_t k = std::min(size_t(n), s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, k);
    s->pos += k;
    return k;
}

OPJ_SIZE_T streamWrite(void* buf, OPJ_SIZE_T n, void* user) {
    auto* s = static_cast<memoryStream_S*>(user);
    if (s->pos + n > s->sink->size()) s->sink->resize(s->pos + n);
    std::memcpy(s->sink->data() + s->pos, buf, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T streamSkip(OPJ_OFF_T n, void* user) {
    auto* s = static_cast<memoryStream_S*>(user);
    const int64_t target = int64_t(s->pos) + n;
    if (target < 0 || (!s->sink && uint64_t(target) > s->size)) return -1;
    s->pos = size_t(target);
    return n;
}

OPJ_BOOL streamSeek(OPJ_OFF_T n, void* user) {
    auto* s = static_cast<memoryStream_S*>(user);
    if (n < 0 || (!s->sink && uint64_t(n) > s->size)) return OPJ_FALSE;
    s->pos = size_t(n);
    return OPJ_TRUE;
}

void onError(const char* msg, void* user) {
    auto* detail = static_cast<std::string*>(user);
    if (detail->empty() && msg) {
        *detail = msg;
        while (!detail->empty() && (detail->back() == '\n' || detail->back() == ' ')) detail->pop_back();
    }
}
void onMessage(const char*, void*) {}

struct codecFree { void operator()(opj_codec_t* c) const noexcept { opj_destroy_codec(c); } };
struct streamFree { void operator()(opj_stream_t* s) const noexcept { opj_stream_destroy(s); } };
struct imageFree { void operator()(opj_image_t* i) const noexcept { opj_image_destroy(i); } };
using codecPtr = std::unique_ptr<opj_codec_t, codecFree>;
using streamPtr = std::unique_ptr<opj_stream_t, streamFree>;
using imagePtr = std::unique_ptr<opj_image_t, imageFree>;

streamPtr makeStream(memoryStream_S& s, bool input) {
    streamPtr stream(opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE));
    if (!stream) return nullptr;
    opj_stream_set_user_data(stream.get(), &s, nullptr);
    if (input) {
        opj_stream_set_read_function(stream.get(), streamRead);
        opj_stream_set_user_data_length(stream.get(), s.size);
    } else {
        opj_stream_set_write_function(stream.get(), streamWrite);
    }
    opj_stream_set_skip_function(stream.get(), streamSkip);
    opj_stream_set_seek_function(stream.get(), streamSeek);
    return stream;
}

// A component sample scaled to 0..255.
inline int sampleAt(const opj_image_comp_t& c, uint32_t x, uint32_t y) {
    const uint32_t cx = std::min(x / std::max<uint32_t>(c.dx, 1), c.w - 1);
    const uint32_t cy = std::min(y / std::max<uint32_t>(c.dy, 1), c.h - 1);
    int64_t v = c.data[size_t(cy) * c.w + cx];
    if (c.sgnd) v += int64_t(1) << (c.prec - 1);
    const int64_t max = (int64_t(1) << c.prec) - 1;
    v = std::clamp<int64_t>(v, 0, max);
    return c.prec == 8 ? int(v) : int((v * 255 + max / 2) / max);
}

inline uint8_t clamp8(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Bounds checked before the decoder library sees the bytes: while reading the header it
// reserves memory for every tile and every component, so a few hundred bytes that declare
// 65535 one-pixel tiles (or thousands of components) would cost seconds and gigabytes.
constexpr uint32_t maxComponents = 16;        // we show at most four
constexpr int64_t minTileSide = 64;           // across more than one tile, tiles are at least this
constexpr int64_t maxTileComponents = 65536;  // tiles x components: the header's whole work

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The code stream's start: SOC, then the SIZ marker with its sizes, tiling and components.
//   offset  size  field
//   0       2     SOC FF 4F
//   2       2     SIZ FF 51
//   4       2     Lsiz = 38 + 3 Csiz
//   6       2     Rsiz (capabilities)
//   8       4+4   Xsiz, Ysiz: image area's right and bottom edge on the reference grid
//   16      4+4   XOsiz, YOsiz: image area's left and top edge
//   24      4+4   XTsiz, YTsiz: tile size
//   32      4+4   XTOsiz, YTOsiz: first tile's left and top edge (<= XOsiz, YOsiz)
//   40      2     Csiz: components
//   42      3 Csiz  per component Ssiz (depth - 1, bit 7 signed), XRsiz, YRsiz (1..255)
bool codeStreamSane(const uint8_t* data, size_t size, int64_t maxPixels, std::string& detail) {
    if (size < 42 || be16(data) != 0xFF4F || be16(data + 2) != 0xFF51) {
        detail = "code stream without its size marker";
        return false;
    }
    const uint32_t components = be16(data + 40);
    if (components < 1 || components > maxComponents) {
        detail = "component count out of range (" + std::to_string(components) + ", at most " +
                 std::to_string(maxComponents) + ")";
        return false;
    }
    if (be16(data + 4) != 38 + 3 * components || size < 42 + 3 * size_t(components)) {
        detail = "size marker cut short";
        return false;
    }
    const int64_t xsiz = be32(data + 8), ysiz = be32(data + 12), xo = be32(data + 16), yo = be32(data + 20);
    const int64_t xt = be32(data + 24), yt = be32(data + 28), xto = be32(data + 32), yto = be32(data + 36);
    if (xsiz <= xo || ysiz <= yo || !imgSizeAllowed(xsiz - xo, ysiz - yo, maxPixels)) {
        detail = "picture size out of range";
        return false;
    }
    if (xt < 1 || yt < 1 || xto > xo || yto > yo || xto + xt <= xo || yto + yt <= yo) {
        detail = "tiling out of range";
        return false;
    }
    // Tiles across and down; as many as tiles of minTileSide would need (one more for the
    // first tile's offset) is the most a sane picture has.
    const int64_t across = (xsiz - xto + xt - 1) / xt, down = (ysiz - yto + yt - 1) / yt;
    const int64_t tiles = across * down;
    if (across > (xsiz - xo + minTileSide - 1) / minTileSide + 1 ||
        down > (ysiz - yo + minTileSide - 1) / minTileSide + 1 || tiles * components > maxTileComponents) {
        detail = "too many tiles (" + std::to_string(tiles) + " tiles of " + std::to_string(xt) + " x " +
                 std::to_string(yt) + " pixels, " + std::to_string(components) + " components)";
        return false;
    }
    for (uint32_t i = 0; i < components; ++i) {
        const uint8_t* c = data + 42 + 3 * i;
        if ((c[0] & 0x7F) + 1 > 31 || c[1] == 0 || c[2] == 0) {
            detail = "component layout out of range";
            return false;
        }
    }
    return true;
}

// A JP2 file is a list of boxes {length, type, content}: length 1 means a 64-bit length after
// the type, 0 means up to the end of the file. The image header box (in the header superbox)
// declares the size and components; the first code stream box of the top level holds the code
// stream the decoder library decodes, and that is the one checked. A file with a code stream
// box inside the header superbox is refused.
bool jp2Sane(const uint8_t* data, size_t size, int64_t maxPixels, std::string& detail) {
    size_t pos = 0, end = size;
    bool inHeader = false;
    while (pos + 8 <= end) {
        uint64_t length = be32(data + pos);
        const uint32_t type = be32(data + pos + 4);
        size_t head = 8;
        if (length == 1) {
            if (pos + 16 > end) break;
            length = uint64_t(be32(data + pos + 8)) << 32 | be32(data + pos + 12);
            head = 16;
        } else if (length == 0) {
            length = end - pos;
        }
        if (length < head || length > end - pos) {
            // The code stream box may be cut; the code stream check judges what is there.
            if (type != 0x6A703263) break;
            length = end - pos;
        }
        const uint8_t* content = data + pos + head;
        const size_t contentSize = size_t(length) - head;
        if (type == 0x6A703268 && !inHeader) {  // "jp2h": its boxes come next
            inHeader = true;
            end = pos + size_t(length);
            pos += head;
            continue;
        }
        if (type == 0x69686472) {  // "ihdr": height, width, components
            if (contentSize < 14) break;
            const uint32_t components = be16(content + 8);
            if (!imgSizeAllowed(be32(content + 4), be32(content), maxPixels)) {
                detail = "picture size out of range";
                return false;
            }
            if (components < 1 || components > maxComponents) {
                detail = "component count out of range (" + std::to_string(components) + ", at most " +
                         std::to_string(maxComponents) + ")";
                return false;
            }
        }
        if (type == 0x6A703263) {  // "jp2c"
            // The decoder library takes the code stream from the top level only; one inside the
            // header box would be checked here while another is decoded.
            if (inHeader) {
                detail = "code stream box inside the header box";
                return false;
            }
            return codeStreamSane(content, contentSize, maxPixels, detail);
        }
        pos += size_t(length);
        if (inHeader && pos >= end) {
            inHeader = false;
            end = size;
        }
    }
    detail = "no code stream";
    return false;
}

}  // namespace

namespace {

// A picture's header read by the decoder library: the checks above first, then the header; the
// stream and the codec stay for the pixels.
struct jp2Reader_S {
    memoryStream_S s;
    codecPtr codec;
    streamPtr stream;
    imagePtr image;
};

bool readJp2Header(const uint8_t* data, size_t size, int64_t maxPixels, jp2Reader_S& r, std::string& detail) {
    const bool isJp2 = imgSniffFormat(data, size) == imgFormat_E::Jp2;
    if (!(isJp2 ? jp2Sane(data, size, maxPixels, detail) : codeStreamSane(data, size, maxPixels, detail))) return false;
    r.s.data = data;
    r.s.size = size;
    r.codec.reset(opj_create_decompress(isJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    r.stream = makeStream(r.s, true);
    if (!r.codec || !r.stream) {
        detail = "cannot start the decoder";
        return false;
    }
    opj_set_error_handler(r.codec.get(), onError, &detail);
    opj_set_warning_handler(r.codec.get(), onMessage, nullptr);
    opj_set_info_handler(r.codec.get(), onMessage, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_image_t* raw = nullptr;
    if (!opj_setup_decoder(r.codec.get(), &params) || !opj_read_header(r.stream.get(), r.codec.get(), &raw)) {
        if (raw) opj_image_destroy(raw);
        if (detail.empty()) detail = "cannot read the header";
        return false;
    }
    r.image.reset(raw);
    return true;
}

}  // namespace

bool imgJp2Size(const uint8_t* data, size_t size, int& width, int& height) {
    std::string detail;
    jp2Reader_S r;
    if (!readJp2Header(data, size, imgMaxPixels, r, detail)) return false;
    const int64_t w = int64_t(r.image->x1) - r.image->x0, h = int64_t(r.image->y1) - r.image->y0;
    if (!imgSidesAllowed(w, h)) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool imgDecodeJp2(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels) {
    jp2Reader_S reader;
    if (!readJp2Header(data, size, maxPixels, reader, detail)) return false;
    opj_image_t* const image = reader.image.get();
    opj_codec_t* const codec = reader.codec.get();
    opj_stream_t* const stream = reader.stream.get();
    const int64_t width = int64_t(image->x1) - image->x0, height = int64_t(image->y1) - image->y0;
    if (!imgSizeAllowed(width, height, maxPixels) || image->numcomps < 1) {
        detail = "picture size out of range";
        return false;
    }
    if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream)) {
        if (detail.empty()) detail = "cannot decode the pixels";
        return false;
    }
    const uint32_t used = std::min<uint32_t>(image->numcomps, 4);
    for (uint32_t i = 0; i < used; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31) {
            detail = "unsupported component layout";
            return false;
        }
    }
    if (!out.Create(int(width), int(height))) {
        detail = "out of memory";
        return false;
    }
    const bool grey = used <= 2;
    const int alphaComp = grey ? (used == 2 ? 1 : -1) : (used == 4 ? 3 : -1);
    const bool ycc = !grey && image->color_space == OPJ_CLRSPC_SYCC;
    for (uint32_t y = 0; y < uint32_t(height); ++y) {
        uint8_t* dst = out.Row(int(y));
        for (uint32_t x = 0; x < uint32_t(width); ++x, dst += 3) {
            int r, g, b;
            if (grey) {
                r = g = b = sampleAt(image->comps[0], x, y);
            } else if (ycc) {
                const double Y = sampleAt(image->comps[0], x, y), cb = sampleAt(image->comps[1], x, y) - 128.0,
                             cr = sampleAt(image->comps[2], x, y) - 128.0;
                r = clamp8(Y + 1.402 * cr);
                g = clamp8(Y - 0.344136 * cb - 0.714136 * cr);
                b = clamp8(Y + 1.772 * cb);
            } else {
                r = sampleAt(image->comps[0], x, y);
                g = sampleAt(image->comps[1], x, y);
                b = sampleAt(image->comps[2], x, y);
            }
            if (alphaComp >= 0) {
                const unsigned a = unsigned(sampleAt(image->comps[alphaComp], x, y));
                r = imgOverWhite(unsigned(r), a);
                g = imgOverWhite(unsigned(g), a);
                b = imgOverWhite(unsigned(b), a);
            }
            dst[0] = uint8_t(r);
            dst[1] = uint8_t(g);
            dst[2] = uint8_t(b);
        }
    }
    return true;
}

bool imgEncodeJp2(const imgImageView_S& view, bool codeStream, std::vector<uint8_t>& out, std::string& detail) {
    out.clear();
    opj_image_cmptparm_t comp[3];
    std::memset(comp, 0, sizeof comp);
    for (auto& c : comp) {
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(view.width);
        c.h = OPJ_UINT32(view.height);
        c.prec = 8;
        c.sgnd = 0;
    }
    imagePtr image(opj_image_create(3, comp, OPJ_CLRSPC_SRGB));
    if (!image) {
        detail = "out of memory";
        return false;
    }
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(view.width);
    image->y1 = OPJ_UINT32(view.height);
    for (int y = 0; y < view.height; ++y) {
        const uint8_t* src = view.Row(y);
        const size_t base = size_t(y) * size_t(view.width);
        for (int x = 0; x < view.width; ++x) {
            image->comps[0].data[base + x] = src[3 * x];
            image->comps[1].data[base + x] = src[3 * x + 1];
            image->comps[2].data[base + x] = src[3 * x + 2];
        }
    }
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0;  // lossless
    params.cp_disto_alloc = 1;
    params.irreversible = 0;
    params.tcp_mct = 1;
    // Each resolution halves the picture; the smallest side must survive them all.
    int levels = 1;
    while (levels < 6 && (std::min(view.width, view.height) >> levels) >= 1) ++levels;
    params.numresolution = levels;
    codecPtr codec(opj_create_compress(codeStream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    memoryStream_S s;
    s.sink = &out;
    streamPtr stream = makeStream(s, false);
    if (!codec || !stream) {
        detail = "cannot start the encoder";
        return false;
    }
    opj_set_error_handler(codec.get(), onError, &detail);
    opj_set_warning_handler(codec.get(), onMessage, nullptr);
    opj_set_info_handler(codec.get(), onMessage, nullptr);
    if (!opj_setup_encoder(codec.get(), &params, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get())) {
        if (detail.empty()) detail = "cannot encode";
        out.clear();
        return false;
    }
    stream.reset();  // flushes what the stream still buffers
    return true;
}
