/*
 * Converts between time_t and the packed DOS date-time word of ZIP headers, both ways through
 * local time, so the same word stands for different instants in different time zones.
 */
#include "base/archive/ZipDosTime.h"

uint32_t DosTimeFromUnix(time_t t) {
    struct tm local {};
    // Local times outside 1980 to 2107 are clamped to the format's first or last value rather than
    // wrapped into the 7-bit year.
    if (!localtime_r(&t, &local) || local.tm_year < 80) return (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
    if (local.tm_year > 207) return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    // Seconds lose their low bit: 14:30:47 stores hour 14, minute 30 and second field 23, which
    // reads back as 46.
    return (static_cast<uint32_t>(local.tm_year - 80) << 25) | (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
           (static_cast<uint32_t>(local.tm_mday) << 16) | (static_cast<uint32_t>(local.tm_hour) << 11) |
           (static_cast<uint32_t>(local.tm_min) << 5) | (static_cast<uint32_t>(local.tm_sec) / 2);
}

bool UnixTimeFromDos(uint32_t dos, time_t& t) {
    const int year = static_cast<int>(dos >> 25) + 1980;
    const int month = static_cast<int>((dos >> 21) & 0x0F);
    const int day = static_cast<int>((dos >> 16) & 0x1F);
    const int hour = static_cast<int>((dos >> 11) & 0x1F);
    const int minute = static_cast<int>((dos >> 5) & 0x3F);
    const int second = static_cast<int>(dos & 0x1F) * 2;
    // The field widths allow month 0 to 15, hour 0 to 31, minute 0 to 63 and seconds 0 to 62, so
    // those limits need checks; day can only exceed the month's length, and mktime carries that
    // into the next month.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving time applied at that local time.
    local.tm_isdst = -1;
    const time_t result = mktime(&local);
    if (result == static_cast<time_t>(-1)) return false;
    t = result;
    return true;
}
