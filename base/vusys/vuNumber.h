// Numbers as text, always with "." as the decimal point whatever the process locale (GTK sets
// LC_NUMERIC to the user's locale). Every number the system prints or parses goes through here
// or through vuFormat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Shortest text that reads back to the same double ("1.5", "-0.25", "1e+200").
std::string vuDoubleToText(double value);
// Fixed notation with the given number of decimals.
std::string vuDoubleToFixed(double value, int decimals);

// Whole text must be a number (optional sign, digits, optional fraction and exponent; no
// blanks). False for anything else, for out-of-range values and for NaN or infinity.
bool vuTextToDouble(std::string_view text, double& out);
bool vuTextToDouble(std::u16string_view text, double& out);
// Whole text must be a decimal integer with an optional "-" or "+"; false on overflow.
bool vuTextToInt(std::string_view text, int64_t& out);
bool vuTextToInt(std::u16string_view text, int64_t& out);
// A 32-bit whole number as typed in a field: blanks (spaces) around it allowed, then as
// vuTextToInt; false outside -2147483648 to 2147483647.
bool vuTextToInt32(std::u16string_view text, int32_t& out);
