/*
 * Converts between UTF-16, UTF-8 and 8-bit Latin-1 text, and supplies the 0-terminated wide-text
 * helpers, case folding, collation keys and a readable form of control characters. Decoding and
 * validation both go through decodeUtf8, and encoding through appendUtf8 and appendUtf16, so
 * conversion and vuIsValidUtf8 agree on what well-formed UTF-8 is. The Wcs helpers read a null
 * pointer as an absent or empty text instead of dereferencing it, and the bounded copies cut the
 * text to fit the buffer before terminating it.
 */
#include "base/vusys/vuText.h"

#include <climits>
#include <cwctype>
#include <cstring>

namespace {

// Every unpaired surrogate and every malformed UTF-8 byte in the conversions below becomes this
// one code point.
constexpr char32_t replacementChar = 0xFFFD;

// Picks 1 to 4 bytes by the range of cp; for example U+00E9 gives 0xC3 0xA9. Callers pass only
// values up to U+10FFFF, either decoded by decodeUtf8 or rebuilt from a surrogate pair.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A code point above the BMP is split into a surrogate pair: for U+1F600, subtracting 0x10000
// leaves 0xF600, which gives 0xD83D and then 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t n;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so the caller replaces only
    // its lead byte and retries at the next byte.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, which is below min 0x80), values past U+10FFFF
    // and encoded surrogates. vuIsValidUtf8 relies on these checks.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string vuUtf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate that is directly followed by a low one is combined; a lone half of
        // either kind falls into the next branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = replacementChar;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string vuUtf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        const size_t n = decodeUtf8(text, i, cp);
        // A malformed sequence costs one replacement and moves on a single byte. A truncated E2 82
        // at the end therefore yields two U+FFFD: one for E2 and one for the stray continuation
        // byte.
        if (n == 0) {
            out.push_back(static_cast<char16_t>(replacementChar));
            ++i;
        } else {
            appendUtf16(out, cp);
            i += n;
        }
    }
    return out;
}

bool vuIsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        const size_t n = decodeUtf8(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Maps the accented Latin-1 letters (codes 192 to 255) to their bare ASCII letter by range. Codes
// in the gaps, such as 198 or 215, come back unchanged.
char16_t vuFoldLatin1(char16_t c) {
    if (c >= 192 && c <= 197) return u'A';
    if (c == 199) return u'C';
    if (c >= 200 && c <= 203) return u'E';
    if (c >= 204 && c <= 207) return u'I';
    if (c == 209) return u'N';
    if (c >= 210 && c <= 214) return u'O';
    if (c >= 217 && c <= 220) return u'U';
    if (c == 221) return u'Y';
    if (c >= 225 && c <= 229) return u'a';
    if (c == 231) return u'c';
    if (c >= 232 && c <= 235) return u'e';
    if (c >= 236 && c <= 239) return u'i';
    if (c == 241) return u'n';
    if (c >= 242 && c <= 246) return u'o';
    if (c >= 249 && c <= 252) return u'u';
    if (c == 253 || c == 255) return u'y';
    return c;
}

std::string vuWideToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // A code above 255 that is not folded keeps only its low byte, so the result always has one
    // byte per input unit.
    for (char16_t c : text) out.push_back(static_cast<char>(vuFoldLatin1(c) & 0xFF));
    return out;
}

std::u16string vuAnsiToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

size_t vuWcsLen(const char16_t* text) {
    return text ? std::char_traits<char16_t>::length(text) : 0;
}

std::u16string vuTextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

