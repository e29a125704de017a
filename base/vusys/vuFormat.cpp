// The type-safe printf-style formatter over UTF-16. Numbers are printed with std::to_chars,
// which never looks at the process locale.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

// Holds one conversion's flags, width, precision and count of "l". vuFormatArgs fills it while
// parsing, and the emit and format helpers read it.
struct spec_S {
    bool left = false, plus = false, blank = false, alt = false, zero = false;
    int width = 0;       // 0: none
    int precision = -1;  // -1: none
    // This is read only by asUnsigned. A count of 0 makes a negative Int print as a 32-bit value.
    int longs = 0;       // count of "l" in the size prefix
};

// Upper case of the ASCII letters only: the C library's toupper follows the character
// locale, and a Turkish one turns "i" into a dotted capital.
void asciiUpper(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Doubles are truncated toward zero. NaN, infinity and magnitudes at or above 9.2e18 give 0 rather
// than an out-of-range cast. Text and None give 0.
long long asSigned(const vuFmtArg_S& a) {
    switch (a.kind) {
        case vuFmtArg_S::kind_E::Int: return a.i;
        case vuFmtArg_S::kind_E::UInt: return static_cast<long long>(a.u);
        case vuFmtArg_S::kind_E::Double:
            if (!std::isfinite(a.d) || std::fabs(a.d) >= 9.2e18) return 0;
            return static_cast<long long>(a.d);
        default: return 0;
    }
}

unsigned long long asUnsigned(const vuFmtArg_S& a, int longs) {
    // Example: %x of -1 gives "ffffffff", while %lx gives "ffffffffffffffff".
    if (a.kind == vuFmtArg_S::kind_E::Int && a.i < 0 && longs == 0)
        return static_cast<unsigned long long>(a.i) & 0xFFFFFFFFull;  // as a 32-bit int would
    return static_cast<unsigned long long>(asSigned(a));
}

double asDouble(const vuFmtArg_S& a) {
    switch (a.kind) {
        case vuFmtArg_S::kind_E::Int: return static_cast<double>(a.i);
        case vuFmtArg_S::kind_E::UInt: return static_cast<double>(a.u);
        case vuFmtArg_S::kind_E::Double: return a.d;
        default: return 0.0;
    }
}

// Pads body (an ASCII number with optional sign and prefix) to the width.
void emitNumber(std::u16string& out, const spec_S& s, std::string_view sign, std::string_view prefix,
                std::string_view digits, bool zeroAllowed) {
    // Example: with width 6, sign "-" and digits "42", len is 3 and pad is 3. The zero flag gives
    // "-00042", plain gives "   -42", and the left flag gives "-42   ".
    const size_t len = sign.size() + prefix.size() + digits.size();
    const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > len ? s.width - len : 0;
    // Zero padding goes between the sign or prefix and the digits. The left flag wins over zero.
    // When zeroAllowed is false (a precision was given, or the value is inf or nan), spaces pad
    // instead.
    const bool zeros = s.zero && !s.left && zeroAllowed;
    if (!s.left && !zeros) out.append(pad, u' ');
    for (char c : sign) out.push_back(static_cast<char16_t>(c));
    for (char c : prefix) out.push_back(static_cast<char16_t>(c));
    if (zeros) out.append(pad, u'0');
    for (char c : digits) out.push_back(static_cast<char16_t>(c));
    if (s.left) out.append(pad, u' ');
}

void emitText(std::u16string& out, const spec_S& s, std::u16string_view text) {
    // Precision cuts the text to at most that many UTF-16 units, and width then pads with spaces.
    if (s.precision >= 0 && static_cast<size_t>(s.precision) < text.size())
        text = text.substr(0, static_cast<size_t>(s.precision));
    const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > text.size() ? s.width - text.size() : 0;
    if (!s.left) out.append(pad, u' ');
    out.append(text);
    if (s.left) out.append(pad, u' ');
}

void formatInteger(std::u16string& out, const spec_S& s, char conv, const vuFmtArg_S& a) {
    char buf[80];
    std::string_view sign, prefix;
    unsigned long long mag;
    int base = 10;
    if (conv == 'd' || conv == 'i') {
        const long long v = asSigned(a);
        // The magnitude is taken in unsigned arithmetic, so the most negative long long negates
        // without overflow.
        mag = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        sign = v < 0 ? "-" : s.plus ? "+" : s.blank ? " " : "";
    } else {
        mag = asUnsigned(a, s.longs);
        if (conv == 'x' || conv == 'X' || conv == 'p') base = 16;
        if (conv == 'o') base = 8;
        // %p always gets "0x". The # flag adds the prefix for hex only when the value is non-zero,
        // so %#x of 0 prints "0".
        if (conv == 'p' || (s.alt && mag != 0 && base == 16)) prefix = conv == 'X' ? "0X" : "0x";
    }
    auto r = std::to_chars(buf, buf + sizeof buf, mag, base);
    std::string digits(buf, r.ptr);
    if (conv == 'X') asciiUpper(digits);
    if (s.precision >= 0) {
        // Precision 0 with value 0 prints no digits ("%.0d" of 0 gives ""). A larger precision
        // pads with leading zeros ("%.5d" of 42 gives "00042").
        if (s.precision == 0 && mag == 0) digits.clear();
        if (digits.size() < static_cast<size_t>(s.precision))
            digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
    }
    // With # and octal, the digits always start with 0: 8 gives "010", and "%#.0o" of 0 gives "0".
    if (s.alt && base == 8 && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
    // Passing s.precision < 0 drops the zero flag whenever a precision is given, so the precision
    // alone decides the leading zeros.
    emitNumber(out, s, sign, prefix, digits, s.precision < 0);
}

void formatFloating(std::u16string& out, const spec_S& s, char conv, const vuFmtArg_S& a) {
    const double v = asDouble(a);
    const bool upper = conv == 'E' || conv == 'G' || conv == 'F';
    // signbit makes -0.0 and a negative NaN print "-".
    std::string_view sign = std::signbit(v) ? "-" : s.plus ? "+" : s.blank ? " " : "";
    const double mag = std::fabs(v);
    std::string digits;
    // nan and inf are spelled in lower case, and E, F and G convert them to upper case below. They
    // are never zero-padded, since isfinite is false for them.
    if (std::isnan(mag)) {
        digits = "nan";
    } else if (std::isinf(mag)) {
        digits = "inf";
    } else {
        const int precision = s.precision < 0 ? 6 : s.precision;
        const char lower = upper ? static_cast<char>(conv - 'A' + 'a') : conv;
        const std::chars_format fmt = lower == 'f'   ? std::chars_format::fixed
                                      : lower == 'e' ? std::chars_format::scientific
                                                     : std::chars_format::general;
        // Fixed notation of 1e308 needs 309 digits before the point.
        digits.resize(static_cast<size_t>(precision) + 400);
        auto print = [&](std::chars_format f, int p) {
            auto r = std::to_chars(digits.data(), digits.data() + digits.size(), mag, f, p);
            // A failed conversion gives length 0, which leaves the digits empty.
            return r.ec == std::errc() ? static_cast<size_t>(r.ptr - digits.data()) : size_t(0);
        };
        if (lower == 'g' && s.alt) {
            // "#" keeps the trailing zeros that %g drops: choose the form as %g does (by the
            // exponent the value has at P significant digits) and print it in full.
            const int p = precision == 0 ? 1 : precision;
            // Example: %#.3g of 0.0001234 prints "1.23e-04". Its exponent x = -4 lies in [-4, 3),
            // so it is reprinted fixed with 3-1+4 = 6 decimals as "0.000123". 12345 gives x = 4
            // and keeps "1.23e+04".
            const size_t n = print(std::chars_format::scientific, p - 1);
            const size_t e = std::string_view(digits.data(), n).find('e');
            const int x = e == std::string_view::npos ? 0 : std::atoi(digits.data() + e + 1);
            digits.resize(x < p && x >= -4 ? print(std::chars_format::fixed, p - 1 - x) : n);
        } else {
            // Plain %g with precision 0 uses one significant digit. The general form of to_chars
            // drops trailing zeros.
            digits.resize(print(fmt, lower == 'g' && precision == 0 ? 1 : precision));
        }
        // # forces a decimal point, placed before any exponent: "%#.0e" of 5 turns "5e+00" into
        // "5.e+00".
        if (s.alt && digits.find('.') == std::string::npos) {
            const size_t e = digits.find('e');
            digits.insert(e == std::string::npos ? digits.size() : e, ".");
        }
    }
    if (upper) asciiUpper(digits);
    emitNumber(out, s, sign, {}, digits, std::isfinite(v));
}

// A width or precision taken from an argument, bounded so that no output or count explodes.
int clampedInt(const vuFmtArg_S& a) {
    const long long v = asSigned(a);
    // Example: a width argument of 10^9 becomes 100000, and -10^9 becomes -100000.
    return v > 100000 ? 100000 : v < -100000 ? -100000 : static_cast<int>(v);
}

int takeInt(const vuFmtArg_S* args, size_t count, size_t& next) {
    // Past the last argument the value is 0, and next does not move.
    return next < count ? clampedInt(args[next++]) : 0;
}

}  // namespace

std::u16string vuFormatArgs(std::u16string_view format, const vuFmtArg_S* args, size_t count) {
    std::u16string out;
    out.reserve(format.size() + 16 * count);
    size_t next = 0;
    const vuFmtArg_S none;
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c != u'%') {
            out.push_back(c);
            continue;
        }
        // A lone "%" at the end of the format ends the output.
        if (++i >= format.size()) break;
        spec_S s;
        for (; i < format.size(); ++i) {
            const char16_t f = format[i];
            if (f == u'-') s.left = true;
            else if (f == u'+') s.plus = true;
            else if (f == u' ') s.blank = true;
            else if (f == u'#') s.alt = true;
            else if (f == u'0') s.zero = true;
            else break;
        }
        // A negative width from an argument means left-justify with its magnitude: -5 sets left
        // and width 5.
        if (i < format.size() && format[i] == u'*') {
            s.width = takeInt(args, count, next);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            ++i;
        } else {
            for (; i < format.size() && format[i] >= u'0' && format[i] <= u'9'; ++i)
                s.width = s.width < 100000 ? s.width * 10 + (format[i] - u'0') : s.width;
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            s.precision = 0;
            if (i < format.size() && format[i] == u'*') {
                s.precision = takeInt(args, count, next);
                // A negative precision from an argument means none, which is -1.
                if (s.precision < 0) s.precision = -1;
                ++i;
            } else {
                for (; i < format.size() && format[i] >= u'0' && format[i] <= u'9'; ++i)
                    s.precision = s.precision < 100000 ? s.precision * 10 + (format[i] - u'0') : s.precision;
            }
        }
        // Size letters h, L, z, j and t are skipped. Only l is counted.
        for (; i < format.size(); ++i) {
            const char16_t m = format[i];
            if (m == u'l') ++s.longs;
            else if (m != u'h' && m != u'L' && m != u'z' && m != u'j' && m != u't') break;
        }
        // A specification cut off by the end of the format prints nothing.
        if (i >= format.size()) break;
        const char16_t conv = format[i];
        if (conv == u'%') {
            out.push_back(u'%');
            continue;
        }
        const bool known = conv < 128 && std::strchr("diuoxXpcseEfFgGn", static_cast<char>(conv));
        if (!known) continue;  // an unknown conversion prints nothing and takes no argument
        // Past the last argument the conversion sees the default, None argument and prints nothing
        // below.
        const vuFmtArg_S& a = next < count ? args[next] : none;
        ++next;
        if (a.kind == vuFmtArg_S::kind_E::None) continue;  // a missing argument prints nothing
        switch (conv) {
            case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'p':
                formatInteger(out, s, static_cast<char>(conv), a);
                break;
            case u'e': case u'E': case u'f': case u'F': case u'g': case u'G':
                formatFloating(out, s, static_cast<char>(conv), a);
                break;
            case u'c': {
                char16_t ch = 0;
                // %c takes the first unit of a text argument, or else a number truncated to 16
                // bits. A zero character prints nothing but is still padded to the width.
                if (a.kind == vuFmtArg_S::kind_E::Text16 && a.len) ch = a.s16[0];
                else if (a.kind == vuFmtArg_S::kind_E::Text8 && a.len) ch = static_cast<unsigned char>(a.s8[0]);
                else ch = static_cast<char16_t>(asUnsigned(a, 1));
                spec_S t = s;
                // The precision is dropped so that it cannot cut the single character.
                t.precision = -1;
                emitText(out, t, std::u16string_view(&ch, ch ? 1 : 0));
                break;
            }
            case u's':
                if (a.kind == vuFmtArg_S::kind_E::Text16) {
                    emitText(out, s, a.s16 ? std::u16string_view(a.s16, a.len) : std::u16string_view());
                } else if (a.kind == vuFmtArg_S::kind_E::Text8) {
                    // UTF-8 text is converted first, so the precision counts UTF-16 units, not
                    // bytes.
                    emitText(out, s, a.s8 ? vuUtf8ToUtf16(std::string_view(a.s8, a.len)) : std::u16string());
                } else if (a.kind == vuFmtArg_S::kind_E::Double) {
                    // A double under %s is printed as default %g, and the specification's width
                    // and precision then apply to that text: "%.2s" of 3.5 gives "3.".
                    spec_S t;
                    std::u16string num;
                    formatFloating(num, t, 'g', a);
                    emitText(out, s, num);
                } else if (a.kind != vuFmtArg_S::kind_E::None) {
                    spec_S t;
                    std::u16string num;
                    // An Int argument prints through %d; any other numeric kind prints through %u.
                    formatInteger(num, t, a.kind == vuFmtArg_S::kind_E::Int ? 'd' : 'u', a);
                    emitText(out, s, num);
                }
                break;
            default:  // 'n': never writes through the argument
                break;
        }
    }
    return out;
}

