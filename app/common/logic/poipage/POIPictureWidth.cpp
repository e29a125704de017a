#include "app/common/logic/poipage/POIPictureWidth.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"

namespace {

struct fileClose {
    void operator()(FILE* f) const noexcept { std::fclose(f); }
};
using filePtr = std::unique_ptr<FILE, fileClose>;

int widthIfAllowed(int64_t width) { return width >= 1 && width <= imgMaxSide ? int(width) : -1; }

// The width in the header of a PNG, GIF, BMP or JPEG file, read without decoding the picture;
// -1 when the header is not whole or not sound; -2 for another format.
int headerWidthPx(FILE* f, imgFormat_E format) {
    uint8_t h[32] = {};
    const size_t got = std::fread(h, 1, sizeof h, f);
    switch (format) {
        case imgFormat_E::Png:  // signature, IHDR length, "IHDR", width (big-endian)
            if (got < 24 || std::memcmp(h + 12, "IHDR", 4) != 0) return -1;
            return widthIfAllowed(int64_t(h[16]) << 24 | h[17] << 16 | h[18] << 8 | h[19]);
        case imgFormat_E::Gif:  // "GIF8?a", logical screen width (little-endian)
            return got < 10 ? -1 : widthIfAllowed(h[6] | h[7] << 8);
        case imgFormat_E::Bmp: {  // file header, then the size of the DIB header and the width
            if (got < 26) return -1;
            const uint32_t dib = h[14] | h[15] << 8 | h[16] << 16 | uint32_t(h[17]) << 24;
            if (dib == 12) return widthIfAllowed(h[18] | h[19] << 8);
            return widthIfAllowed(int32_t(h[18] | h[19] << 8 | h[20] << 16 | uint32_t(h[21]) << 24));
        }
        case imgFormat_E::Jpeg: {  // markers after SOI until a start of frame
            if (std::fseek(f, 2, SEEK_SET) != 0) return -1;
            for (int markers = 0; markers < 1000; ++markers) {
                int c = std::fgetc(f);
                if (c != 0xFF) return -1;
                while ((c = std::fgetc(f)) == 0xFF) {
                }
                if (c == EOF || c == 0xD9 || c == 0xDA) return -1;  // end or scan before a frame
                if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // no length
                uint8_t seg[7];
                if (std::fread(seg, 1, 2, f) != 2) return -1;
                const int length = seg[0] << 8 | seg[1];
                if (length < 2) return -1;
                const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
                if (frame) {
                    if (length < 7 || std::fread(seg + 2, 1, 5, f) != 5) return -1;
                    return widthIfAllowed(seg[5] << 8 | seg[6]);
                }
                if (std::fseek(f, length - 2, SEEK_CUR) != 0) return -1;
            }
            return -1;
        }
        default: return -2;
    }
}

}  // namespace

int POIPictureWidths_C::WidthPx(std::u16string_view path) {
    struct stat st {};
    if (::stat(vuUtf16ToUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int64_t changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    const std::u16string key(path);
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second.sizeBytes == st.st_size && found->second.changedNs == changed) {
        found->second.stamp = ++clock_;
        return found->second.widthPx;
    }
    // The four formats the engine shows are read from their headers; the others are decoded.
    int width = -2;
    if (filePtr f{std::fopen(vuUtf16ToUtf8(path).c_str(), "rb")}) {
        uint8_t sniff[32] = {};
        const size_t got = std::fread(sniff, 1, sizeof sniff, f.get());
        std::rewind(f.get());
        width = headerWidthPx(f.get(), imgSniffFormat(sniff, got));
    }
    if (width == -2) {
        imgImage_C image;
        std::u16string error;
        width = imgLoadFile(path, image, error) ? image.Width() : -1;
    }
    if (entries_.size() >= maxEntries) {
        std::vector<uint64_t> stamps;
        stamps.reserve(entries_.size());
        for (const auto& e : entries_) stamps.push_back(e.second.stamp);
        std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
        const uint64_t median = stamps[stamps.size() / 2];
        std::erase_if(entries_, [median](const auto& e) { return e.second.stamp <= median; });
    }
    entries_[key] = entry_S{st.st_size, changed, width, ++clock_};
    return width;
}
