/*
 * Checks the conversion between Unix times and the packed DOS date and time that zip entries
 * carry. A written time must convert back, clamped into the years 1980 to 2107 and rounded down to
 * even seconds. A packed value with an impossible field must be refused and leave the output
 * untouched.
 */
#include "base/archive/ZipDosTime.h"

#include <gtest/gtest.h>

namespace {

// Builds a local time with mktime. A tm_isdst of -1 lets the library decide on summer time, so the
// expected values follow the same time zone rules as the code under test.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

// Every time written must read back: an importer drops a time it cannot read.
TEST(ZipDosTime, WrittenTimesReadBackClampedToTheFormatsRange) {
    struct timeCase {
        time_t written;
        time_t readBack;
        const char* why;
    };
    for (const timeCase& c : {
             timeCase{localTime(2021, 3, 4, 5, 6, 8), localTime(2021, 3, 4, 5, 6, 8), "ordinary time"},
             timeCase{localTime(2021, 3, 4, 5, 6, 9), localTime(2021, 3, 4, 5, 6, 8), "odd second: two-second steps"},
             timeCase{localTime(1980, 1, 1, 0, 0, 0), localTime(1980, 1, 1, 0, 0, 0), "first time the format holds"},
             timeCase{localTime(1975, 6, 1, 12, 0, 0), localTime(1980, 1, 1, 0, 0, 0), "before 1980: its first day"},
             timeCase{0, localTime(1980, 1, 1, 0, 0, 0), "the epoch (a file time never set)"},
             timeCase{localTime(2200, 1, 1, 0, 0, 0), localTime(2107, 12, 31, 23, 59, 58), "after 2107: its last second"},
         }) {
        SCOPED_TRACE(c.why);
        time_t back = -1;
        // back starts at -1, so a success that never writes it fails the comparison. For example,
        // :09 is stored as 9/2 = 4 two-second units and reads back as :08.
        ASSERT_TRUE(UnixTimeFromDos(DosTimeFromUnix(c.written), back));
        EXPECT_EQ(c.readBack, back);
    }
}

TEST(ZipDosTime, FieldsOutOfRangeAreRefused) {
    // Packs 2021-03-04 05:06:08 in the DOS layout: year minus 1980 (41) from bit 25, month from
    // bit 21, day from bit 16, hour from bit 11, minute from bit 5, and halved seconds (4) in the
    // low five bits.
    const uint32_t good = (41u << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u;
    struct badCase {
        uint32_t dos;
        const char* why;
    };
    for (const badCase& c : {badCase{(good & ~(0xFu << 21)), "month 0"},
                             badCase{(good & ~(0xFu << 21)) | (13u << 21), "month 13"},
                             badCase{(good & ~(0x1Fu << 16)), "day 0"},
                             badCase{(good & ~(0x1Fu << 11)) | (24u << 11), "hour 24"},
                             badCase{(good & ~(0x3Fu << 5)) | (60u << 5), "minute 60"},
                             badCase{(good & ~0x1Fu) | 30u, "second 60"}}) {
        SCOPED_TRACE(c.why);
        time_t t = 12345;
        EXPECT_FALSE(UnixTimeFromDos(c.dos, t));
        EXPECT_EQ(12345, t) << "left alone";
    }
}

}  // namespace
