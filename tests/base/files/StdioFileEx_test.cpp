/*
 * Checks CStdioFileEx as a text file. Files that start with the FF FE mark are UTF-16LE, others
 * are read and written as UTF-8, and every line-end style splits lines. The fixture gives each
 * test its own folder. readAll opens a file for text reading and collects lines until ReadString
 * returns false, and can also report whether a mark was found. Error text is checked after refused
 * calls and after injected faults.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "base/files/StdioFileEx.h"
#include "tests/support/testFolder.h"

namespace fs = std::filesystem;

namespace {

class StdioFileExTest : public ::testing::Test {
protected:
    std::u16string path(const char* name) const { return folder_.File(name); }
    std::string bytes(const char* name) const { return folder_.ReadBytes(name); }
    void put(const char* name, const std::string& data) const { folder_.WriteBytes(name, data); }
    std::vector<std::u16string> readAll(const char* name, bool* unicode = nullptr) const {
        CStdioFileEx f;
        EXPECT_TRUE(f.Open(path(name), CStdioFileEx::modeRead | CStdioFileEx::typeText));
        if (unicode) *unicode = f.IsFileUnicode();
        std::vector<std::u16string> lines;
        vuWString_C line;
        while (f.ReadString(line)) lines.push_back(line.Str());
        return lines;
    }
    testFolder_C folder_{"stdiofile"};
};

std::string utf16le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

}  // namespace

TEST_F(StdioFileExTest, WritesMarkAndUtf16Exactly) {
    {
        CStdioFileEx f;
        // This raw mode value is known only through the assertions below: it writes the mark once
        // at the start and empties an existing file.
        ASSERT_TRUE(f.Open(path("cmd.log"), 0x21001));
        ASSERT_TRUE(f.WriteString(u"a\u00E9\n"));
        ASSERT_TRUE(f.WriteString(u"\U0001F600\r\n"));
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(std::string("\xFF\xFE", 2) + utf16le(u"a\u00E9\n\U0001F600\r\n"), bytes("cmd.log"))
        << "one mark at the start; line feeds unchanged";
    bool unicode = false;
    EXPECT_EQ((std::vector<std::u16string>{u"a\u00E9", u"\U0001F600"}), readAll("cmd.log", &unicode));
    EXPECT_TRUE(unicode);

    CStdioFileEx again;
    ASSERT_TRUE(again.Open(path("cmd.log"), 0x21001));
    again.Close();
    EXPECT_EQ("", bytes("cmd.log")) << "create empties the file";
}

TEST_F(StdioFileExTest, ReadsEveryLineEnd) {
    // Covers CR LF, LF, a lone CR, and CR CR, which yields one empty line. The last line has no
    // line end at all and must still be returned.
    const std::u16string text = u"one\r\ntwo\nthree\rfour\r\rsix";
    const std::vector<std::u16string> want = {u"one", u"two", u"three", u"four", u"", u"six"};
    put("wide.txt", std::string("\xFF\xFE", 2) + utf16le(text));
    put("narrow.txt", vuUtf16ToUtf8(text));
    EXPECT_EQ(want, readAll("wide.txt"));
    bool unicode = true;
    EXPECT_EQ(want, readAll("narrow.txt", &unicode));
    EXPECT_FALSE(unicode);
    put("empty.txt", "");
    EXPECT_TRUE(readAll("empty.txt").empty());
    put("mark.txt", "\xFF\xFE");
    EXPECT_TRUE(readAll("mark.txt").empty()) << "the mark alone holds no line";
}

TEST_F(StdioFileExTest, EightBitTextIsUtf8) {
    {
        CStdioFileEx f;
        ASSERT_TRUE(f.Open(path("page.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
        ASSERT_TRUE(f.WriteString(u"Z\u00FCrich\n"));
    }
    EXPECT_EQ("Z\xC3\xBCrich\n", bytes("page.txt"));

    // A 5000-byte line of two-byte characters: read in pieces, never cutting a character.
    std::string longLine;
    for (int i = 0; i < 2500; ++i) longLine += "\xC3\xA9";
    put("long.txt", longLine + "\nend");
    const std::vector<std::u16string> lines = readAll("long.txt");
    ASSERT_EQ(3u, lines.size());
    // 4095 is odd, so a piece never splits a character: 2047 characters take 4094 bytes, and the
    // remaining 453 characters come back as the second line.
    EXPECT_EQ(2047u, lines[0].size()) << "4095 bytes hold 2047 whole characters";
    EXPECT_EQ(std::u16string(2500, u'\u00E9'), lines[0] + lines[1]);
    EXPECT_EQ(u"end", lines[2]);

    CStdioFileEx f;
    ASSERT_TRUE(f.Open(path("long.txt"), CStdioFileEx::modeRead));
    // Starts non-empty so the check below shows that ReadString overwrites the caller's string.
    vuWString_C line(u"stale");
    put("blank.txt", "\n");
    // The object is opened again while the long file is still open, with no Close in between, and
    // the second Open must succeed.
    ASSERT_TRUE(f.Open(path("blank.txt"), CStdioFileEx::modeRead));
    EXPECT_TRUE(f.ReadString(line));
    EXPECT_EQ(u"", line) << "an empty line clears the caller's string";
}

TEST_F(StdioFileExTest, FailuresAreReported) {
    CStdioFileEx f;
    EXPECT_FALSE(f.Open(path("missing/x.txt"), CStdioFileEx::modeRead));
    EXPECT_NE(u"", f.GetErrorText());
    EXPECT_FALSE(f.WriteString(u"x")) << "not open";
    EXPECT_NE(u"", f.GetErrorText());
    EXPECT_FALSE(f.Flush()) << "not open";
    EXPECT_NE(u"", f.GetErrorText());
    {
        // While this guard lives, every Open is made to fail, and the error text must then name
        // the file.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Open; });
        EXPECT_FALSE(f.Open(path("x.txt"), 0x21001));
        EXPECT_NE(std::u16string::npos, f.GetErrorText().find(u"x.txt"));
    }
    ASSERT_TRUE(f.Open(path("x.txt"), 0x21001));
    EXPECT_EQ(u"", f.GetErrorText()) << "a success leaves no older failure's text";
    // This guard lasts to the end of the test and fails only Write operations on the file opened
    // above.
    vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
    EXPECT_FALSE(f.WriteString(u"x"));
    EXPECT_NE(std::u16string::npos, f.GetErrorText().find(u"x.txt"));
}
