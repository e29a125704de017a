#include "base/workspace/MapImage.h"

#include <cstdint>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuWString.h"
#include "base/files/FolderUtil.h"
#include "base/project/ProjectName.h"

bool prjStoreMapImage(std::u16string_view source, std::u16string_view jpgPath, std::u16string& error) {
    imgImage_C picture;
    std::u16string why;
    if (!imgLoadFile(source, picture, why)) {
        error = vuFormat(u"Can not open image file %s", source);
        return false;
    }
    return imgSaveFile(jpgPath, picture.View(), imgFormat_E::Jpeg, error);
}

namespace {

// Whether the one name check accepts the character (or surrogate pair) inside a name.
bool allowedInName(std::u16string_view unit) {
    std::u16string probe = u"x";
    probe += unit;
    probe += u'x';
    return prjIsSafeName(probe);
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string prjMapTitleFromPath(std::u16string_view sourcePath) {
    const std::u16string_view title = SplitFilePath(sourcePath).title;
    std::u16string safe;  // rule 1, with the width of every character in UTF-8
    std::vector<uint8_t> widths;
    safe.reserve(title.size());
    for (size_t i = 0; i < title.size(); ++i) {
        std::u16string_view unit = title.substr(i, 1);
        uint8_t width = title[i] < 0x80 ? 1 : title[i] < 0x800 ? 2 : 3;
        if (isHigh(title[i]) && i + 1 < title.size() && isLow(title[i + 1])) {
            unit = title.substr(i, 2);
            width = 4;
            ++i;
        }
        if (!allowedInName(unit)) {
            unit = u"_";
            width = 1;
        }
        safe += unit;
        widths.insert(widths.end(), unit.size(), 0);
        widths.back() = width;
    }
    if (!safe.empty() && safe.front() == u'.') safe.front() = u'_';  // rule 2
    // Rule 4: Windows takes the part before the first dot as the device ("con.x" is CON).
    const std::u16string base = safe.substr(0, safe.find(u'.'));
    if (!base.empty() && base.size() <= 4 && !prjIsSafeName(base + u".jpg")) {
        safe.insert(safe.begin(), u'_');
        widths.insert(widths.begin(), 1);
    }
    size_t keep = 0, bytes = 0;  // rule 3: whole characters only (a pair's width sits on its second unit)
    for (size_t i = 0; i < safe.size(); ++i) {
        bytes += widths[i];
        if (bytes > prjMapTitleMaxBytes) break;
        if (widths[i] != 0) keep = i + 1;
    }
    safe.resize(keep);
    while (!safe.empty() && (safe.back() == u'.' || safe.back() == u' ')) safe.pop_back();  // rule 2
    return safe.empty() ? std::u16string(u"Map") : safe;  // rule 5
}
