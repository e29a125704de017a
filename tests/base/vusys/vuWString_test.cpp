/*
 * Checks the wide string class vuWString_C and its narrow counterpart vuAString_C through their
 * public calls only. Values are built from UTF-16 literals, and Str() is compared with whole
 * std::u16string texts. Most tests are table-driven loops that feed negative, oversized, null and
 * empty arguments. They pin down how each call clamps or rejects such input, not only the ordinary
 * path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

TEST(vuWString, EmptyWithAndWithoutBuffer) {
    const char16_t* nullText = nullptr;
    // Three ways to get an empty string: from an empty literal, from a null pointer, and by
    // default. The checks below expect the first two to hold no buffer, unlike an assigned empty
    // text.
    vuWString_C fromEmpty(u""), fromNull(nullText), assigned;
    EXPECT_FALSE(fromEmpty.HasBuffer());
    EXPECT_EQ(nullptr, fromNull.GetText());
    assigned = u"";
    EXPECT_TRUE(assigned.HasBuffer()) << "assignment always leaves a buffer";
    EXPECT_NE(nullptr, assigned.GetText());
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(fromEmpty, assigned) << "both count as empty";
    EXPECT_FALSE(vuWString_C(assigned).HasBuffer()) << "a copy of an empty string has no buffer";

    vuWString_C s(u"abc");
    s = s;  // self-assignment keeps the text
    EXPECT_EQ(u"abc", s.Str());
    s.Empty();
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_EQ(0, s.GetLength());

    // The narrow constructor is expected to widen each byte to the unit of the same value, so 0xE9
    // becomes U+00E9; no UTF-8 decoding takes place.
    EXPECT_EQ(u"\u00E9t\u00E9", vuWString_C("\xE9t\xE9").Str()) << "8-bit text: byte = character";
}

TEST(vuWString, AppendAndReserve) {
    vuWString_C s;
    s.Append(static_cast<const char16_t*>(nullptr));
    s.Append(u"");
    EXPECT_FALSE(s.HasBuffer()) << "appending nothing changes nothing";
    s.Append(u"ab");
    s.AppendChar(u'c');
    // A zero unit is expected to be dropped. The length of 5 below counts a, b, c and the two
    // units of the pair, with nothing for the zero.
    s.AppendChar(0);
    s.Append(vuWString_C(u"\U0001F600"));
    EXPECT_EQ(u"abc\U0001F600", s.Str());
    EXPECT_EQ(5, s.GetLength()) << "length in UTF-16 units";

    // Reserve keeps the text only when its length is below n and the flag is true. Length 5
    // survives n=10 but not n=3, and a false flag empties "xyz" even with n=50, while a buffer
    // stays allocated.
    s.Reserve(10, true);
    EXPECT_EQ(u"abc\U0001F600", s.Str()) << "kept: shorter than n";
    s.Reserve(3, true);
    EXPECT_TRUE(s.IsEmpty()) << "not kept: not shorter than n";
    EXPECT_EQ(0, s.GetLength()) << "the length never claims a text the buffer lost";
    s = u"xyz";
    s.Reserve(50, false);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.HasBuffer());
}

TEST(vuWString, LeftMidFindGetAt) {
    const vuWString_C s(u"Harbour walk");
    struct leftCase { int n; std::u16string expected; };
    // Left returns the whole text for a count of zero, a negative count, or any count at or past
    // the length 12; only counts from 1 to 11 cut.
    for (const leftCase& c : {leftCase{0, u"Harbour walk"}, {-3, u"Harbour walk"},
                             {99, u"Harbour walk"}, {12, u"Harbour walk"}, {1, u"H"},
                             {7, u"Harbour"}}) {
        EXPECT_EQ(c.expected, s.Left(c.n).Str()) << "Left " << c.n;
    }

    struct midCase { int start, count; std::u16string expected; };
    // Mid treats a negative start as 0, so (-5,3) gives "Har". A count of zero or below means "to
    // the end", and a start at or past the end gives an empty text. The largest int count from 11
    // must still give "k", so start plus count may not overflow into a short result.
    for (const midCase& c : {midCase{0, 0, u"Harbour walk"}, {-5, 3, u"Har"}, {8, 0, u"walk"},
                            {8, 99, u"walk"}, {8, -1, u"walk"}, {8, 4, u"walk"}, {8, 2, u"wa"},
                            {12, 1, u""}, {40, 1, u""}, {11, 0x7FFFFFFF, u"k"}}) {
        EXPECT_EQ(c.expected, s.Mid(c.start, c.count).Str()) << "Mid " << c.start << "," << c.count;
    }

    struct findCase { const char16_t* text; int start; int expected; };
    // Find gives the first index at or after start, treating a negative start as 0. An empty
    // needle, a null needle, a needle longer than the text, or no match gives -1. "k" from 11
    // finds the last unit; from 12 it finds nothing.
    for (const findCase& c : {findCase{u"a", 0, 1}, {u"a", 2, 9}, {u"a", -7, 1}, {u"walk", 0, 8},
                             {u"walk", 9, -1}, {u"k", 11, 11}, {u"k", 12, -1}, {u"x", 0, -1},
                             {u"", 0, -1}, {nullptr, 0, -1}, {u"Harbour walk!", 0, -1}}) {
        EXPECT_EQ(c.expected, s.Find(c.text, c.start))
            << "Find " << (c.text ? vuUtf16ToUtf8(c.text) : "null")
            << " from " << c.start;
    }
    // A default string, with no buffer, finds nothing rather than failing.
    EXPECT_EQ(-1, vuWString_C().Find(u"a"));

    // GetAt clamps the index into range: -1 reads the first unit and 400 the last, while an empty
    // string yields 0.
    EXPECT_EQ(u'H', s.GetAt(-1));
    EXPECT_EQ(u'k', s.GetAt(400));
    EXPECT_EQ(u'w', s.GetAt(8));
    EXPECT_EQ(0, vuWString_C().GetAt(0));
}

TEST(vuWString, Tokenize) {
    struct tokenCase { std::u16string text; const char16_t* delims; std::vector<std::u16string> pieces; };
    const tokenCase cases[] = {
        {u",,a,,b,", u",", {u"a", u"b"}},            // runs, leading and trailing delimiters
        {u",,,", u",", {}},                          // delimiters only
        {u"", u",", {}},                             // empty string
        {u"a,b", u"", {}},                           // empty delimiter set
        {u"a,b", nullptr, {}},                       // no delimiter set
        {u"x y;z", u" ;", {u"x", u"y", u"z"}},       // any character of the set
        {u"whole", u",", {u"whole"}},                // no delimiter in the text
        {u"\U0001F600|\u00E9", u"|", {u"\U0001F600", u"\u00E9"}},
    };
    for (const tokenCase& c : cases) {
        // Starting from a stale entry shows that Tokenize clears the output vector before filling
        // it.
        std::vector<vuWString_C> out{vuWString_C(u"stale")};
        const int n = vuWString_C(c.text).Tokenize(c.delims, out);
        ASSERT_EQ(static_cast<int>(c.pieces.size()), n) << vuUtf16ToUtf8(c.text);
        ASSERT_EQ(c.pieces.size(), out.size()) << "the old pieces are gone";
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(c.pieces[i], out[i].Str());
    }

    std::u16string many;
    // Builds 5000 pieces p0, p1, ... p9, p0, ... The 4095th kept piece has index 4094, and 4094 %
    // 10 is 4, hence "p4" below.
    for (int i = 0; i < 5000; ++i) many += u"p" + std::u16string(1, char16_t(u'0' + i % 10)) + u",";
    std::vector<vuWString_C> out;
    EXPECT_EQ(4095, vuWString_C(many).Tokenize(u",", out)) << "at most 4095 pieces";
    EXPECT_EQ(u"p4", out[4094].Str()) << "the first ones are kept";
    vuWString_C::FreeTokens(out);
    EXPECT_TRUE(out.empty());
}

TEST(vuWString, Trim) {
    // Each row lists the text and the expected results of TrimLeft('x'), TrimRight('x') and
    // Trim('x'). The last column is TrimLeft() with no argument, which removes leading blanks but,
    // as the "xx..." rows show, not x.
    struct trimCase { std::u16string text; std::u16string left, right, both, leftBlanks; };
    const trimCase cases[] = {
        {u"xxaxbxx", u"axbxx", u"xxaxb", u"axb", u"xxaxbxx"},
        {u"xxx", u"", u"", u"", u"xxx"},
        {u"", u"", u"", u"", u""},
        {u"  a x ", u"  a x ", u"  a x ", u"  a x ", u"a x "},
        {u"a", u"a", u"a", u"a", u"a"},
    };
    for (const trimCase& c : cases) {
        vuWString_C l(c.text), r(c.text), b(c.text), blanks(c.text);
        l.TrimLeft(u'x');
        r.TrimRight(u'x');
        b.Trim(u'x');
        blanks.TrimLeft();
        EXPECT_EQ(c.left, l.Str());
        EXPECT_EQ(c.right, r.Str());
        EXPECT_EQ(c.both, b.Str());
        EXPECT_EQ(c.leftBlanks, blanks.Str());
    }
    // A text made only of blanks trims to empty.
    vuWString_C blanksOnly(u"    ");
    blanksOnly.TrimLeft();
    EXPECT_TRUE(blanksOnly.IsEmpty());
}

TEST(vuAString, FoldsFromWideText) {
    // Converting to narrow folds É to a plain E, and empty or null input leaves no text pointer at
    // all.
    EXPECT_STREQ("Ecole", vuAString_C(u"\u00C9cole").c_str());
    EXPECT_EQ(nullptr, vuAString_C(u"").GetText());
    EXPECT_EQ(nullptr, vuAString_C(nullptr).GetText());
}
