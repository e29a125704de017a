#include "base/settings/vuWxText.h"

#include "base/vusys/vuText.h"

// Through UTF-8: wxString's own wide form is 32-bit on Linux, and UTF-8 is the one form both
// sides convert without loss (unpaired surrogates become U+FFFD, as everywhere else).
wxString vuToWxString(std::u16string_view text) {
    const std::string utf8 = vuUtf16ToUtf8(text);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::u16string vuFromWxString(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return vuUtf8ToUtf16(std::string_view(utf8.data(), utf8.length()));
}
