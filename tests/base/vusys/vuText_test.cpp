/*
 * Tests the text helpers: UTF-8 and UTF-16 conversion that replaces malformed input, Latin-1
 * folding and 8-bit conversion, null-tolerant wide-string routines, and collation keys. Most tests
 * are tables whose note is printed on a mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <vector>
#include <string>

#include "base/vusys/vuText.h"

TEST(vuText, Utf8RoundTripAndBadInput) {
    const std::u16string text = u"Z\u00FCrich \u4E2D \U0001F600";
    EXPECT_EQ(text, vuUtf8ToUtf16(vuUtf16ToUtf8(text)));
    EXPECT_EQ(u"a\uFFFDb", vuUtf8ToUtf16("a\xC0" "b")) << "a lone lead byte";
    EXPECT_FALSE(vuIsValidUtf8("\xED\xA0\x80")) << "an encoded surrogate";
    EXPECT_EQ("\xEF\xBF\xBD", vuUtf16ToUtf8(std::u16string(1, char16_t(0xD800))));
}

TEST(vuText, MalformedInputBecomesReplacementCharacters) {
    // UTF-8 from outside (archive names, file names): every byte that cannot start or continue
    // a well-formed sequence becomes one U+FFFD; nothing is dropped and nothing is decoded
    // into a code point that the bytes do not legally mean.
    struct utf8Case { std::string bytes; std::u16string text; const char* why; };
    const utf8Case utf8Cases[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD", "overlong 0"},
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", "overlong slash"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "an encoded surrogate"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "above U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", "five-byte form"},
        {"a\xE2\x82", u"a\uFFFD\uFFFD", "cut short at the end"},
        {"\xE2\x82" "b", u"\uFFFD\uFFFD" "b", "cut short before an ASCII byte"},
        {"\x80" "c", u"\uFFFD" "c", "a lone continuation byte"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "a four-byte form gives a surrogate pair"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", "the last code point"},
        {std::string("x\0y", 3), std::u16string(u"x\0y", 3), "an inner 0 is kept"},
    };
    for (const utf8Case& c : utf8Cases) {
        EXPECT_EQ(c.text, vuUtf8ToUtf16(c.bytes)) << c.why;
        // Validity is derived from the expected text: a row counts as well formed exactly when its
        // output holds no U+FFFD. No row may therefore encode a real U+FFFD in its input.
        const bool wellFormed = c.text.find(u'\uFFFD') == std::u16string::npos;
        EXPECT_EQ(wellFormed, vuIsValidUtf8(c.bytes)) << c.why;
    }

    struct utf16Case { std::u16string text; std::string bytes; const char* why; };
    const utf16Case utf16Cases[] = {
        {{char16_t(0xDC00), u'a'}, "\xEF\xBF\xBD" "a", "a lone low surrogate"},
        {{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD", "a high surrogate at the end"},
        {{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, "\xEF\xBF\xBD\xF0\x9F\x98\x80",
         "a high surrogate before a pair"},
        {{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD", "a pair the wrong way round"},
        {u"\U0010FFFF\u07FF\u0800", "\xF4\x8F\xBF\xBF\xDF\xBF\xE0\xA0\x80", "length boundaries"},
    };
    for (const utf16Case& c : utf16Cases) {
        EXPECT_EQ(c.bytes, vuUtf16ToUtf8(c.text)) << c.why;
        // Whatever the UTF-16 input, the UTF-8 output must pass validation, so bad surrogates
        // never reach the bytes.
        EXPECT_TRUE(vuIsValidUtf8(vuUtf16ToUtf8(c.text))) << c.why;
    }
}

TEST(vuText, Latin1FoldingTable) {
    // Codes 192 to 255 as the fold gives them; the letters without a plain form (198, 208,
    // 215, 216, 222, 223, 230, 240, 247, 248, 254) and 224 stay as they are.
    const std::u16string upper =
        u"AAAAAA\u00C6CEEEEIIII\u00D0NOOOOO\u00D7\u00D8UUUUY\u00DE\u00DF"
        u"\u00E0aaaaa\u00E6ceeeeiiii\u00F0nooooo\u00F7\u00F8uuuuy\u00FEy";
    // Codes 192 to 255 are 64 characters, one entry each.
    ASSERT_EQ(64u, upper.size());
    // Codes below 192 map to themselves, ASCII capitals included. Above that, accented letters
    // lose their accent but keep their case, so the fold does not change case.
    for (char16_t c = 0; c < 192; ++c) EXPECT_EQ(c, vuFoldLatin1(c)) << int(c);
    for (char16_t c = 192; c < 256; ++c) EXPECT_EQ(upper[c - 192], vuFoldLatin1(c)) << int(c);
    for (char16_t c : {char16_t(0x100), char16_t(0x1E9E), char16_t(0xFFFF)})
        EXPECT_EQ(c, vuFoldLatin1(c)) << int(c);

    // Accented letters are reduced like the fold above, with each letter keeping its case.
    EXPECT_EQ("e", vuWideToAnsi(u"\u00E9"));
    EXPECT_EQ("Ecole A", vuWideToAnsi(u"\u00C9cole \u00C5"));
    EXPECT_EQ("", vuWideToAnsi(u""));
    std::string allBytes;
    for (int b = 1; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    const std::u16string wide = vuAnsiToWide(allBytes);
    ASSERT_EQ(255u, wide.size());
    for (int b = 1; b < 256; ++b) EXPECT_EQ(char16_t(b), wide[b - 1]) << "byte = character";
}

TEST(vuText, WideTextFunctions) {
    char16_t buf[8] = u"zzzzzzz";
    const char16_t* packed = u"ab\0cdef\0";
    const char16_t* next = vuWcsCopyNext(packed, buf, 8);
    EXPECT_EQ(packed + 3, next) << "just after the terminator";
    EXPECT_EQ(std::u16string(u"ab"), buf);
    // With room for only 3 units, "cd" and a terminator fit. The return value still skips the
    // whole "cdef" and its terminator, to packed + 8.
    EXPECT_EQ(packed + 8, vuWcsCopyNext(next, buf, 3));
    EXPECT_EQ(std::u16string(u"cd"), buf) << "cut to the buffer's capacity, still terminated";
    EXPECT_EQ(nullptr, vuWcsCopyNext(nullptr, buf, 8));
    // A null source still leaves an empty string in the buffer.
    EXPECT_EQ(u'\0', buf[0]);

    EXPECT_EQ(std::u16string(), vuTextOf(nullptr)) << "a field the store left null reads as empty";
    EXPECT_EQ(std::u16string(u"a\u00e9"), vuTextOf(u"a\u00e9"));

    char16_t cat[6] = u"ab";
    // cat holds "ab", and appending "cd" copies 2 units plus a terminator, which is 3 ×
    // sizeof(char16_t) bytes.
    EXPECT_EQ(3 * sizeof(char16_t), vuWcsCat(u"cd", cat, 6)) << "bytes with the terminator";
    // Only 6 units fit. "abcd" leaves room for "e" and the terminator, so 2 units' worth of bytes
    // are reported and "fgh" is dropped.
    EXPECT_EQ(2 * sizeof(char16_t), vuWcsCat(u"efgh", cat, 6));
    EXPECT_EQ(std::u16string(u"abcde"), cat) << "cut to fit";
    // A null source returns 0 and empties the destination.
    EXPECT_EQ(0u, vuWcsCat(nullptr, cat, 6));
    EXPECT_EQ(std::u16string(), cat);

    // The third argument turns on case-insensitive comparison.
    EXPECT_TRUE(vuWcsEqual(u"Harbour", u"hARBOUR", true));
    EXPECT_FALSE(vuWcsEqual(u"Harbour", u"hARBOUR"));
    EXPECT_FALSE(vuWcsEqual(u"\u00C9", u"\u00E9", true)) << "only A to Z fold";
    EXPECT_FALSE(vuWcsEqual(u"ab", u"abc"));
    EXPECT_TRUE(vuWcsEqual(static_cast<const char16_t*>(nullptr), u""));

    const char16_t* hay = u"abcabd";
    EXPECT_EQ(hay + 3, vuWcsStr(hay, u"abd"));
    EXPECT_EQ(hay + 2, vuWcsStr(hay, u"c"));
    EXPECT_EQ(nullptr, vuWcsStr(hay, u"abe"));
    // An empty needle finds nothing here, whereas the C library's strstr returns the haystack.
    EXPECT_EQ(nullptr, vuWcsStr(hay, u""));
    EXPECT_EQ(nullptr, vuWcsStr(u"", u"a"));
    EXPECT_EQ(hay + 5, vuWcsChr(hay, u'd'));
    EXPECT_EQ(nullptr, vuWcsChr(hay, u'x'));

    struct atoiCase { const char16_t* text; int value; };
    // Only leading digits are read. A sign or a leading space gives 0, trailing letters are
    // ignored, and values past INT_MAX clamp to it.
    for (const atoiCase& c : {atoiCase{u"123abc", 123}, {u"-5", 0}, {u" 5", 0}, {u"", 0},
                              {nullptr, 0}, {u"007", 7}, {u"99999999999", INT_MAX}})
        EXPECT_EQ(c.value, vuWtoi(c.text)) << (c.text ? vuUtf16ToUtf8(c.text) : "null");

    char16_t* dup = vuWcsDup(u"\U0001F600x");
    EXPECT_EQ(std::u16string(u"\U0001F600x"), dup);
    delete[] dup;
    EXPECT_EQ(nullptr, vuWcsDup(nullptr));
}

// Sorted by their keys, the texts come out in the order a reader expects: the order under the
// "C" locale, and where the locale is installed, a language's own.
TEST(vuText, CollationKeysSortAsPeopleRead) {
    struct row {
        const char* locale;
        std::vector<std::u16string> sorted;
        const char* why;
    } const rows[] = {
        {"C", {u"apple", u"Mango", u"zebra", u"Zebra crossing"}, "case folded: not all capitals first"},
        {"en_US.UTF-8", {u"\u00C9mile", u"Eve", u"\u00F6l", u"Ost"}, "accents sort with their letter"},
        {"sv_SE.UTF-8", {u"Ost", u"zebra", u"\u00D6land"}, "Swedish puts \u00D6 after Z"},
    };
    // The locale name is copied into saved at once, because the next setlocale call may overwrite
    // the returned text.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // A locale that cannot be set skips only that row.
        if (!std::setlocale(LC_ALL, r.locale)) continue;  // not installed (locales-all)
        // The expected order is reversed before sorting, so keys that do not order the texts leave
        // them reversed and fail the check.
        std::vector<std::u16string> texts(r.sorted.rbegin(), r.sorted.rend());
        std::stable_sort(texts.begin(), texts.end(), [](const std::u16string& a, const std::u16string& b) {
            return vuCollationKey(a) < vuCollationKey(b);
        });
        EXPECT_EQ(r.sorted, texts);
    }
    std::setlocale(LC_ALL, saved.c_str());
    // This runs after the original locale is restored, and the two texts differ only in case.
    EXPECT_EQ(vuCollationKey(u"Harbour"), vuCollationKey(u"HARBOUR"));
}
