// The text of Date and Time field values. The Windows programs stored whatever the user's
// locale printed; here a value is written in one fixed form that does not depend on the
// locale, the one those programs printed under their default settings:
//   date  "M/D/YYYY"      month and day without leading zero, four-digit year: "7/4/2026"
//   time  "h:mm:ss AM"    12-hour clock, minutes and seconds with two digits: "2:05:00 PM"
// Reading accepts that form (also with a two-digit year, which takes the C library's %y pivot:
// 69-99 are 19xx, 00-68 are 20xx, in every locale), ISO 8601 ("2026-07-04", "14:05" or "14:05:00") and the form of
// the C library's current locale (nl_langinfo D_FMT / T_FMT). A text none of them reads is no
// date or time: callers keep it as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct fieldDate_S {
    int year = 0;   // 1..9999
    int month = 0;  // 1..12
    int day = 0;    // 1..days of the month
    bool operator==(const fieldDate_S&) const = default;
};

struct fieldTime_S {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    bool operator==(const fieldTime_S&) const = default;
};

std::optional<fieldDate_S> fieldParseDate(std::u16string_view text);
std::optional<fieldTime_S> fieldParseTime(std::u16string_view text);
std::u16string fieldFormatDate(const fieldDate_S& date);
std::u16string fieldFormatTime(const fieldTime_S& time);
