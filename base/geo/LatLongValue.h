// One longitude or latitude: signed degrees, what kind of angle it is, and its display text.
//
// Format language (FormatText). Text is copied as it stands up to a "%". A directive is "%",
// an optional printf conversion part made of flags ("-+ #0"), a width and a ".precision" only,
// and one directive letter:
//   %H %h  hemisphere letter: N/S for a latitude, E/W for anything else
//   %D     whole degrees, trunc(|degrees| + 1e-8)          (integer, "d" conversion)
//   %C     signed degrees truncated toward zero              (integer)
//   %M     whole minutes, trunc(Minutes())                   (integer)
//   %S     seconds rounded to the nearest whole second       (integer; may show 60)
//   %d     |degrees|                                         (double, "f" conversion)
//   %c     signed degrees                                    (double)
//   %m     Minutes()                                         (double)
//   %s     Seconds()                                         (double)
//   %%     a "%" sign
// A "%" whose conversion part holds anything else (length modifiers, "*", letters) is copied
// as text up to and including the letter that ends it; a "%" that no directive letter follows is
// copied with the rest of the format. Each directive prints at most 127 characters.
//
// Parsing (ParseText): with an empty format the free parser reads an optional hemisphere letter
// (N, S, E or W, upper case; the first one counts) or a leading "-", then degrees, minutes and
// seconds as the first three runs of "0123456789." in the text. With a format the positional
// parser lines the text up with the format character by character: "H"/"h" reads a hemisphere
// letter, "D"/"M"/"S" an integer digit and "d"/"m"/"s" a fraction digit of degrees, minutes or
// seconds; any other format character skips its text position.
//
// Numbers are printed and read with "." as the decimal point whatever the process locale.
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

class LatLongValue_C {
public:
    enum : int {
        KindNone = 0,
        KindLongitude = 1,  // hemispheres E and W
        KindLatitude = 2,   // hemispheres N and S
        KindInvalid = 3,    // failed parse or range check; the text is empty
    };

    // The display format the programs use unless the user chose another: hemisphere letter,
    // whole degrees, a blank, minutes with six decimals. Callers add the degree sign themselves.
    static constexpr std::u16string_view DefaultFormat = u"%H%D %m";

    explicit LatLongValue_C(int kind = KindNone);
    // Stores degrees and kind and formats the text; an empty format means DefaultFormat.
    LatLongValue_C(double degrees, int kind, std::u16string_view format);

    // Formats the text (FormatText) and returns a copy of it.
    vuWString_C Format(std::u16string_view format);
    // Stores kind and text, then reads the degrees from the text (ParseText). An empty format
    // selects the free parser.
    void Parse(int kind, std::u16string_view text, std::u16string_view format);

    // Degrees outside [-180, 180] (or not a number) make the value invalid: kind 3, empty text,
    // 0 degrees. Formatting an invalid value leaves its text as it is.
    void FormatText(std::u16string_view format);
    // Never fails loudly: text that cannot be read gives kind 3, an empty text and 0 degrees.
    void ParseText(std::u16string_view format);

    char16_t HemisphereLetter() const;
    // The 1e-8 added below keeps a value stored a hair under a whole minute (or second) from
    // showing one minute (second) less.
    int WholeDegrees() const;   // trunc(|degrees| + 1e-8)
    double Minutes() const;     // frac(|degrees| + 1e-8) x 60
    double Seconds() const;     // frac(|degrees| x 60 + 1e-8) x 60

    int GetKind() const { return kind_; }
    const vuWString_C& GetText() const { return text_; }
    double GetDegrees() const { return degrees_; }

private:
    void MakeInvalid();
    void ParseFree(double& deg, double& min, double& sec, double& sign, bool& hasDigit);
    void ParsePositional(std::u16string_view format, double& deg, double& min, double& sec,
                         double& sign, bool& hasDigit);
    bool ReadHemisphere(char16_t c, double& sign);

    int kind_ = KindNone;   // one of the Kind constants
    vuWString_C text_;      // display text, or the text last parsed
    double degrees_ = 0.0;  // signed: east and north positive; within [-180, 180]
};

// The text the desktop's lists, dialogs and property rows show for a longitude (kind 1) or a
// latitude (kind 2): signed degrees ("%c") followed by the degree sign U+00B0. The free parser
// (Parse with an empty format) reads it back.
std::u16string LatLongDegreeText(double degrees, int kind);
// Reads such a text (or any the free parser accepts) as kind 1 or 2. False, degrees untouched,
// when the text is empty, does not parse, or is a latitude beyond a pole: a caller never takes
// such a text as 0.
bool ParseLatLongDegrees(std::u16string_view text, int kind, double& degrees);
