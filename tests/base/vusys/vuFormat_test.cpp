/*
 * Checks vuFormat, the UTF-16 printf-style formatter, against a table of expected outputs and edge
 * cases. It also sweeps numeric formats against the C library's snprintf in the "C" locale. The
 * same table is rerun under a decimal-comma locale, and upper-case forms are checked under a
 * Turkish character locale. checkTable is shared, so both table runs use identical expectations.
 * vuWString_C's Format and FormatLength are checked last for the lengths they return.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "commaLocale.h"

namespace {

// One row holds the text vuFormat must give, the text it actually gave, and a note printed on a
// mismatch.
struct formatCase {
    std::u16string expected;
    std::u16string actual;
    const char* why;
};

// Every row is formatted when this is called. Each test that calls checkTable therefore formats
// afresh, under whatever locale is active at that moment.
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
        {u"-9223372036854775808", vuFormat(u"%ld", LONG_MIN), "LONG_MIN keeps its sign"},
        {u"18446744073709551615", vuFormat(u"%lu", ULONG_MAX), "largest unsigned long"},
        {u"-0003.14|-3.14   |", vuFormat(u"%08.2f|%-8.2f|", -3.14159, -3.14159), "float widths"},
        {u" 12.346", vuFormat(u"%*.*f", 7, 3, 12.3456), "width and precision from arguments"},
        {u"1.00 2.", vuFormat(u"%#.3g %#.0f", 1.0, 2.0), "# keeps zeros and the point"},
        {u"Z\u00FCrich", vuFormat(u"%s", "Z\xC3\xBCrich"), "8-bit text is read as UTF-8"},
        {u"|", vuFormat(u"%d|%s"), "missing arguments print nothing"},
        {u"5", vuFormat(u"%q%d", 5), "an unknown conversion takes no argument"},
        {u"ab", vuFormat(u"ab%"), "a lone % at the end"},
        {u"1.00000e+06", vuFormat(u"%#g", 999999.5),
         "rounding up to a new power of ten keeps the zeros (glibc's printf drops them)"},
        {u"  inf -INF nan", vuFormat(u"%05f %E %g", INFINITY, -INFINITY, NAN), "no zeros pad inf"},
    };
}

void checkTable() {
    for (const auto& c : formatCases()) EXPECT_EQ(c.expected, c.actual) << c.why;
    // 1e200 in fixed notation: 200 digits (the double just below 1e200), six decimals; the
    // classic estimate of 128 characters would overflow.
    const std::u16string big = vuFormat(u"%f", 1e200);
    // 207 is 200 integer digits, plus the point, plus six decimals.
    EXPECT_EQ(200u + 7u, big.size());
    EXPECT_EQ(u"99999999999999996973", big.substr(0, 20));
    EXPECT_EQ(u".000000", big.substr(big.size() - 7));
}

TEST(vuFormat, ConversionTable) { checkTable(); }

// Numbers against the C library's printf in the "C" locale, over every flag combination that
// matters; a fault in rounding, padding, signs or exponent forms shows as a difference.
TEST(vuFormat, NumbersAgreeWithTheCLibrary) {
    // snprintf output is the reference, so the process must still be in the "C" numeric locale. A
    // leftover comma locale would put commas in the reference itself.
    ASSERT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
    const char* floatFormats[] = {"%f", "%.0f", "%.3f", "%10.2f", "%-10.2f|", "%+f", "% f",
                                  "%010.3f", "%e", "%.0e", "%E", "%12.4e", "%+.2e", "%g", "%.0g",
                                  "%.10g", "%G", "%#g", "%#.2g", "%#.0e", "%-+12g|", "%.17g"};
    // The values reach edge cases: signed zero, exact halves for rounding, tiny and huge
    // exponents, the smallest subnormal, DBL_MAX, and 999999.5, which rounds up to a new power of
    // ten.
    const double floats[] = {0.0, -0.0, 1.0, -1.5, 2.5, 0.5, 0.125, 123456789.0, 1e-5, 9.9999996,
                             1e-10, 1e15, 1e300, 3.14159265358979, -1e-300, DBL_MAX, DBL_MIN,
                             5e-324, 999999.5, 0.00001234, 100000.0, 1e6};
    const char* intFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%.0d",
                                "%x", "%X", "%#x", "%#X", "%o", "%#o", "%u", "%8.3x", "%-#8o|",
                                "%i", "%+.4i", "%#.0o"};
    const int ints[] = {0, 1, -1, 42, INT_MIN, INT_MAX, 255, -255};
    const char* longFormats[] = {"%ld", "%lu", "%lx", "%25ld", "%-+22ld|", "%#lo"};
    const long longs[] = {0L, -1L, LONG_MIN, LONG_MAX, 1234567890123L};

    char expected[512];
    // Format strings and "C"-locale snprintf output are plain ASCII, so widening each byte to one
    // char16_t is exact.
    const auto wide = [](const char* f) { return std::u16string(f, f + std::strlen(f)); };
    const auto asText = [](const char* t) { return std::u16string(t, t + std::strlen(t)); };
    for (const char* f : floatFormats)
        for (double v : floats) {
            if (std::strcmp(f, "%#g") == 0 && v == 999999.5) continue;  // in the table above
            // The longest reference here is DBL_MAX under %+f or % f, at 317 characters, so the
            // 512-byte buffer never truncates it.
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(asText(expected), vuFormat(wide(f), v)) << f << " of " << v;
        }
    for (const char* f : intFormats)
        for (int v : ints) {
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(asText(expected), vuFormat(wide(f), v)) << f << " of " << v;
        }
    for (const char* f : longFormats)
        for (long v : longs) {
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(asText(expected), vuFormat(wide(f), v)) << f << " of " << v;
        }
}

TEST(vuFormat, SameUnderADecimalCommaLocale) {
    // The whole table must come out unchanged while comma is held, so vuFormat's decimal point
    // must not depend on the numeric locale.
    const commaLocale comma;
    ASSERT_TRUE(comma.active()) << "locales-all is needed";
    checkTable();
}

// Upper-case forms are ASCII whatever the character locale: in a Turkish 8-bit locale the C
// library's toupper turns "i" into a dotted capital, which would print "inf" as garbage.
TEST(vuFormat, UpperCaseFormsIgnoreTheCharacterLocale) {
    // The name that setlocale returns may be overwritten by the next setlocale call, so it is
    // copied into saved before the locale is switched.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = old ? old : "C";
    // Two spellings of the locale name are tried. If neither can be set, the test is skipped
    // rather than failed.
    if (!std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9") && !std::setlocale(LC_CTYPE, "tr_TR"))
        GTEST_SKIP() << "no Turkish locale installed (locales-all)";
    const std::u16string out = vuFormat(u"%E %G %X %#X %F", -INFINITY, INFINITY, 0xabc, 0xabc, NAN);
    // The character locale is restored straight after formatting, so later tests run in the
    // original locale whatever this test's outcome.
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(u"-INF INF ABC 0XABC NAN", out);
}

TEST(vuFormat, StringFormatReturnsTrueLength) {
    vuWString_C s;
    // Format returns the characters written: 3 for "abc" plus 2 for "12" gives 5.
    EXPECT_EQ(5, s.Format(u"%s%d", u"abc", 12));
    EXPECT_EQ(u"abc12", s.Str());
    // FormatLength is only required to be at least 3 + 32, so its estimate may exceed the true
    // length of 5.
    EXPECT_GE(vuWString_C::FormatLength(u"%s%d", u"abc", 12), 3 + 32);
}

}  // namespace
