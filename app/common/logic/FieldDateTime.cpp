/*
 * Parses and formats the text of date and time fields. Each parser trims spaces and tabs, then
 * tries the fixed form, then ISO for dates, then the C locale's D_FMT or T_FMT through strptime;
 * the first reading that uses the whole text wins. Every result passes checkedDate or checkedTime
 * before it is returned, and formatting writes the fixed form.
 */
#include "app/common/logic/FieldDateTime.h"

#include <langinfo.h>
#include <time.h>

#include <cstring>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m is 1-based and must already lie in 1..12; February has 29 days in a leap year, e.g. 2024
    // but not 1900.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::optional<fieldDate_S> checkedDate(int y, int m, int d) {
    // The month is tested before daysIn is reached, so days[m - 1] stays in range.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysIn(y, m)) return std::nullopt;
    return fieldDate_S{y, m, d};
}

std::optional<fieldTime_S> checkedTime(int h, int m, int s) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    return fieldTime_S{h, m, s};
}

std::u16string_view trimmed(std::u16string_view t) {
    while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
    return t;
}

// Reads a run of 1..maxDigits decimal digits at pos; -1 when there is none.
int digits(std::u16string_view t, size_t& pos, size_t minDigits, size_t maxDigits) {
    size_t n = 0;
    int v = 0;
    while (pos + n < t.size() && n < maxDigits && t[pos + n] >= u'0' && t[pos + n] <= u'9') {
        v = v * 10 + (t[pos + n] - u'0');
        ++n;
    }
    // A run cut off by maxDigits with more digits after it fails, so "12345" is not read as a
    // four-digit year and a stray 5; pos moves only on success.
    if (n < minDigits || (pos + n < t.size() && t[pos + n] >= u'0' && t[pos + n] <= u'9')) return -1;
    pos += n;
    return v;
}

bool expect(std::u16string_view t, size_t& pos, char16_t c) {
    if (pos >= t.size() || t[pos] != c) return false;
    ++pos;
    return true;
}

// A two-digit year as the C library's %y reads it: 69-99 are 1969-1999, 00-68 are 2000-2068.
int pivotedYear(int yy) { return yy + (yy < 69 ? 2000 : 1900); }

// "M/D/YYYY", or "M/D/YY" with the year pivoted.
std::optional<fieldDate_S> parseFixedDate(std::u16string_view t) {
    size_t p = 0;
    const int m = digits(t, p, 1, 2);
    if (m < 0 || !expect(t, p, u'/')) return std::nullopt;
    const int d = digits(t, p, 1, 2);
    if (d < 0 || !expect(t, p, u'/')) return std::nullopt;
    const size_t yearAt = p;
    int y = digits(t, p, 2, 4);
    // A three-digit year is refused, and p must reach the end so trailing text fails; "7/4/26"
    // reads a two-digit 26 and becomes 2026.
    if (y < 0 || p != t.size() || p - yearAt == 3) return std::nullopt;
    if (p - yearAt == 2) y = pivotedYear(y);
    return checkedDate(y, m, d);
}

// "YYYY-MM-DD"
std::optional<fieldDate_S> parseIsoDate(std::u16string_view t) {
    size_t p = 0;
    const int y = digits(t, p, 4, 4);
    if (y < 0 || !expect(t, p, u'-')) return std::nullopt;
    const int m = digits(t, p, 2, 2);
    if (m < 0 || !expect(t, p, u'-')) return std::nullopt;
    const int d = digits(t, p, 2, 2);
    if (d < 0 || p != t.size()) return std::nullopt;
    return checkedDate(y, m, d);
}

// "h:mm[:ss] AM|PM" (the fixed form, seconds optional) or "HH:MM[:SS]" (ISO, 24-hour).
std::optional<fieldTime_S> parseClock(std::u16string_view t) {
    size_t p = 0;
    int h = digits(t, p, 1, 2);
    if (h < 0 || !expect(t, p, u':')) return std::nullopt;
    const int m = digits(t, p, 2, 2);
    if (m < 0) return std::nullopt;
    int s = 0;
    if (p < t.size() && t[p] == u':') {
        ++p;
        s = digits(t, p, 2, 2);
        if (s < 0) return std::nullopt;
    }
    std::u16string_view rest = trimmed(t.substr(p));
    if (rest.empty()) return checkedTime(h, m, s);
    const bool am = vuWcsEqual(rest, u"AM", true), pm = vuWcsEqual(rest, u"PM", true);
    // A suffix needs an hour of 1..12, so "13:00 PM" and "0:30 AM" are refused.
    if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
    // 12 AM is midnight (hour 0), 12 PM stays 12, 1 PM becomes 13.
    if (am && h == 12) h = 0;
    if (pm && h != 12) h += 12;
    return checkedTime(h, m, s);
}

// The current C locale's form through strptime; the whole text must be used.
bool parseWith(const std::string& text, const char* format, struct tm& out) {
    std::memset(&out, 0, sizeof out);
    // strptime fills only the fields the format names; with day 1 preset, a format without a day
    // gives day 1 instead of 0, which checkedDate would refuse.
    out.tm_mday = 1;
    const char* end = strptime(text.c_str(), format, &out);
    // end must point at the terminator: a failed read (null) or trailing text is no match.
    return end && *end == '\0';
}

bool parseLocale(std::u16string_view t, nl_item item, struct tm& out) {
    const char* format = nl_langinfo(item);
    if (!format || !*format) return false;
    const std::string text = vuUtf16ToUtf8(t);
    // Most locales write the year with four digits (%Y), which takes "26" as the year 26. A
    // short year is read first as %y reads it, with the usual pivot.
    std::string shortYear = format;
    bool hasLongYear = false;
    for (size_t at = 0; (at = shortYear.find("%Y", at)) != std::string::npos; at += 2) {
        if (at > 0 && shortYear[at - 1] == '%') continue;  // "%%Y" is a percent sign and a Y
        shortYear[at + 1] = 'y';
        hasLongYear = true;
    }
    // When the short-year reading fails, the locale's own format is tried on the same text.
    if (hasLongYear && parseWith(text, shortYear.c_str(), out)) return true;
    return parseWith(text, format, out);
}

}  // namespace

std::optional<fieldDate_S> fieldParseDate(std::u16string_view text) {
    const std::u16string_view t = trimmed(text);
    if (auto d = parseFixedDate(t)) return d;
    if (auto d = parseIsoDate(t)) return d;
    struct tm tm;
    // tm counts years from 1900 and months from 0.
    if (parseLocale(t, D_FMT, tm)) return checkedDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return std::nullopt;
}

std::optional<fieldTime_S> fieldParseTime(std::u16string_view text) {
    const std::u16string_view t = trimmed(text);
    if (auto v = parseClock(t)) return v;
    struct tm tm;
    if (parseLocale(t, T_FMT, tm)) return checkedTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::nullopt;
}

std::u16string fieldFormatDate(const fieldDate_S& d) { return vuFormat(u"%d/%d/%04d", d.month, d.day, d.year); }

std::u16string fieldFormatTime(const fieldTime_S& t) {
    // Hours 0 and 12 both show as 12: hour 0 gives "12:.. AM", hour 14 gives "2:.. PM".
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return vuFormat(u"%d:%02d:%02d %s", h12, t.minute, t.second, t.hour < 12 ? u"AM" : u"PM");
}
