// Windows bitmaps, read and written by hand.
//
// Layout read (all numbers little-endian):
//   offset size field         accepted
//   0      2    "BM"
//   10     4    pixel offset  inside the file
//   14     4    header size   12 (OS/2 core), 40, 52, 56, 108, 124
//   18     4/2  width         1..imgMaxSide (core header: 16-bit)
//   22     4/2  height        non-zero, |height| <= imgMaxSide; negative = rows from the top
//   26     2    planes        1
//   28     2    bits a pixel  1, 4, 8 (palette), 16, 24, 32
//   30     4    compression   0 (none), 3 (bit fields; 16 and 32 bits only)
//   46     4    colours used  palette entries, 0 = 2^bits; at most 256
// Rows are padded to 4 bytes. RLE-compressed bitmaps are refused. Written files are 24-bit,
// rows from the bottom, 40-byte header, 2835 pixels per metre (72 dpi).
#include <cstring>

#include "base/imaging/imgCodecs.h"

namespace {

// Little-endian readers and writers: le32 joins two 16-bit halves, low half first, and put32
// splits a value the same way, matching the byte order of every BMP field.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, uint32_t v) { put16(p, v); put16(p + 2, v >> 16); }

// One channel of a bit-field pixel, scaled to 0..255.
struct bitField_S {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // mask >> shift; 0 when the channel is absent
    // shift is the position of the mask's lowest set bit: for 0x7C00 the loop stops at 10 and max
    // becomes 0x1F = 31. A zero mask leaves shift and max at 0, so Get returns 0 for that channel.
    explicit bitField_S(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
    }
    uint8_t Get(uint32_t pixel) const {
        // Scales with rounding. The product is taken in 64 bits because a 32-bit channel times 255
        // would overflow. With max 31, a raw 16 gives (16*255 + 15) / 31 = 132 and a raw 31 gives
        // 255.
        return max ? uint8_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max) : 0;
    }
};

}  // namespace

