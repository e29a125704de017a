// The width of the pictures a page shows, read from the file's header: no picture is decoded
// to learn its size. A picture of more than pagePictureMaxPixels is too large for a page (the
// web engine holds it whole, four bytes a pixel): the page names it instead of showing it. A
// page is built again every time it is shown, so widths are kept: an entry is used again only
// while the file keeps its size and change time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// The most pixels a picture on a page may have (4096 x 4096).
inline constexpr int64_t pagePictureMaxPixels = int64_t(4096) * 4096;
// WidthPx of a picture over pagePictureMaxPixels.
inline constexpr int POIPictureTooLarge = -2;

// The largest side of an icon picture: icons show at 16 to 32 pixels, on a page at their own
// size. A larger picture is not loaded; the default picture stands for it.
inline constexpr int iconPictureMaxSide = 512;
// True when the file's header gives a picture of at most iconPictureMaxSide a side, or the file
// is an icon file (ICO, CUR), whose format holds at most 256 a side; false for any other file.
bool IconPictureSizeAllowed(std::u16string_view path);

class POIPictureWidths_C {
public:
    // Entries kept; the oldest half goes when the limit is reached.
    static constexpr size_t maxEntries = 512;

    // The picture's width in pixels; -1 when the file is missing or not a picture this program
    // reads; POIPictureTooLarge over pagePictureMaxPixels.
    int WidthPx(std::u16string_view path);
    void Clear() { entries_.clear(); }

private:
    struct entry_S {
        int64_t sizeBytes;
        int64_t changedNs;  // the file's change time
        int widthPx;        // as WidthPx gives it
        uint64_t stamp;     // when it was last used
    };
    std::unordered_map<std::u16string, entry_S> entries_;
    uint64_t clock_ = 0;
};
