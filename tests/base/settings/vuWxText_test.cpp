#include "base/settings/vuWxText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/u8.h"

namespace {

struct bridgeCase {
    std::u16string text;     // our UTF-16 text
    std::u32string wx;       // the code points wxString must hold
    std::u16string back;     // what comes back from wxString
    const char* why;
};

const bridgeCase bridgeCases[] = {
    {u"", U"", u"", "empty stays empty, not null"},
    {u"Z\u00FCrich", U"Z\u00FCrich", u"Z\u00FCrich", "a Latin-1 letter"},
    {u"\U0001F5FA map", U"\U0001F5FA map", u"\U0001F5FA map", "a surrogate pair is one character in wxString"},
    {std::u16string(u"a\xD800" u"b"), U"a\uFFFDb", u"a\uFFFDb", "a lone high surrogate becomes U+FFFD"},
    {std::u16string(u"\xDC00"), U"\uFFFD", u"\uFFFD", "a lone low surrogate becomes U+FFFD"},
    {std::u16string(u"a\0b", 3), std::u32string(U"a\0b", 3), std::u16string(u"a\0b", 3),
     "an embedded NUL is kept, not a terminator"},
};

TEST(vuWxText, BridgeTable) {
    for (const bridgeCase& c : bridgeCases) {
        SCOPED_TRACE(c.why);
        const wxString wx = vuToWxString(c.text);
        ASSERT_EQ(c.wx.size(), wx.length());
        for (size_t i = 0; i < c.wx.size(); ++i) EXPECT_EQ(uint32_t(c.wx[i]), uint32_t(wx[i].GetValue())) << i;
        EXPECT_EQ(c.back, vuFromWxString(wx)) << u8(vuFromWxString(wx));
    }
}

// A lenient reader can put values into a wxString that are no Unicode character (beyond
// U+10FFFF, a surrogate). They come back as the stand-ins (U+100000 + byte) of the bytes they
// were read from, the rest of the text with them, and go back to wx as those stand-ins.
TEST(vuWxText, ValuesThatAreNoCharacterComeBackAsTheirBytes) {
    wxString wx("a");
    wx += wxUniChar(0x164FA2u);  // read from F5 A4 BE A2
    wx += wxUniChar(0xD800u);    // read from ED A0 80
    wx += "b";
    const std::u16string back = vuFromWxString(wx);
    EXPECT_EQ(u"a\U001000F5\U001000A4\U001000BE\U001000A2\U001000ED\U001000A0\U00100080b", back) << u8(back);
    const wxString again = vuToWxString(back);
    ASSERT_EQ(9u, again.length());
    EXPECT_EQ(0x1000F5u, uint32_t(again[1].GetValue()));
}

}  // namespace
