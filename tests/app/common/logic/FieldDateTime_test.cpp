#include "app/common/logic/FieldDateTime.h"

#include <gtest/gtest.h>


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

}  // namespace
