/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * process locale. The UTF-16 forms refuse any character above 127 and then reuse the narrow
 * parsers.
 */
#include "base/vusys/vuNumber.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "base/vusys/vuText.h"

std::string vuDoubleToText(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string vuDoubleToFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // 400 characters hold any fixed result: the largest finite double has 309 integer digits, plus
    // sign, point and at most 60 decimals.
    std::string out(400, '\0');
    auto r = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed,
                           decimals);
    out.resize(static_cast<size_t>(r.ptr - out.data()));
    return out;
}

bool vuTextToDouble(std::string_view text, double& out) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // from_chars also takes "inf" and "nan"; the system's texts never mean them.
    if (i == text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return false;
    // from_chars reads a "-" but not a "+", so only a plus is stepped over; text[0] exists because
    // the check above found a character.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double v = 0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    // Trailing text such as "1.5x" leaves ptr short of last; a value too large for a double sets
    // ec.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool vuTextToDouble(std::u16string_view text, double& out) {
    for (char16_t c : text)
        if (c > 127) return false;
    return vuTextToDouble(vuUtf16ToUtf8(text), out);
}

bool vuTextToInt(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    size_t start = text[0] == '+' ? 1 : 0;
    // "+" alone and "+-5" are refused here, since from_chars would otherwise read the minus after
    // the skipped plus.
    if (start == 1 && (text.size() == 1 || text[1] == '-')) return false;
    int64_t v = 0;
    const auto r = std::from_chars(text.data() + start, text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool vuTextToInt(std::u16string_view text, int64_t& out) {
    for (char16_t c : text)
        if (c > 127) return false;
    return vuTextToInt(vuUtf16ToUtf8(text), out);
}

bool vuTextToInt32(std::u16string_view text, int32_t& out) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    int64_t v = 0;
    // Parsed in 64 bits and then range-checked, so "2147483648" reads as a number and is refused
    // here.
    if (!vuTextToInt(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}