// Estimates the output length of a NUL-terminated format without formatting it. Literal characters
// and %% count 1 each. %c reserves at least 2, and %s reserves the text argument's length, at
// least 1. Float conversions reserve 128 and integer conversions 32, unless width plus precision
// is larger. Arguments are consumed in the same order as by vuFormatArgs.
int vuWString_C::FormatLengthArgs(const char16_t* format, const vuFmtArg_S* args, size_t count) {
    if (!format) return 0;
    int total = 0;
    size_t next = 0;
    auto take = [&]() -> const vuFmtArg_S* { return next < count ? &args[next++] : nullptr; };
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            ++total;
            continue;
        }
        ++p;
        if (*p == u'%') {
            ++total;
            continue;
        }
        int width = 0, precision = 0;
        bool widthFromArg = false;
        for (;; ++p) {
            if (*p == u' ' || *p == u'+' || *p == u'-' || *p == u'0') continue;
            // Each # adds 2 to the count.
            if (*p == u'#') { total += 2; continue; }
            if (*p == u'*') {
                const vuFmtArg_S* a = take();
                // A width from * takes an argument, and any digits after it are not read as width.
                width = a ? clampedInt(*a) : 0;
                widthFromArg = true;
                continue;
            }
            break;
        }
        // Digit runs are capped so that an absurd width cannot overflow the count.
        constexpr int digitCap = 1000000;
        if (!widthFromArg)
            for (; *p >= u'0' && *p <= u'9'; ++p)
                width = width < digitCap ? width * 10 + (*p - u'0') : width;
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                const vuFmtArg_S* a = take();
                precision = a ? clampedInt(*a) : 0;
                ++p;
            } else {
                for (; *p >= u'0' && *p <= u'9'; ++p)
                    precision = precision < digitCap ? precision * 10 + (*p - u'0') : precision;
            }
        }
        // Only one size letter is skipped here.
        if (*p == u'L' || *p == u'h' || *p == u'l') ++p;
        // A specification cut off by the end of the format ends the count.
        if (!*p) break;
        switch (*p) {
            case u'c': {
                take();
                const int n = width > 2 ? width : 2;
                // Example: "%5c" counts 5, "%c" counts 2, and "%5.3c" counts 3.
                total += (precision != 0 && precision < n) ? precision : n;
                break;
            }
            case u's': {
                const vuFmtArg_S* a = take();
                int len = a && (a->kind == vuFmtArg_S::kind_E::Text16 || a->kind == vuFmtArg_S::kind_E::Text8)
                              ? static_cast<int>(a->len) : 0;
                // Example: "%10s" of "abc" counts 10, "%s" of "abc" counts 3, and "%.2s" of "abc"
                // counts 2.
                int n = len > 1 ? len : 1;
                if (width > n) n = width;
                total += (precision != 0 && precision < n) ? precision : n;
                break;
            }
            case u'e': case u'f': case u'g': case u'G':
                take();
                // Example: "%f" counts 128, and "%100.50f" counts 150.
                total += width + precision >= 129 ? width + precision : 128;
                break;
            case u'd': case u'i': case u'o': case u'u': case u'x': case u'X': case u'p': case u'l':
                take();
                // Example: "%d" counts 32, and "%40d" counts 40.
                total += width + precision >= 33 ? width + precision : 32;
                break;
            case u'n':
                take();
                // %n consumes an argument and counts no characters.
                break;
            default:
                break;
        }
    }
    return total;
}
