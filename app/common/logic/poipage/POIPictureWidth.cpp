#include "app/common/logic/poipage/POIPictureWidth.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"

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
    imgImage_C image;
    std::u16string error;
    const int width = imgLoadFile(path, image, error) ? image.Width() : -1;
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
