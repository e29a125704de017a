/*
 * Checks vuNumber's conversions between numbers and text: shortest round-trip text, fixed
 * decimals, and strict parsing. checkNumbers runs once in the current locale and once under a
 * decimal-comma locale, so every expectation must hold whatever the numeric locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "base/vusys/vuNumber.h"
#include "commaLocale.h"
#include "tests/support/u8.h"

namespace {

void checkNumbers() {
    EXPECT_EQ("1.5", vuDoubleToText(1.5));
    EXPECT_EQ("-0.25", vuDoubleToText(-0.25));
    EXPECT_EQ("12.346", vuDoubleToFixed(12.3456, 3));
    EXPECT_EQ("-0.1", vuDoubleToFixed(-0.05, 1)) << "binary -0.05 lies below -0.05";
    for (double v : {0.1, -123.456, 1e-300, 1.7976931348623157e308, 47.123456789012345}) {
        double back = 0;
        ASSERT_TRUE(vuTextToDouble(vuDoubleToText(v), back)) << v;
        EXPECT_EQ(v, back) << "the shortest text reads back to the same double";
    }

    struct parseCase { const char* text; bool ok; double value; };
    for (const parseCase& c : {parseCase{"3.25", true, 3.25}, {"+3.25", true, 3.25},
                               {"-.5", true, -0.5}, {"1e3", true, 1000}, {"3,25", false, 0},
                               {" 1", false, 0}, {"1 ", false, 0}, {"", false, 0},
                               {"inf", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
                               {"+-1", false, 0}, {"0x10", false, 0}}) {
        double v = -7;
        // Each row is parsed both as 8-bit text and as UTF-16, and both forms must agree on
        // acceptance. The value itself is compared only for the 8-bit form.
        EXPECT_EQ(c.ok, vuTextToDouble(std::string(c.text), v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.text;
        }
        std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(c.ok, vuTextToDouble(wide, v)) << c.text;
    }

    struct intCase { const char* text; bool ok; int64_t value; };
    // 9223372036854775808 is INT64_MAX + 1, so it must be refused rather than wrapped.
    for (const intCase& c : {intCase{"42", true, 42}, {"-42", true, -42}, {"+42", true, 42},
                             {"9223372036854775807", true, INT64_MAX},
                             {"9223372036854775808", false, 0}, {"4.0", false, 0},
                             {"", false, 0}, {"+", false, 0}, {"+-1", false, 0}, {"1x", false, 0}}) {
        int64_t v = -7;
        EXPECT_EQ(c.ok, vuTextToInt(std::string(c.text), v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.text;
        }
    }

    // As typed in an X or Y row: every 32-bit value that the row shows reads back.
    struct int32Case { const char16_t* text; bool ok; int32_t value; };
    // This form accepts spaces around the number but not inside it. It refuses values one beyond
    // either 32-bit limit.
    for (const int32Case& c : {int32Case{u"-2147483648", true, INT32_MIN}, {u"2147483647", true, INT32_MAX},
                               {u" -7 ", true, -7}, {u"2147483648", false, 0}, {u"-2147483649", false, 0},
                               {u"1 2", false, 0}, {u" ", false, 0}}) {
        int32_t v = 5;
        EXPECT_EQ(c.ok, vuTextToInt32(c.text, v)) << u8(c.text);
        // On refusal v must keep its earlier 5, so a refused text leaves the caller's value in
        // place.
        EXPECT_EQ(c.ok ? c.value : 5, v) << u8(c.text);
    }
}

}  // namespace

TEST(vuNumber, TextAndBack) { checkNumbers(); }

TEST(vuNumber, SameUnderADecimalCommaLocale) {
    const commaLocale comma;
    ASSERT_TRUE(comma.active()) << "locales-all is needed";
    checkNumbers();
}
