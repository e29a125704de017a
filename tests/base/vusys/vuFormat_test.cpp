#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

struct formatCase {
    std::u16string expected;
    std::u16string actual;
    const char* why;
};

std::vector<formatCase> formatCases() {
    const char16_t* nullText = nullptr;
    return {
        {u"abc=3", vuFormat(u"%s=%d", u"abc", 3), "text and integer"},
        {u"\U0001F600!", vuFormat(u"%s!", u"\U0001F600"), "non-BMP text passes whole"},
        {u"[]", vuFormat(u"[%s]", nullText), "a null text prints as empty"},
        {u"-2147483648", vuFormat(u"%d", INT_MIN), "INT_MIN keeps its sign"},
        {u"   42|42   |00042", vuFormat(u"%5d|%-5d|%05d", 42, 42, 42), "width, left, zero"},
        {u"  -42", vuFormat(u"%*d", 5, -42), "width from an argument"},
        {u"+7 7", vuFormat(u"%+d% d", 7, 7), "sign flags"},
        {u"ff FF 0xff 17", vuFormat(u"%x %X %#x %o", 255, 255, 255, 15), "bases"},
        {u"4294967295", vuFormat(u"%u", -1), "negative int as %u wraps like a 32-bit int"},
        {u"3.14", vuFormat(u"%.2f", 3.14159), "precision"},
        {u"1.500000e+00 1.5 2.5E-07", vuFormat(u"%e %g %G", 1.5, 1.5, 2.5e-7), "exponent forms"},
        {u"ab", vuFormat(u"%.2s", u"abcdef"), "precision cuts text"},
        {u"  x", vuFormat(u"%3c", u'x'), "character with width"},
        {u"100%", vuFormat(u"%d%%", 100), "percent sign"},
        {u"", vuFormat(u"%n"), "%n writes nothing"},
        {u"12345678901", vuFormat(u"%ld", 12345678901L), "long"},
    };
}

void checkTable() {
    for (const auto& c : formatCases()) EXPECT_EQ(c.expected, c.actual) << c.why;
    // 1e200 in fixed notation: 200 digits (the double just below 1e200), six decimals; the
    // classic estimate of 128 characters would overflow.
    const std::u16string big = vuFormat(u"%f", 1e200);
    EXPECT_EQ(200u + 7u, big.size());
    EXPECT_EQ(u"99999999999999996973", big.substr(0, 20));
    EXPECT_EQ(u".000000", big.substr(big.size() - 7));
}

TEST(vuFormat, ConversionTable) { checkTable(); }

TEST(vuFormat, SameUnderADecimalCommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "locales-all is needed";
    checkTable();
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(vuFormat, StringFormatReturnsTrueLength) {
    vuWString_C s;
    EXPECT_EQ(5, s.Format(u"%s%d", u"abc", 12));
    EXPECT_EQ(u"abc12", s.Str());
    EXPECT_GE(vuWString_C::FormatLength(u"%s%d", u"abc", 12), 3 + 32);
}

}  // namespace
