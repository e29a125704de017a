/*
 * Implements vuWString_C, a UTF-16 string that keeps a std::u16string together with a hasBuffer_
 * flag, along with the text constructors of vuFmtArg_S, the 8-bit vuAString_C and a printer for
 * test output. Constructors set the flag only for non-empty text. Assignment, formatting, Reserve
 * and appending non-empty text set it in every case, while Empty and a moved-from source clear it.
 * GetText reads the flag to choose between the text and null.
 */
#include "base/vusys/vuWString.h"

#include <ostream>

#include "base/vusys/vuText.h"

// The length is measured once here, so the formatter receives both a pointer and a length;
// vuWcsLen gives a null text length 0.
vuFmtArg_S::vuFmtArg_S(const char16_t* v) : kind(kind_E::Text16), s16(v), len(vuWcsLen(v)) {}
vuFmtArg_S::vuFmtArg_S(const vuWString_C& v) : kind(kind_E::Text16), s16(v.c_str()), len(v.size()) {}
vuFmtArg_S::vuFmtArg_S(const char* v)
    : kind(kind_E::Text8), s8(v), len(v ? std::char_traits<char>::length(v) : 0) {}

vuWString_C::vuWString_C(const char16_t* text) {
    if (text && *text) {
        text_ = text;
        hasBuffer_ = true;
    }
}

vuWString_C::vuWString_C(std::u16string_view text) {
    if (!text.empty()) {
        text_ = text;
        hasBuffer_ = true;
    }
}

// Delegates through vuAnsiToWide, so each byte becomes one unit of the same code, and an empty
// result ends with no buffer like any other empty text.
vuWString_C::vuWString_C(const char* text) : vuWString_C(vuAnsiToWide(text ? text : "")) {}

// An empty source gives no buffer even if the source had one, so a copy does not carry over the
// allocated-but-empty state.
vuWString_C::vuWString_C(const vuWString_C& other) {
    if (!other.text_.empty()) {
        text_ = other.text_;
        hasBuffer_ = true;
    }
}

vuWString_C::vuWString_C(vuWString_C&& other) noexcept
    : text_(std::move(other.text_)), hasBuffer_(other.hasBuffer_) {
    // The source is cleared and loses its flag explicitly, because a moved-from std::u16string is
    // only left valid, not empty.
    other.text_.clear();
    other.hasBuffer_ = false;
}

vuWString_C& vuWString_C::operator=(const char16_t* text) {
    text_ = text ? text : u"";
    hasBuffer_ = true;
    return *this;
}

vuWString_C& vuWString_C::operator=(std::u16string_view text) {
    text_ = text;
    hasBuffer_ = true;
    return *this;
}

vuWString_C& vuWString_C::operator=(const vuWString_C& other) {
    if (this != &other) {
        text_ = other.text_;
        hasBuffer_ = true;
    }
    return *this;
}

vuWString_C& vuWString_C::operator=(vuWString_C&& other) noexcept {
    if (this != &other) {
        text_ = std::move(other.text_);
        hasBuffer_ = true;
        other.text_.clear();
        other.hasBuffer_ = false;
    }
    return *this;
}

// shrink_to_fit asks the string to give back its storage as well as its length, matching the
// no-buffer state.
void vuWString_C::Empty() {
    text_.clear();
    text_.shrink_to_fit();
    hasBuffer_ = false;
}

void vuWString_C::Append(const char16_t* text) {
    if (text && *text) Append(std::u16string_view(text));
}

void vuWString_C::Append(std::u16string_view text) {
    if (text.empty()) return;
    text_.append(text);
    hasBuffer_ = true;
}

void vuWString_C::AppendChar(char16_t c) {
    if (c == 0) return;
    text_.push_back(c);
    hasBuffer_ = true;
}

vuWString_C vuWString_C::Left(int n) const {
    // For an out-of-range n, a copy of the whole string is returned; through the copy constructor,
    // an empty string then comes back without a buffer.
    if (n <= 0 || n > GetLength()) return *this;
    return vuWString_C(std::u16string_view(text_).substr(0, static_cast<size_t>(n)));
}