char16_t* vuWcsDup(const char16_t* text) {
    if (!text) return nullptr;
    const size_t n = vuWcsLen(text);
    auto* copy = new char16_t[n + 1];
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

const char16_t* vuWcsCopyNext(const char16_t* text, char16_t* buffer, size_t capacity) {
    // With no room the text is only skipped: the return value still points past its terminator,
    // which lets a caller step through consecutive 0-terminated texts.
    if (capacity == 0) return text ? text + vuWcsLen(text) + 1 : nullptr;
    if (!text) {
        buffer[0] = 0;
        return nullptr;
    }
    const size_t n = vuWcsLen(text);
    // An example of the cut: a 10-unit text copied into capacity 4 keeps 3 units plus the
    // terminator, yet the call still returns text + 11.
    const size_t copied = n < capacity ? n : capacity - 1;
    std::memcpy(buffer, text, copied * sizeof(char16_t));
    buffer[copied] = 0;
    return text + n + 1;
}

size_t vuWcsCat(const char16_t* text, char16_t* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    if (!text) {
        buffer[0] = 0;
        return 0;
    }
    size_t used = 0;
    while (used < capacity && buffer[used]) ++used;
    if (used == capacity) return 0;
    const size_t n = vuWcsLen(text);
    const size_t copied = n < capacity - used ? n : capacity - used - 1;
    std::memcpy(buffer + used, text, copied * sizeof(char16_t));
    buffer[used + copied] = 0;
    // The result counts bytes, not units: appending "ab" gives (2 + 1) x 2 = 6.
    return (copied + 1) * sizeof(char16_t);
}

char16_t vuAsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool vuWcsEqual(std::u16string_view a, std::u16string_view b, bool foldCase) {
    if (a.size() != b.size()) return false;
    if (!foldCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (vuAsciiLower(a[i]) != vuAsciiLower(b[i])) return false;
    return true;
}

bool vuWcsEqual(const char16_t* a, const char16_t* b, bool foldCase) {
    // Null is read as the empty text, so a null text and an empty text compare equal.
    return vuWcsEqual(std::u16string_view(a ? a : u""), std::u16string_view(b ? b : u""), foldCase);
}

void vuWcsCpy(char16_t* buffer, size_t capacity, const char16_t* text) {
    if (capacity == 0) return;
    vuWcsCopyNext(text ? text : u"", buffer, capacity);
}

const char16_t* vuWcsChr(const char16_t* text, char16_t c) {
    if (!text) return nullptr;
    for (; *text; ++text)
        if (*text == c) return text;
    return nullptr;
}

const char16_t* vuWcsStr(const char16_t* text, const char16_t* part) {
    // An empty text or an empty part gives null, whereas find alone would match an empty part at
    // position 0.
    if (!text || !part || !*text || !*part) return nullptr;
    const std::u16string_view t(text), p(part);
    const size_t at = t.find(p);
    return at == std::u16string_view::npos ? nullptr : text + at;
}

int vuWtoi(const char16_t* text) {
    if (!text) return 0;
    long long v = 0;
    // v is a long long and the loop returns as soon as v passes INT_MAX, so v never overflows:
    // "99999999999" gives INT_MAX. A leading sign or blank stops the loop at once and gives 0.
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        v = v * 10 + (*text - u'0');
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

std::string vuCollationKey(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        // Surrogate halves are skipped because towlower sees one unit at a time and cannot lower a
        // character outside the BMP. BMP characters are lowered according to the current locale.
        if (c < 0xD800 || c > 0xDFFF) c = static_cast<char16_t>(std::towlower(c));
    }
    const std::string utf8 = vuUtf16ToUtf8(folded);
    // strxfrm stops at a NUL: a text holding one is keyed up to it, as strcoll would compare it.
    const size_t need = std::strxfrm(nullptr, utf8.c_str(), 0);
    // With a size of 0, strxfrm only measures: it returns the key length without the terminator.
    // The buffer gets one extra byte for the terminator, which the resize drops again.
    std::string key(need + 1, '\0');
    std::strxfrm(key.data(), utf8.c_str(), key.size());
    key.resize(need);
    return key;
}

bool vuIsBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool vuIsControlChar(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::u16string vuVisibleControls(std::u16string_view text) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (!vuIsBidiControl(c) && !vuIsControlChar(c)) {
            out += c;
            continue;
        }
        out += u"[U+";
        // Writes four hex digits, highest first: U+202E prints as [U+202E] and a tab as [U+0009].
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
        out += u']';
    }
    return out;
}
