/*
 * Converts line ends both ways: editing turns CR LF and lone CR into LF, and storing does the same
 * first and then puts a CR before each LF, so "a\rb" is stored as "a\r\nb".
 */
#include "app/common/logic/FieldValueText.h"

namespace {

// Plain line ends: CR LF and lone CR become LF.
std::u16string toLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::u16string poiTextToEdited(std::u16string_view stored) { return toLf(stored); }

std::u16string poiTextToStored(std::u16string_view edited) {
    const std::u16string lf = toLf(edited);
    std::u16string out;
    out.reserve(lf.size() + lf.size() / 16);
    for (char16_t c : lf) {
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}
