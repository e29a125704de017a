// The width of the pictures a page shows. PNG, GIF, BMP and JPEG files (the formats the web
// engine shows) are read from their headers; other files are decoded. A page is built again
// every time it is shown, so widths are kept: an entry is used again only while the file keeps
// its size and change time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class POIPictureWidths_C {
public:
    // Entries kept; the oldest half goes when the limit is reached.
    static constexpr size_t maxEntries = 512;

    // The picture's width in pixels; -1 when the file is missing or cannot be decoded.
    int WidthPx(std::u16string_view path);
    void Clear() { entries_.clear(); }

private:
    struct entry_S {
        int64_t sizeBytes;
        int64_t changedNs;  // the file's change time
        int widthPx;        // -1: could not be decoded
        uint64_t stamp;     // when it was last used
    };
    std::unordered_map<std::u16string, entry_S> entries_;
    uint64_t clock_ = 0;
};
