/*
 * Prepares text for insertion into a page. HTML escaping copies the runs between the five special
 * characters and writes a reference for each one. Percent-encoding leaves A-Z a-z 0-9 - . _ ~ and
 * the keep set as they are, and writes the UTF-8 bytes of every other run as %XX. Decoding
 * reverses this and requires the bytes to be UTF-8, and FileUrl puts the encoder behind a file
 * prefix.
 */
#include "app/common/logic/poipage/POIPageText.h"

#include "base/vusys/vuText.h"

// Walks the text once and appends each untouched run text[from, i) in one piece before its
// reference: "a<b" gives "a", then "&lt;", then the tail "b" after the loop.
void AppendHtmlEscaped(std::u16string& out, std::u16string_view text) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::u16string_view ref;
        switch (text[i]) {
            case u'&': ref = u"&amp;"; break;
            case u'<': ref = u"&lt;"; break;
            case u'>': ref = u"&gt;"; break;
            case u'"': ref = u"&quot;"; break;
            case u'\'': ref = u"&#39;"; break;
            default: continue;
        }
        out.append(text.substr(from, i - from));
        out.append(ref);
        from = i + 1;
    }
    out.append(text.substr(from));
}

std::u16string HtmlEscaped(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

void AppendPercentEncoded(std::u16string& out, std::u16string_view text, std::u16string_view keep) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    auto unreserved = [keep](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u'_' || c == u'~' || keep.find(c) != std::u16string_view::npos;
    };
    size_t from = 0;
    // Runs up to size() inclusive so that a run still waiting for encoding at the end gets
    // written: "a b" writes "a", then at "b" writes the run " " as %20, giving "a%20b".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (text[i] >= 0x80 || !unreserved(text[i]))) continue;
        // text[from, i) needs encoding; text[i] (when there) stays.
        if (i > from) {
            // The whole run is converted at once, so a surrogate pair inside it is never split
            // between two conversions.
            for (unsigned char byte : vuUtf16ToUtf8(text.substr(from, i - from))) {
                out += u'%';
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        }
        if (i < text.size()) out += text[i];
        from = i + 1;
    }
}

// Out is assigned only after every byte has been read and checked, so it stays untouched on any
// failure.
bool PercentDecode(std::u16string_view text, std::u16string& out) {
    auto hexValue = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'%') {
            const int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            // A "%" too near the end, or followed by a non-hex digit, fails the whole decode.
            if (hi < 0 || lo < 0) return false;
            bytes += char(hi * 16 + lo);
            i += 2;
        } else if (c < 0x80) {
            bytes += char(c);
        } else {
            // A high surrogate takes the unit after it, so the pair converts as one character; a
            // lone unit converts alone.
            const size_t units = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() ? 2 : 1;
            bytes += vuUtf16ToUtf8(text.substr(i, units));
            i += units - 1;
        }
    }
    // Decoded bytes need not be UTF-8: "%C3" on its own passes the hex check but fails here.
    if (!vuIsValidUtf8(bytes)) return false;
    out = vuUtf8ToUtf16(bytes);
    return true;
}

std::u16string FileUrl(std::u16string_view path) {
    std::u16string url(u"file://");
    url.reserve(url.size() + path.size() + 16);
    AppendPercentEncoded(url, path, u"/");
    return url;
}
