/*
 * Gives picture widths from file headers and caches each result by path. A cached width is reused
 * only while the file's size and change time in nanoseconds still match. When the cache is full,
 * its least recently used half is dropped. The icon check accepts a readable header within the
 * side limit, or else an ICO/CUR signature.
 */
#include "app/common/logic/poipage/POIPictureWidth.h"

#include "app/common/logic/poipage/POIPageEnv.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuText.h"

bool IconPictureSizeAllowed(std::u16string_view path) {
    int width = 0, height = 0;
    if (imgFileSize(path, width, height)) return width <= iconPictureMaxSide && height <= iconPictureMaxSide;
    // ICO and CUR: reserved 0, type 1 or 2, then the entries (one byte a side).
    unsigned char head[4] = {};
    std::u16string ignored;  // unreadable, or a pipe: no picture (never waited on)
    FILE* f = vuOpenRegularFileStream(path, ignored);
    if (!f) return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == 4 && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) && head[3] == 0;
}

bool POIPageEnv_V::IconPictureAllowed(std::u16string_view path) const { return IconPictureSizeAllowed(path); }

int POIPictureWidths_C::WidthPx(std::u16string_view path) {
    struct stat st {};
    // A missing or non-regular file returns -1 without an entry, so it is checked again on every
    // call.
    if (::stat(vuUtf16ToUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int64_t changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    const std::u16string key(path);
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second.sizeBytes == st.st_size && found->second.changedNs == changed) {
        found->second.stamp = ++clock_;
        return found->second.widthPx;
    }
    int width = -1, height = 0;
    // Unreadable files are cached as -1 as well, so they are not read again while unchanged.
    if (!imgFileSize(path, width, height)) {
        width = -1;
    } else if (int64_t(width) * height > pagePictureMaxPixels) {
        width = POIPictureTooLarge;
    }
    if (entries_.size() >= maxEntries) {
        std::vector<uint64_t> stamps;
        stamps.reserve(entries_.size());
        for (const auto& e : entries_) stamps.push_back(e.second.stamp);
        std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
        const uint64_t median = stamps[stamps.size() / 2];
        // Every stamp differs, since each comes from ++clock_. Erasing up to the median therefore
        // removes 257 of 512 entries, the least recently used, before this one is added.
        std::erase_if(entries_, [median](const auto& e) { return e.second.stamp <= median; });
    }
    entries_[key] = entry_S{st.st_size, changed, width, ++clock_};
    return width;
}