// Decodes into out as 3-byte pixels, red first, whatever the source depth. out is only created
// after every check has passed, and each refusal returns false with a short reason in detail.
// maxPixels is passed to imgSizeAllowed with the width and height.
bool imgDecodeBmp(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels) {
    // 26 bytes cover the file header and the core-header fields read below; longer headers are
    // covered by the headerSize check that follows.
    if (size < 26) {
        detail = "file too short";
        return false;
    }
    const uint32_t pixelOffset = le32(data + 10);
    const uint32_t headerSize = le32(data + 14);
    // A 12-byte core header has 16-bit width and height and no compression or colour count fields,
    // so those two stay 0.
    const bool core = headerSize == 12;
    if (!(core || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) ||
        14 + uint64_t(headerSize) > size) {
        detail = "unsupported header";
        return false;
    }
    const uint8_t* h = data + 14;
    int64_t width, height;
    uint32_t planes, bits, compression = 0, coloursUsed = 0;
    if (core) {
        width = le16(h + 4);
        // Height is signed even in the core header; the cast keeps a negative top-down height
        // negative.
        height = int16_t(le16(h + 6));
        planes = le16(h + 8);
        bits = le16(h + 10);
    } else {
        width = int32_t(le32(h + 4));
        height = int32_t(le32(h + 8));
        planes = le16(h + 12);
        bits = le16(h + 14);
        compression = le32(h + 16);
        coloursUsed = le32(h + 32);
    }
    // A negative height flags rows stored from the top. It is made positive so that the size check
    // and the row arithmetic see the real row count.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (!imgSizeAllowed(width, height, maxPixels) || planes != 1) {
        detail = "picture size out of range";
        return false;
    }
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) ||
        !(compression == 0 || (compression == 3 && (bits == 16 || bits == 32)))) {
        detail = "unsupported pixel format (compressed or unusual bit depth)";
        return false;
    }
    // Palette (bits <= 8): entries of 3 (core) or 4 bytes right after the header.
    uint8_t palette[256][3] = {};
    if (bits <= 8) {
        // A colours-used count of 0 means a full palette: 8 bits give 256 entries, 4 bits give 16.
        const uint32_t entries = coloursUsed ? coloursUsed : (1u << bits);
        if (entries > 256) {
            detail = "palette too large";
            return false;
        }
        // Core palette entries are blue, green, red; later ones add a fourth byte. Both kinds are
        // stored below as red, green, blue.
        const size_t entrySize = core ? 3 : 4;
        const size_t start = 14 + headerSize;
        if (start + entries * entrySize > size) {
            detail = "palette cut short";
            return false;
        }
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + start + i * entrySize;
            palette[i][0] = e[2];
            palette[i][1] = e[1];
            palette[i][2] = e[0];
        }
    }
    // Bit fields: in the header (v3 and later) or, with a 40-byte header, after it.
    bitField_S red, green, blue;
    // Without compression 3, 16-bit pixels use the 5-5-5 default masks and 32-bit pixels the 8-8-8
    // ones.
    if (bits == 16 || bits == 32) {
        uint32_t masks[3] = {bits == 16 ? 0x7C00u : 0xFF0000u, bits == 16 ? 0x03E0u : 0xFF00u,
                             bits == 16 ? 0x001Fu : 0xFFu};
        if (compression == 3) {
            // The three masks sit at file offset 54 for every accepted header: right after a
            // 40-byte header, and at the same place inside the longer ones.
            if (14 + 40 + 12 > size) {
                detail = "bit fields cut short";
                return false;
            }
            for (int i = 0; i < 3; ++i) masks[i] = le32(data + 14 + 40 + 4 * i);
        }
        red = bitField_S(masks[0]);
        green = bitField_S(masks[1]);
        blue = bitField_S(masks[2]);
    }
    // Rows are padded to whole 32-bit words. Three 24-bit pixels take 72 bits, rounded up to 96
    // bits, so 12 bytes; five 1-bit pixels take 4 bytes.
    const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    // pixelOffset is checked first so that size - pixelOffset cannot wrap below zero.
    if (pixelOffset > size || rowBytes * uint64_t(height) > size - pixelOffset) {
        detail = "pixel data cut short";
        return false;
    }
    if (!out.Create(int(width), int(height))) {
        detail = "out of memory";
        return false;
    }
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = data + pixelOffset + rowBytes * uint64_t(row);
        // Unless topDown, the first stored row is the bottom one, so file row 0 goes to output row
        // height - 1.
        uint8_t* dst = out.Row(int(topDown ? row : height - 1 - row));
        for (int64_t x = 0; x < width; ++x, dst += 3) {
            switch (bits) {
                case 24:
                    dst[0] = src[3 * x + 2];
                    dst[1] = src[3 * x + 1];
                    dst[2] = src[3 * x];
                    break;
                case 16:
                case 32: {
                    const uint32_t p = bits == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
                    dst[0] = red.Get(p);
                    dst[1] = green.Get(p);
                    dst[2] = blue.Get(p);
                    break;
                }
                default: {
                    const uint64_t bit = uint64_t(x) * bits;
                    // Palette indices are packed from the most significant bit. With 4 bits, x = 3
                    // starts at bit 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low nibble
                    // is the index. An index past the entries read picks a zeroed, black slot.
                    const unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    std::memcpy(dst, palette[index], 3);
                    break;
                }
            }
        }
    }
    return true;
}

// Replaces out with a whole file: 54 header bytes, then each view row with its bytes swapped from
// red, green, blue to the blue, green, red order that BMP stores.
bool imgEncodeBmp(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail) {
    // Each row takes 3 bytes a pixel, rounded up to a multiple of 4: width 1 takes 4 bytes, width
    // 3 takes 12.
    const uint64_t rowBytes = (uint64_t(view.width) * 3 + 3) / 4 * 4;
    const uint64_t imageBytes = rowBytes * uint64_t(view.height);
    // The file size field is 32 bits, so the whole file, headers included, must fit in it.
    if (54 + imageBytes > 0xFFFFFFFFu) {
        detail = "picture too large for BMP";
        return false;
    }
    // Zero-filling leaves the row padding and the header fields not set below (reserved,
    // compression 0, colours used 0) as zeros.
    out.assign(size_t(54 + imageBytes), 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, uint32_t(out.size()));
    // Pixels start right after the 14-byte file header and the 40-byte info header.
    put32(p + 10, 54);
    put32(p + 14, 40);
    put32(p + 18, uint32_t(view.width));
    // A positive height tells readers that rows run from the bottom up, which is the order the
    // loop below writes them in.
    put32(p + 22, uint32_t(view.height));
    put16(p + 26, 1);
    put16(p + 28, 24);
    put32(p + 34, uint32_t(imageBytes));
    put32(p + 38, 2835);
    put32(p + 42, 2835);
    for (int y = 0; y < view.height; ++y) {
        const uint8_t* src = view.Row(y);
        uint8_t* dst = p + 54 + rowBytes * uint64_t(view.height - 1 - y);
        for (int x = 0; x < view.width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return true;
}
