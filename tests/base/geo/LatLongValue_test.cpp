/*
 * Tests LatLongValue_C from outside: formatting degrees and a kind through a format string into
 * text, parsing text back into degrees and a kind, and the round trip between the two. Two tables
 * drive the format and parse checks, and each row carries a reason that SCOPED_TRACE prints when
 * the row fails. The three check functions also run again under a decimal-comma numeric locale, so
 * no expectation may depend on the locale's decimal separator. An invalid result is expected to
 * have empty text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "base/geo/LatLongValue.h"
#include "base/vusys/vuText.h"

namespace {

// Short aliases for the kind constants keep each table row on one line.
constexpr int none = LatLongValue_C::KindNone;
constexpr int lon = LatLongValue_C::KindLongitude;
constexpr int lat = LatLongValue_C::KindLatitude;
constexpr int invalid = LatLongValue_C::KindInvalid;

// One formatting case: the constructor gets degrees, kind and format, and the resulting text and
// kind are compared; an empty format selects the default hemisphere display.
struct formatCase {
    double degrees;
    int kind;
    std::u16string format;
    std::u16string text;  // expected
    int kindAfter;        // expected
    const char* why;
};

// In the default rows the added 1e-8 degree is 6e-7 minute, which rounds at six decimals to the
// trailing 0.000001.
const formatCase formatCases[] = {
    {121.5, lon, u"", u"E121 30.000001", lon, "default format; the added 1e-8 shows in the minutes"},
    {-23.25, lat, u"", u"S23 15.000001", lat, "southern latitude"},
    {0.0, lat, u"", u"N0 0.000001", lat, "zero is north"},
    {-0.5, none, u"", u"W0 30.000001", none, "kind 0 uses E/W"},
    {180.0, lon, u"", u"E180 0.000001", lon, "upper limit is inside"},
    {-180.0, lon, u"%c", u"-180.000000", lon, "lower limit is inside"},
    {23.5, none, u"%D:%02M:%02S", u"23:30:00", none, "degrees, minutes, seconds with zero padding"},
    {23.99999, none, u"%D %S", u"23 60", none, "seconds round up to 60 while degrees stay"},
    {-120.125, lon, u"%c", u"-120.125000", lon, "signed decimal degrees"},
    {1.5, none, u"%3d", u"1.500000", none, "width applies to the f conversion"},
    {-7.75, lat, u"%C|%h|%d|%M", u"-7|S|7.750000|45", lat, "signed whole degrees and lower-case letters"},
    {12.5, lon, u"%+08.2m!", u"+0030.00!", lon, "flags, width and precision pass through"},
    {10.0, lon, u"100%% %5%", u"100% %", lon, "percent directives ignore flags and width"},
    {10.0, lon, u"%lD %*D %x%D", u"%lD %*D %x%D", lon, "anything but flags, width, precision is text"},
    {10.0, lon, u"%D abc%", u"10 abc%", lon, "a trailing lone percent stays"},
    {10.0, lon, u"%5.2q", u"%5.2q", lon, "no directive letter follows: copied"},
    {10.0, lon, u"deg %D, min %M", u"deg 10, min 0", lon, "literal text around directives"},
    {200.0, lon, u"", u"", invalid, "beyond 180 degrees is invalid"},
    {-180.000001, lat, u"%c", u"", invalid, "just below -180 is invalid"},
    {std::numeric_limits<double>::quiet_NaN(), lon, u"%c", u"", invalid, "NaN is invalid, not \"nan\""},
};

// One parsing case: kind is what Parse starts from and keeps when the text has no hemisphere
// letter; expected degrees are 0 for invalid rows.
struct parseCase {
    int kind;
    std::u16string text;
    std::u16string format;
    double degrees;  // expected
    int kindAfter;   // expected
    const char* why;
};

// Rows with an empty format parse free text. Rows with a format read it by position, where H is
// the letter, D and M are degree and minute digits, and lower-case letters are fraction digits.
const parseCase parseCases[] = {
    {none, u"E121 30 15.5", u"", 121.0 + 30.0 / 60 + 15.5 / 3600, lon, "hemisphere, degrees, minutes, seconds"},
    {none, u"23.5N", u"", 23.5, lat, "letter after the number"},
    {lon, u"-23 30", u"", -23.5, lon, "leading minus, kind kept"},
    {lon, u" \t-10", u"", -10.0, lon, "blanks and tabs before the minus"},
    {lon, u"10-5", u"", 10.0 + 5.0 / 60, lon, "a minus that is not first separates"},
    {none, u"S-23", u"", -23.0, lat, "minus ignored when a letter is present"},
    {lat, u"W 1", u"", -1.0, lon, "letter decides the kind"},
    {lon, u"12.5.7 3", u"", 12.5 + 3.0 / 60, lon, "a second point ends the number"},
    {lon, u"23 60", u"", 24.0, lon, "60 minutes are accepted"},
    {lon, u"180", u"", 180.0, lon, "180 degrees are accepted"},
    {lat, u"N95", u"", 95.0, lat, "latitudes share the 180 limit"},
    {lon, u".5", u"", 0.5, lon, "number starting with a point"},
    {lon, u"181", u"", 0.0, invalid, "degrees above 180"},
    {lon, u"23 61", u"", 0.0, invalid, "minutes above 60"},
    {lon, u"10 0 61", u"", 0.0, invalid, "seconds above 60"},
    {lon, u"180 0 1", u"", 0.0, invalid, "the total passes 180"},
    {lon, u"", u"", 0.0, invalid, "empty text"},
    {lon, u"N", u"", 0.0, invalid, "no digit at all is not 0 degrees"},
    {lon, u"abc", u"", 0.0, invalid, "no digit run"},
    {lon, u". .", u"", 0.0, invalid, "runs without a digit"},
    {lon, std::u16string(400, u'9'), u"", 0.0, invalid, "a run too long to be a number"},
    {lon, u"10 0." + std::u16string(400, u'0') + u"1", u"", 10.0, lon, "a fraction too small for a double is 0"},
    {none, u"N2330", u"HDDMM", 23.5, lat, "positional degrees and minutes"},
    {lat, u"S2330.5", u"HDDMM.m", -(23.0 + 30.5 / 60), lat, "positional fraction digit"},
    {lat, u"S12.25", u"HDD.dd", -12.25, lat, "fraction digits of the degrees"},
    {lon, u"X2330", u"HDDMM", 23.5, lon, "no letter at H: positive, kind kept"},
    {lon, u"N2 30", u"HDDMM", 2.5, lat, "blank at a digit position is skipped"},
    {lon, u"N2X30", u"HDDMM", 2.5, lat, "a letter at a digit position is not a digit"},
    {lon, u"N23", u"HDDMM", 23.0, lat, "text shorter than the format"},
    {lon, u"N", u"HDDMM", 0.0, invalid, "positional text without a digit"},
    {lon, u"N18130", u"HDDDMM", 0.0, invalid, "positional range check"},
    {lon, u"E180 0.000001", u"", 180.0, lon, "the display text of 180 degrees reads back"},
    {lon, u"E180 0.0001", u"", 0.0, invalid, "but more than display rounding is refused"},
};

// Degrees are checked only for invalid rows, which must be reset to 0 whatever value was given.
void checkFormatTable() {
    for (const formatCase& c : formatCases) {
        SCOPED_TRACE(c.why);
        LatLongValue_C v(c.degrees, c.kind, c.format);
        EXPECT_EQ(c.text, v.GetText().Str());
        EXPECT_EQ(c.kindAfter, v.GetKind());
        if (c.kindAfter == invalid) {
            EXPECT_EQ(0.0, v.GetDegrees());
        }
    }
}

// A valid parse keeps the input text as GetText, and an invalid one empties it. The 1e-12
// tolerance absorbs sums such as 15.5 / 3600.
void checkParseTable() {
    for (const parseCase& c : parseCases) {
        SCOPED_TRACE(c.why);
        LatLongValue_C v;
        v.Parse(c.kind, c.text, c.format);
        EXPECT_EQ(c.kindAfter, v.GetKind());
        EXPECT_NEAR(c.degrees, v.GetDegrees(), 1e-12);
        EXPECT_EQ(c.kindAfter == invalid ? std::u16string() : c.text, v.GetText().Str());
    }
}

// Each value is shown with %c at six decimals and parsed back with the same kind. The 5e-7
// tolerance is half a unit of the sixth decimal.
void checkRoundTrips() {
    const double values[] = {-180.0, -120.125, -23.999999, -0.000001, 0.0, 0.5, 121.504306, 180.0};
    for (int kind : {lon, lat}) {
        for (double d : values) {
            SCOPED_TRACE(vuUtf16ToUtf8(vuFormat(u"%d: %.6f", kind, d)));
            LatLongValue_C shown(d, kind, u"%c");
            LatLongValue_C back;
            back.Parse(kind, shown.GetText().Str(), u"");
            EXPECT_EQ(kind, back.GetKind());
            EXPECT_NEAR(d, back.GetDegrees(), 5e-7);
            // The default display text carries the hemisphere, which sets the kind by itself.
            LatLongValue_C display(d, kind, u"");
            // Parsing with kind none makes the letter decide the kind. Six-decimal minutes err by
            // at most about 1e-8 degree, and the 1e-8 display bias adds as much, so 1e-7 holds.
            back.Parse(none, display.GetText().Str(), u"");
            EXPECT_EQ(kind, back.GetKind());
            EXPECT_NEAR(d, back.GetDegrees(), 1e-7);
        }
    }
}

TEST(LatLongValue, FormatTable) { checkFormatTable(); }
TEST(LatLongValue, ParseTable) { checkParseTable(); }
TEST(LatLongValue, RoundTripsThroughDecimalAndDefaultText) { checkRoundTrips(); }

// The locale name is copied because a later setlocale call may overwrite the string returned here.
// The ASSERT returns early only when the switch itself failed, and EXPECT failures inside the
// checks do not return, so the restore on the last line always runs after a switch.
TEST(LatLongValue, SameUnderADecimalCommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "locales-all is needed";
    checkFormatTable();
    checkParseTable();
    checkRoundTrips();
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// "999" is beyond 180, so the value is invalid. Formatting it afterwards must neither produce text
// nor revive the kind, and the same holds for a value built from the invalid kind alone.
TEST(LatLongValue, InvalidValueKeepsItsTextWhenFormatted) {
    LatLongValue_C v;
    v.Parse(lon, u"999", u"");
    ASSERT_EQ(invalid, v.GetKind());
    EXPECT_EQ(u"", v.Format(u"%c").Str());
    EXPECT_EQ(invalid, v.GetKind());

    LatLongValue_C fresh(invalid);
    EXPECT_TRUE(fresh.Format(u"").IsEmpty());
}

// The width is cut so the directive yields 127 characters. With the two literal brackets the text
// is 129 long, and the brackets at both ends show that the surrounding text was kept.
TEST(LatLongValue, HugeWidthIsCutAtTheDirectiveLimit) {
    LatLongValue_C v(10.0, lon, u"<%999999999999D>");
    EXPECT_EQ(127u + 2u, v.GetText().size());
    EXPECT_EQ(u'<', v.GetText().Str().front());
    EXPECT_EQ(u'>', v.GetText().Str().back());
}

// 10.5 - 1e-12 leaves 29.99999999994 minutes, and %M still prints 30. HemisphereLetter gives E for
// a positive longitude and S for a negative latitude.
TEST(LatLongValue, MinutesAndSecondsAbsorbStorageError) {
    // 30 minutes stored a hair low still shows as 30.
    LatLongValue_C v(10.5 - 1e-12, lon, u"%D %M");
    EXPECT_EQ(u"10 30", v.GetText().Str());
    EXPECT_EQ(10, v.WholeDegrees());
    EXPECT_NEAR(30.0, v.Minutes(), 1e-6);
    EXPECT_EQ(u'E', v.HemisphereLetter());
    LatLongValue_C south(-1.0, lat, u"");
    EXPECT_EQ(u'S', south.HemisphereLetter());
}

}  // namespace
