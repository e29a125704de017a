/*
 * Checks that fieldParseDate and fieldParseTime read fixed month/day/year and 12-hour forms, ISO
 * forms and the C locale's forms, and that fieldFormatDate and fieldFormatTime write each accepted
 * value back in the fixed form without leading zeros. Text that is no real date or time gives an
 * empty optional. The second test switches LC_TIME through several locales and shows that
 * two-digit years follow the %y pivot whatever each locale's short date looks like.
 */
#include "app/common/logic/FieldDateTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(FieldDateTime, ReadsTheFixedFormIsoAndTheLocaleAndWritesTheFixedForm) {
    struct dateCase { const char16_t* text; const char16_t* written; const char* why; };
    const dateCase dates[] = {
        {u"7/4/2026", u"7/4/2026", "the fixed form"},
        {u" 07/04/2026 ", u"7/4/2026", "leading zeros and blanks"},
        {u"2026-07-04", u"7/4/2026", "ISO"},
        {u"07/04/26", u"7/4/2026", "the C locale's short date"},
        {u"2/29/2028", u"2/29/2028", "a leap day"},
        {u"2/29/2026", nullptr, "no leap day that year"},
        {u"13/1/2026", nullptr, "no month 13"},
        {u"2026-7-4", nullptr, "ISO needs two digits"},
        {u"next Tuesday", nullptr, "words"},
        {u"", nullptr, "empty"},
    };
    for (const dateCase& c : dates) {
        SCOPED_TRACE(c.why);
        const auto d = fieldParseDate(c.text);
        // A null written marks text that must be refused, so whether a value came back must match
        // it.
        ASSERT_EQ(c.written != nullptr, d.has_value());
        if (d) {
            EXPECT_EQ(std::u16string(c.written), fieldFormatDate(*d));
        }
    }
    struct timeCase { const char16_t* text; const char16_t* written; const char* why; };
    const timeCase times[] = {
        {u"2:05:00 PM", u"2:05:00 PM", "the fixed form"},
        {u"12:00 am", u"12:00:00 AM", "midnight, minutes only, lower case"},
        {u"12:30:15 PM", u"12:30:15 PM", "noon"},
        {u"14:05", u"2:05:00 PM", "ISO, 24-hour"},
        {u"00:00:59", u"12:00:59 AM", "ISO midnight"},
        {u"13:00 PM", nullptr, "a 12-hour clock has no 13"},
        {u"24:00", nullptr, "no hour 24"},
        {u"9:5", nullptr, "minutes need two digits"},
        {u"soon", nullptr, "words"},
    };
    for (const timeCase& c : times) {
        SCOPED_TRACE(c.why);
        const auto t = fieldParseTime(c.text);
        ASSERT_EQ(c.written != nullptr, t.has_value());
        if (t) {
            EXPECT_EQ(std::u16string(c.written), fieldFormatTime(*t));
        }
    }
}

// A year typed with two digits is the nearest century's, as the C library's %y reads it, and
// not the year 26, whatever form the locale gives its dates.
TEST(FieldDateTime, TwoDigitYearsTakeThePivotInEveryLocale) {
    // The string setlocale returns may be overwritten by its next call, so it is copied before the
    // loop changes LC_TIME.
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    struct yearCase { const char* locale; const char16_t* text; const char16_t* written; const char* why; };
    const yearCase cases[] = {
        {"C", u"7/4/26", u"7/4/2026", "the fixed form with a short year"},
        {"en_US.UTF-8", u"7/4/26", u"7/4/2026", "a locale whose short date has a four-digit year"},
        {"de_DE.UTF-8", u"7/4/26", u"7/4/2026", "a locale with another short date"},
        {"en_US.UTF-8", u"7/4/68", u"7/4/2068", "00-68: this century"},
        {"en_US.UTF-8", u"7/4/69", u"7/4/1969", "69-99: the last one"},
        {"C", u"12/31/99", u"12/31/1999", "the last year of the old century"},
        {"de_DE.UTF-8", u"4.7.26", u"7/4/2026", "the locale's own form with a short year"},
        {"de_DE.UTF-8", u"4.7.2026", u"7/4/2026", "the locale's own form as it writes it"},
        {"en_US.UTF-8", u"7/4/0026", u"7/4/0026", "four digits are the year as written"},
        {"C", u"7/4/026", nullptr, "three digits are neither"},
    };
    for (const yearCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.why);
        // ASSERT ends the test when a locale is not installed, since each case depends on that
        // locale's date form.
        ASSERT_NE(nullptr, std::setlocale(LC_TIME, c.locale)) << "locales-all is needed";
        // For example, in en_US "7/4/68" reads as 2068 and "7/4/69" as 1969, while the four digits
        // of "0026" stay the year 26.
        const auto d = fieldParseDate(c.text);
        // EXPECT lets later cases run after a failure, so the next line checks both d and written
        // before formatting.
        EXPECT_EQ(c.written != nullptr, d.has_value());
        if (d && c.written) {
            EXPECT_EQ(std::u16string(c.written), fieldFormatDate(*d));
        }
    }
    std::setlocale(LC_TIME, saved.c_str());
}

}  // namespace
