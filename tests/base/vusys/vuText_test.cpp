#include <gtest/gtest.h>

#include "base/vusys/vuText.h"

TEST(vuText, Utf8RoundTripAndBadInput) {
    const std::u16string text = u"Z\u00FCrich \u4E2D \U0001F600";
    EXPECT_EQ(text, vuUtf8ToUtf16(vuUtf16ToUtf8(text)));
    EXPECT_EQ(u"a\uFFFDb", vuUtf8ToUtf16("a\xC0" "b")) << "a lone lead byte";
    EXPECT_FALSE(vuIsValidUtf8("\xED\xA0\x80")) << "an encoded surrogate";
    EXPECT_EQ("\xEF\xBF\xBD", vuUtf16ToUtf8(std::u16string(1, char16_t(0xD800))));
}

TEST(vuText, Latin1Folding) {
    EXPECT_EQ(u'A', vuFoldLatin1(192));
    EXPECT_EQ(char16_t(224), vuFoldLatin1(224));
    EXPECT_EQ("e", vuWideToAnsi(u"\u00E9"));
    EXPECT_EQ(std::u16string(1, char16_t(233)), vuAnsiToWide("\xE9"));
}
