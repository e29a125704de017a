// Wide and 8-bit strings of the system library.
//
// vuWString_C holds UTF-16 text (char16_t). It distinguishes "no buffer" (a string that was
// never given text, or was emptied) from an allocated empty buffer; both count as empty
// everywhere, but GetText() is null only for the first. Callers that bind text into SQL decide
// on purpose what a null text becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class vuWString_C;

// One argument of the type-safe formatter. Built implicitly from the usual argument types, so
// Format(u"%s=%d", name, 3) checks nothing at compile time but never reads the wrong type: a
// conversion that does not fit its argument prints the argument as the conversion's nearest
// sensible form (a number for %s, an empty text for a null text).
struct vuFmtArg_S {
    enum class kind_E : uint8_t { None, Int, UInt, Double, Text16, Text8 };
    kind_E kind = kind_E::None;
    union {
        long long i;
        unsigned long long u;
        double d;
        const char16_t* s16;
        const char* s8;
    };
    size_t len = 0;  // length in code units of s16/s8 when kind is Text16/Text8

    vuFmtArg_S() : i(0) {}
    vuFmtArg_S(bool v) : kind(kind_E::Int), i(v ? 1 : 0) {}
    vuFmtArg_S(char v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(char16_t v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(signed char v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(unsigned char v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(short v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(unsigned short v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(int v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(unsigned v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(long v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(unsigned long v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(long long v) : kind(kind_E::Int), i(v) {}
    vuFmtArg_S(unsigned long long v) : kind(kind_E::UInt), u(v) {}
    vuFmtArg_S(float v) : kind(kind_E::Double), d(v) {}
    vuFmtArg_S(double v) : kind(kind_E::Double), d(v) {}
    vuFmtArg_S(const char16_t* v);
    vuFmtArg_S(char16_t* v) : vuFmtArg_S(static_cast<const char16_t*>(v)) {}
    vuFmtArg_S(std::u16string_view v) : kind(kind_E::Text16), s16(v.data()), len(v.size()) {}
    vuFmtArg_S(const std::u16string& v) : kind(kind_E::Text16), s16(v.c_str()), len(v.size()) {}
    vuFmtArg_S(const vuWString_C& v);
    vuFmtArg_S(const char* v);  // 8-bit text, printed as UTF-8
    // Any other pointer prints its address (%p, %x); without this it would turn into a bool.
    vuFmtArg_S(const void* v) : kind(kind_E::UInt), u(reinterpret_cast<uintptr_t>(v)) {}
    vuFmtArg_S(const std::string& v) : kind(kind_E::Text8), s8(v.c_str()), len(v.size()) {}
};

// printf-style formatting over UTF-16 into a new std::u16string. Conversions: %s %c %d %i %u
// %ld %lu %lld %llu %x %X %o %e %E %f %g %G %p %% with the flags "-+ #0", width, precision and
// "*". Numbers always use "." as the decimal point whatever the process locale. %n is refused
// (printed as nothing). Missing arguments print as nothing.
std::u16string vuFormatArgs(std::u16string_view format, const vuFmtArg_S* args, size_t count);

template <typename... A>
std::u16string vuFormat(std::u16string_view format, const A&... args) {
    const vuFmtArg_S list[] = {vuFmtArg_S(args)..., vuFmtArg_S()};
    return vuFormatArgs(format, list, sizeof...(A));
}

class vuWString_C {
public:
    vuWString_C() = default;
    vuWString_C(const char16_t* text);       // null or empty: the empty string, no buffer
    vuWString_C(std::u16string_view text);   // empty: no buffer
    vuWString_C(const std::u16string& text) : vuWString_C(std::u16string_view(text)) {}
    explicit vuWString_C(const char* text);  // 8-bit text, each byte one character (vuAnsiToWide)
    vuWString_C(const vuWString_C& other);   // an empty source gives no buffer
    vuWString_C(vuWString_C&& other) noexcept;
    ~vuWString_C() = default;

    // Assignment always leaves a buffer, even for an empty or null text.
    vuWString_C& operator=(const char16_t* text);
    vuWString_C& operator=(std::u16string_view text);
    vuWString_C& operator=(const std::u16string& text) { return *this = std::u16string_view(text); }
    vuWString_C& operator=(const vuWString_C& other);
    vuWString_C& operator=(vuWString_C&& other) noexcept;

    // Text or null when the string has no buffer.
    const char16_t* GetText() const { return hasBuffer_ ? text_.c_str() : nullptr; }
    // Text, never null.
    const char16_t* c_str() const { return text_.c_str(); }
    const std::u16string& Str() const { return text_; }
    operator std::u16string_view() const { return text_; }
    int GetLength() const { return static_cast<int>(text_.size()); }
    size_t size() const { return text_.size(); }
    bool IsEmpty() const { return text_.empty(); }
    bool HasBuffer() const { return hasBuffer_; }

    void Empty();  // frees the buffer: no buffer, length 0

    void Append(const char16_t* text);
    void Append(std::u16string_view text);
    void Append(const vuWString_C& other) { Append(std::u16string_view(other.text_)); }
    void AppendChar(char16_t c);  // the character 0 is ignored

    vuWString_C Left(int n) const;  // whole string when n <= 0 or n > length

    template <typename... A>
    int Format(const char16_t* format, const A&... args) {
        const vuFmtArg_S list[] = {vuFmtArg_S(args)..., vuFmtArg_S()};
        return FormatArgs(format, list, sizeof...(A));
    }
    int FormatArgs(const char16_t* format, const vuFmtArg_S* args, size_t count);
    // Upper bound of the characters the formatting produces, by the classic estimate (32 per
    // integer, 128 per floating value, ...). Kept for callers that size buffers with it; the
    // formatter itself does not rely on it.
    template <typename... A>
    static int FormatLength(const char16_t* format, const A&... args) {
        const vuFmtArg_S list[] = {vuFmtArg_S(args)..., vuFmtArg_S()};
        return FormatLengthArgs(format, list, sizeof...(A));
    }
    static int FormatLengthArgs(const char16_t* format, const vuFmtArg_S* args, size_t count);

    // Splits at any character of delims; runs of delimiters separate, empty pieces never occur,
    // at most 4095 pieces. Returns the number of pieces placed in out (out is replaced).
    int Tokenize(const char16_t* delims, std::vector<vuWString_C>& out) const;
    static void FreeTokens(std::vector<vuWString_C>& tokens) { tokens.clear(); }

    void TrimLeft();                // leading blanks (code 32)
    void TrimLeft(char16_t c);      // leading run of c
    void TrimRight(char16_t c);     // trailing run of c
    void Trim(char16_t c);          // both

    // Replaces the buffer by one of n + 1 characters; keeps the text only when keep is set and
    // the text is shorter than n. The length stays what the kept text is (0 otherwise).
    void Reserve(int n, bool keep);

    int Find(const char16_t* text, int start = 0) const;  // -1 when absent
    char16_t GetAt(int index) const;                       // clamped; 0 for an empty string
    vuWString_C Mid(int start, int count = 0) const;

    friend bool operator==(const vuWString_C& a, const vuWString_C& b) { return a.text_ == b.text_; }
    friend bool operator==(const vuWString_C& a, std::u16string_view b) { return a.text_ == b; }

private:
    std::u16string text_;
    bool hasBuffer_ = false;
};

// 8-bit string: built from a wide text through vuWideToAnsi (Latin-1 folding).
class vuAString_C {
public:
    vuAString_C() = default;
    explicit vuAString_C(const char16_t* text);
    const char* GetText() const { return hasBuffer_ ? text_.c_str() : nullptr; }
    const char* c_str() const { return text_.c_str(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); hasBuffer_ = false; }

private:
    std::string text_;
    bool hasBuffer_ = false;
};

// Prints readable values in failed test expectations.
void PrintTo(const vuWString_C& s, std::ostream* os);
