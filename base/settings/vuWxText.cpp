#include "base/settings/vuWxText.h"

#include <cstdint>

#include "base/vusys/vuText.h"

namespace {

void appendCodePoint(std::u16string& out, uint32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// The bytes a lenient UTF-8 reader took for c (up to six, as the old forms ran).
void appendAsByteStandIns(std::u16string& out, uint32_t c) {
    int count = c < 0x800 ? 2 : c < 0x10000 ? 3 : c < 0x200000 ? 4 : c < 0x4000000 ? 5 : 6;
    static const uint8_t lead[] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    uint8_t bytes[6];
    for (int i = count - 1; i > 0; --i) {
        bytes[i] = uint8_t(0x80 | (c & 0x3F));
        c >>= 6;
    }
    bytes[0] = uint8_t(lead[count] | c);
    for (int i = 0; i < count; ++i) appendCodePoint(out, vuWxByteStandIn + bytes[i]);
}

}  // namespace

// Through UTF-8: wxString's own wide form is 32-bit on Linux, and UTF-8 is the one form both
// sides convert without loss (unpaired surrogates become U+FFFD, as everywhere else).
wxString vuToWxString(std::u16string_view text) {
    const std::string utf8 = vuUtf16ToUtf8(text);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// Character by character: a wxString read by a lenient reader can hold values that are no
// Unicode character (beyond U+10FFFF, or a surrogate), which wx's own UTF-8 conversion refuses
// with an assertion and an empty result. Those come back as the stand-ins of the bytes they
// were read from, so the rest of the text is kept and writing it again gives the same bytes.
std::u16string vuFromWxString(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const uint32_t c = static_cast<uint32_t>((*it).GetValue());
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            appendAsByteStandIns(out, c);
        } else {
            appendCodePoint(out, c);
        }
    }
    return out;
}
