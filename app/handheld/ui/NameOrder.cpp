#include "app/handheld/ui/NameOrder.h"

#include <array>
#include <cstdint>

namespace {

enum charClass_E : uint32_t { classSymbol = 0, classDigit = 1, classLetter = 2, classOther = 3 };

struct charKey_S {
    uint32_t primary = 0;  // class << 16 | value within the class
    uint16_t accent = 0;   // 0: none; else the accented letter's lower-case code unit
    uint8_t upper = 0;     // 1 for an upper-case letter
};

// Base letters of U+00C0 to U+00FF ('\0': not a letter, a symbol).
constexpr char latin1Base[64 + 1] =
    "aaaaaaaceeeeiiii"   // C0-CF
    "dnooooo\0ouuuuyts"  // D0-DF: D7 is the multiplication sign, DE thorn, DF sharp s
    "aaaaaaaceeeeiiii"   // E0-EF
    "dnooooo\0ouuuuyty"; // F0-FF: F7 is the division sign

constexpr charKey_S makeKey(char16_t c) {
    charKey_S k;
    if (c >= u'0' && c <= u'9') {
        k.primary = classDigit << 16 | c;
    } else if (c >= u'a' && c <= u'z') {
        k.primary = classLetter << 16 | c;
    } else if (c >= u'A' && c <= u'Z') {
        k.primary = classLetter << 16 | (c - u'A' + u'a');
        k.upper = 1;
    } else if (c >= 0xC0 && c <= 0xFF && latin1Base[c - 0xC0] != '\0') {
        k.primary = classLetter << 16 | static_cast<uint32_t>(latin1Base[c - 0xC0]);
        const bool isUpper = c < 0xE0 && c != 0xDF;
        k.accent = static_cast<uint16_t>(isUpper ? c + 0x20 : c);
        k.upper = isUpper ? 1 : 0;
    } else if (c < 0xC0) {
        k.primary = classSymbol << 16 | c;
    } else {
        k.primary = classOther << 16 | c;
    }
    return k;
}

constexpr std::array<charKey_S, 256> makeTable() {
    std::array<charKey_S, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = makeKey(static_cast<char16_t>(c));
    return t;
}

constexpr std::array<charKey_S, 256> keyTable = makeTable();

inline charKey_S keyOf(char16_t c) { return c < 256 ? keyTable[c] : makeKey(c); }

int sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// One level over both names; the shorter name first when one is the beginning of the other.
template <typename Field>
int compareLevel(std::u16string_view a, std::u16string_view b, Field field) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int64_t fa = field(keyOf(a[i])), fb = field(keyOf(b[i]));
        if (fa != fb) return sign(fa - fb);
    }
    return sign(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
}

}  // namespace

int HhCompareNames(std::u16string_view a, std::u16string_view b) {
    if (int r = compareLevel(a, b, [](const charKey_S& k) { return int64_t(k.primary); })) return r;
    // The names have the same length from here on.
    if (int r = compareLevel(a, b, [](const charKey_S& k) { return int64_t(k.accent); })) return r;
    if (int r = compareLevel(a, b, [](const charKey_S& k) { return int64_t(k.upper); })) return r;
    return a < b ? -1 : a > b ? 1 : 0;
}
