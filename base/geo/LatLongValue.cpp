#include "base/geo/LatLongValue.h"

#include <cmath>
#include <string>

#include "base/vusys/vuNumber.h"

namespace {

// Output limit of one directive; widths beyond it are cut rather than grown without bound.
constexpr size_t maxDirectiveChars = 127;

// Largest amount by which a formatted text overstates its angle: the 1e-8 degrees added before
// formatting plus half a unit of the sixth decimal of the minutes.
constexpr double displayNoiseDeg = 1e-7;

constexpr std::u16string_view directiveLetters = u"HDMSChdmsc%";

double frac(double v) { return v - std::trunc(v); }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// True when spec (the characters between "%" and the directive letter) is a plain printf
// conversion part: flags, then a width, then "." and a precision. Length modifiers, "*" and any
// other character would hand the number formatter something else than the directive means.
bool isPlainSpec(std::u16string_view spec) {
    size_t i = 0;
    while (i < spec.size() && std::u16string_view(u"-+ #0").find(spec[i]) != std::u16string_view::npos) ++i;
    while (i < spec.size() && isDigit(spec[i])) ++i;
    if (i < spec.size() && spec[i] == u'.') {
        ++i;
        while (i < spec.size() && isDigit(spec[i])) ++i;
    }
    return i == spec.size();
}

// Reads one run of "0123456789." as a decimal number; a second point ends the number.
// False when the run is too large to be a number at all; one too small for a double is 0.
bool runValue(std::u16string_view run, double& value, bool& hasDigit) {
    std::string ascii;
    bool seenPoint = false;
    for (char16_t c : run) {
        if (c == u'.') {
            if (seenPoint) break;
            seenPoint = true;
        } else {
            hasDigit = true;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (!ascii.empty() && ascii.back() == '.') ascii.pop_back();
    value = 0.0;
    if (ascii.empty() || ascii == ".") return true;
    if (vuTextToDouble(std::string_view(ascii), value)) return true;
    // Out of a double's range: too small when nothing but zeros stands before the point.
    const size_t firstNonZero = ascii.find_first_not_of('0');
    value = 0.0;
    return firstNonZero == std::string::npos || ascii[firstNonZero] == '.';
}

}  // namespace

LatLongValue_C::LatLongValue_C(int kind) : kind_(kind) {}

LatLongValue_C::LatLongValue_C(double degrees, int kind, std::u16string_view format)
    : kind_(kind), degrees_(degrees) {
    FormatText(format);
}

vuWString_C LatLongValue_C::Format(std::u16string_view format) {
    FormatText(format);
    return text_;
}

void LatLongValue_C::Parse(int kind, std::u16string_view text, std::u16string_view format) {
    kind_ = kind;
    text_ = text;
    ParseText(format);
}

void LatLongValue_C::MakeInvalid() {
    kind_ = KindInvalid;
    text_.Empty();
    degrees_ = 0.0;
}

char16_t LatLongValue_C::HemisphereLetter() const {
    if (kind_ == KindLatitude) return degrees_ >= 0 ? u'N' : u'S';
    return degrees_ >= 0 ? u'E' : u'W';
}

int LatLongValue_C::WholeDegrees() const {
    return static_cast<int>(std::trunc(std::fabs(degrees_) + 1e-8));
}

double LatLongValue_C::Minutes() const { return frac(std::fabs(degrees_) + 1e-8) * 60.0; }

double LatLongValue_C::Seconds() const { return frac(std::fabs(degrees_) * 60.0 + 1e-8) * 60.0; }

void LatLongValue_C::FormatText(std::u16string_view format) {
    // Written as "not inside" so that a NaN is refused too; it would otherwise print as "nan".
    if (!(degrees_ >= -180.0 && degrees_ <= 180.0)) MakeInvalid();
    if (kind_ == KindInvalid) return;
    if (format.empty()) format = DefaultFormat;

    std::u16string out;
    size_t i = 0;
    while (i < format.size()) {
        const size_t percent = format.find(u'%', i);
        if (percent == std::u16string_view::npos || percent + 1 == format.size()) {
            out.append(format.substr(i));  // a trailing lone "%" stays as text
            break;
        }
        out.append(format.substr(i, percent - i));
        const size_t letterAt = format.find_first_of(directiveLetters, percent + 1);
        if (letterAt == std::u16string_view::npos) {
            out.append(format.substr(percent));
            break;
        }
        i = letterAt + 1;
        const std::u16string_view spec = format.substr(percent + 1, letterAt - percent - 1);
        const char16_t letter = format[letterAt];
        if (!isPlainSpec(spec)) {
            out.append(format.substr(percent, letterAt + 1 - percent));
            continue;
        }
        std::u16string shown;
        if (letter == u'%') {
            shown = u"%";
        } else if (letter == u'H' || letter == u'h') {
            shown.assign(1, HemisphereLetter());
        } else {
            const bool isInteger = letter == u'D' || letter == u'C' || letter == u'M' || letter == u'S';
            std::u16string printfSpec = u"%";
            printfSpec.append(spec);
            printfSpec.push_back(isInteger ? u'd' : u'f');
            switch (letter) {
                case u'D': shown = vuFormat(printfSpec, WholeDegrees()); break;
                case u'C': shown = vuFormat(printfSpec, static_cast<int>(std::trunc(degrees_))); break;
                case u'M': shown = vuFormat(printfSpec, static_cast<int>(std::trunc(Minutes()))); break;
                case u'S': shown = vuFormat(printfSpec, static_cast<int>(std::trunc(Seconds() + 0.5))); break;
                case u'd': shown = vuFormat(printfSpec, std::fabs(degrees_)); break;
                case u'c': shown = vuFormat(printfSpec, degrees_); break;
                case u'm': shown = vuFormat(printfSpec, Minutes()); break;
                default: shown = vuFormat(printfSpec, Seconds()); break;  // 's'
            }
        }
        if (shown.size() > maxDirectiveChars) shown.resize(maxDirectiveChars);
        out.append(shown);
    }
    text_ = out;
}

bool LatLongValue_C::ReadHemisphere(char16_t c, double& sign) {
    switch (c) {
        case u'E': kind_ = KindLongitude; sign = 1.0; return true;
        case u'W': kind_ = KindLongitude; sign = -1.0; return true;
        case u'N': kind_ = KindLatitude; sign = 1.0; return true;
        case u'S': kind_ = KindLatitude; sign = -1.0; return true;
        default: return false;
    }
}

void LatLongValue_C::ParseFree(double& deg, double& min, double& sec, double& sign, bool& hasDigit) {
    const std::u16string_view text = text_;
    const size_t letter = text.find_first_of(u"NSEW");
    if (letter != std::u16string_view::npos) {
        ReadHemisphere(text[letter], sign);
    } else {
        const size_t first = text.find_first_not_of(u" \t");
        if (first != std::u16string_view::npos && text[first] == u'-') sign = -1.0;
    }
    double* const numbers[3] = {&deg, &min, &sec};
    constexpr std::u16string_view runChars = u"0123456789.";
    size_t at = 0;
    for (double* number : numbers) {
        const size_t start = text.find_first_of(runChars, at);
        if (start == std::u16string_view::npos) break;
        size_t end = text.find_first_not_of(runChars, start);
        if (end == std::u16string_view::npos) end = text.size();
        // A run too long to be a number is out of every range.
        if (!runValue(text.substr(start, end - start), *number, hasDigit)) *number = HUGE_VAL;
        at = end;
    }
}

void LatLongValue_C::ParsePositional(std::u16string_view format, double& deg, double& min,
                                     double& sec, double& sign, bool& hasDigit) {
    const std::u16string_view text = text_;
    double fractionScale[3] = {0.1, 0.1, 0.1};  // place of the next fraction digit
    double* const numbers[3] = {&deg, &min, &sec};
    const size_t n = text.size() < format.size() ? text.size() : format.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t f = format[i];
        const char16_t c = text[i];
        if (f == u'H' || f == u'h') {
            if (!ReadHemisphere(c, sign)) sign = 1.0;
            continue;
        }
        const size_t which = std::u16string_view(u"DMS").find(f);
        const size_t whichFraction = std::u16string_view(u"dms").find(f);
        if (which == std::u16string_view::npos && whichFraction == std::u16string_view::npos) continue;
        // Only digits count; blanks, separators and stray letters at digit positions are skipped.
        if (!isDigit(c)) continue;
        hasDigit = true;
        const int digit = c - u'0';
        if (which != std::u16string_view::npos) {
            *numbers[which] = *numbers[which] * 10.0 + digit;
        } else {
            *numbers[whichFraction] += digit * fractionScale[whichFraction];
            fractionScale[whichFraction] /= 10.0;
        }
    }
}

void LatLongValue_C::ParseText(std::u16string_view format) {
    if (text_.IsEmpty()) {
        MakeInvalid();
        return;
    }
    double sign = 1.0, deg = 0.0, min = 0.0, sec = 0.0;
    bool hasDigit = false;
    if (format.empty()) ParseFree(deg, min, sec, sign, hasDigit);
    else ParsePositional(format, deg, min, sec, sign, hasDigit);

    // Text without a single digit says nothing about an angle, so it is not 0 degrees; and each
    // part may reach its limit (60 minutes is accepted) but the sum may not pass 180 degrees.
    // The display text of 180 degrees reads "180 0.000001" (the 1e-8 added for display), so
    // the sum may pass 180 by that much and is then taken as 180.
    double magnitude = deg + min / 60.0 + sec / 60.0 / 60.0;
    if (!hasDigit || !(deg >= 0.0 && deg <= 180.0) || !(min >= 0.0 && min <= 60.0) ||
        !(sec >= 0.0 && sec <= 60.0) || !(magnitude <= 180.0 + displayNoiseDeg)) {
        MakeInvalid();
        return;
    }
    if (magnitude > 180.0) magnitude = 180.0;
    degrees_ = magnitude * sign;
}

std::u16string LatLongDegreeText(double degrees, int kind) {
    LatLongValue_C value(degrees, kind, u"%c");
    std::u16string text(value.GetText().Str());
    text += u'\u00B0';
    return text;
}

bool ParseLatLongDegrees(std::u16string_view text, int kind, double& degrees) {
    if (text.empty()) return false;
    LatLongValue_C value;
    value.Parse(kind, text, {});
    if (value.GetKind() == LatLongValue_C::KindInvalid) return false;
    // The parser allows 180 degrees for both kinds; no latitude lies beyond a pole.
    if (kind == LatLongValue_C::KindLatitude && !(value.GetDegrees() >= -90.0 && value.GetDegrees() <= 90.0))
        return false;
    degrees = value.GetDegrees();
    return true;
}
