// Pictures that are small on disk and huge when decoded, made by the tests themselves: a PNG of
// one bit a pixel, all black, whose rows compress to almost nothing (20000 x 20000 is about 50 kB
// on disk and 1.2 GB decoded as RGB), and a TIFF whose header alone declares the size. The
// process's resident memory, to show that such a picture is never decoded.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace hugepic {

inline void putBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

inline void putChunk(std::string& out, const char* type, const std::string& data) {
    putBe32(out, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBe32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A whole, decodable PNG of width x height pixels (greyscale, one bit a pixel).
inline bool writeHugePng(const std::string& path, uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, no interlace
    putChunk(png, "IHDR", ihdr);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    const std::vector<uint8_t> row(1 + (width + 7) / 8, 0);  // filter byte, then the pixels
    std::string idat;
    std::vector<uint8_t> out(1 << 16);
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
    return true;
}

// A little-endian TIFF header with one directory declaring width x height, 8-bit grey, one
// strip; the strip itself is not there.
inline void writeTiffHeader(const std::string& path, uint32_t width, uint32_t height) {
    std::string t("II*\0", 4);
    auto le16 = [&](uint32_t v) { t += char(v & 0xFF), t += char((v >> 8) & 0xFF); };
    auto le32 = [&](uint32_t v) { le16(v & 0xFFFF), le16(v >> 16); };
    le32(8);
    const struct { uint16_t tag, type; uint32_t value; } entries[] = {
        {256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
        {273, 4, 200}, {277, 3, 1}, {278, 4, height}, {279, 4, width * height},
    };
    le16(sizeof entries / sizeof entries[0]);
    for (const auto& e : entries) {
        le16(e.tag), le16(e.type), le32(1);
        if (e.type == 3) le16(e.value), le16(0); else le32(e.value);
    }
    le32(0);
    std::ofstream(path, std::ios::binary) << t;
}

// The process's resident memory in bytes (VmRSS).
inline int64_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return -1;
}

}  // namespace hugepic
