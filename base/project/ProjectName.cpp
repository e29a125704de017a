/*
 * Implements prjIsSafeName as a chain of refusals, each cheap check before the costlier ones. The
 * first dot and the refused characters are checked first, then the final character, then device
 * names and surrogates on the whole name. The UTF-8 byte length is checked last.
 */
#include "base/project/ProjectName.h"

#include "base/vusys/vuText.h"

namespace {

// The limit is in bytes, not characters. For example, 100 CJK characters take 300 UTF-8 bytes and
// are refused although they are only 100 units long.
constexpr size_t maxNameBytes = 255;

bool isRefusedChar(char16_t c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
    case u'/': case u'\\': case u':': case u'*': case u'?':
    case u'"': case u'<': case u'>': case u'|':
        return true;
    default:
        return false;
    }
}

bool equalsFolded(std::u16string_view a, std::u16string_view b) { return vuWcsEqual(a, b, true); }

// Windows takes the part before the first dot as the device: "CON", "con.txt", "Com1.x".
bool isDeviceName(std::u16string_view name) {
    // With no dot, find gives npos and the whole name is the base, so "COM1.txt" and "COM1" both
    // give "COM1".
    const std::u16string_view base = name.substr(0, name.find(u'.'));
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL"}) {
        if (equalsFolded(base, device)) return true;
    }
    // Only the digits 1 to 9 count: "COM0" and "COM10" pass.
    if (base.size() == 4 && base[3] >= u'1' && base[3] <= u'9') {
        const std::u16string_view stem = base.substr(0, 3);
        if (equalsFolded(stem, u"COM") || equalsFolded(stem, u"LPT")) return true;
    }
    return false;
}

bool hasLoneSurrogate(std::u16string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        // A high surrogate passes only when a low one follows, and ++i then skips the pair. A low
        // surrogate met on its own refuses the name.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool prjIsSafeName(std::u16string_view name) {
    // "." and ".." fall under the leading-dot rule; no separate test is needed.
    if (name.empty() || name.front() == u'.') return false;
    for (char16_t c : name) {
        if (isRefusedChar(c)) return false;
    }
    // A final dot or blank is refused: "a." and "a " would both come out as "a" on the Windows
    // side.
    if (name.back() == u'.' || name.back() == u' ') return false;
    if (isDeviceName(name) || hasLoneSurrogate(name)) return false;
    return vuUtf16ToUtf8(name).size() <= maxNameBytes;
}
