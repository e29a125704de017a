// File times as ZIP stores them: MS-DOS date and time in local time, two-second steps.
//   bits 31-25 year - 1980 (0..127)   bits 24-21 month 1..12   bits 20-16 day 1..31
//   bits 15-11 hour 0..23             bits 10-5 minute 0..59   bits 4-0 second / 2 (0..29)
#pragma once

#include <cstdint>
#include <ctime>

// Local time of t as a DOS date and time; times before 1980 become 1980-01-01 00:00:00 and
// times after 2107 become 2107-12-31 23:59:58, the range the format can hold.
uint32_t DosTimeFromUnix(time_t t);
// The time a DOS date and time stands for in local time. Returns false (and leaves t alone) for
// a field out of range, which archives from outside may hold.
bool UnixTimeFromDos(uint32_t dos, time_t& t);