int vuWString_C::FormatArgs(const char16_t* format, const vuFmtArg_S* args, size_t count) {
    std::u16string out = vuFormatArgs(format ? std::u16string_view(format) : std::u16string_view(),
                                      args, count);
    text_ = std::move(out);
    hasBuffer_ = true;
    return GetLength();
}

int vuWString_C::Tokenize(const char16_t* delims, std::vector<vuWString_C>& out) const {
    constexpr size_t maxPieces = 4095;
    out.clear();
    if (text_.empty() || !delims || !*delims) return 0;
    const std::u16string_view d(delims);
    size_t pos = 0;
    // Each round skips a run of delimiters and then takes everything up to the next one. For
    // example, "a,,b," with "," gives "a" and "b", and the trailing comma ends the loop because no
    // non-delimiter follows it. Text beyond the 4095th piece is not split.
    while (pos < text_.size() && out.size() < maxPieces) {
        pos = text_.find_first_not_of(d, pos);
        if (pos == std::u16string::npos) break;
        size_t end = text_.find_first_of(d, pos);
        if (end == std::u16string::npos) end = text_.size();
        out.emplace_back(std::u16string_view(text_).substr(pos, end - pos));
        pos = end;
    }
    return static_cast<int>(out.size());
}

void vuWString_C::TrimLeft() { TrimLeft(u' '); }

void vuWString_C::TrimLeft(char16_t c) {
    const size_t first = text_.find_first_not_of(c);
    // When the whole text is c, find_first_not_of returns npos and everything is erased; TrimRight
    // handles that case in the same way.
    text_.erase(0, first == std::u16string::npos ? text_.size() : first);
}

void vuWString_C::TrimRight(char16_t c) {
    const size_t last = text_.find_last_not_of(c);
    text_.erase(last == std::u16string::npos ? 0 : last + 1);
}

void vuWString_C::Trim(char16_t c) {
    TrimRight(c);
    TrimLeft(c);
}

void vuWString_C::Reserve(int n, bool keep) {
    if (n < 0) n = 0;
    // The flag is set even when the text was cleared, so GetText is non-null afterwards. Capacity
    // is reserved for n + 1 units.
    if (!(keep && GetLength() < n)) text_.clear();
    text_.reserve(static_cast<size_t>(n) + 1);
    hasBuffer_ = true;
}

int vuWString_C::Find(const char16_t* text, int start) const {
    if (!text || !*text || text_.empty()) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is allowed and simply finds nothing; only a start past the end
    // returns -1 before searching.
    if (static_cast<size_t>(start) > text_.size()) return -1;
    const size_t at = text_.find(text, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

char16_t vuWString_C::GetAt(int index) const {
    if (text_.empty()) return 0;
    if (index < 0) index = 0;
    // Indexes out of range clamp to the ends: "abc".GetAt(7) gives 'c' and GetAt(-2) gives 'a'.
    if (index >= GetLength()) index = GetLength() - 1;
    return text_[static_cast<size_t>(index)];
}

vuWString_C vuWString_C::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return vuWString_C();
    const size_t s = static_cast<size_t>(start);
    // A count of 0 or less, or one that runs past the end, takes the rest of the string:
    // "abcdef".Mid(2, 10) gives "cdef".
    if (count <= 0 || static_cast<size_t>(start) + static_cast<size_t>(count) > text_.size())
        return vuWString_C(std::u16string_view(text_).substr(s));
    return vuWString_C(std::u16string_view(text_).substr(s, static_cast<size_t>(count)));
}

vuAString_C::vuAString_C(const char16_t* text) {
    text_ = vuWideToAnsi(text ? std::u16string_view(text) : std::u16string_view());
    // Only a non-empty result has a buffer, so a null or empty wide text leaves GetText() null.
    hasBuffer_ = !text_.empty();
}

void PrintTo(const vuWString_C& s, std::ostream* os) {
    // A string without a buffer prints differently from an empty one, so a failed expectation
    // shows which of the two states the string was in.
    if (!s.HasBuffer()) {
        *os << "(no text)";
        return;
    }
    *os << '"' << vuUtf16ToUtf8(s.Str()) << '"';
}
