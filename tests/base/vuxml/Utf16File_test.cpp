/*
 * Tests Utf16File_C, which writes and reads UTF-16 little-endian files that start with a FF FE
 * byte-order mark. Files are built byte by byte in a scratch folder. Writing is checked against
 * the exact bytes on disk, and reading against the units returned one at a time.
 * vuScopedFileFault_C makes chosen file operations fail so the error results can be seen.
 */
#include "base/vuxml/Utf16File.h"

#include <gtest/gtest.h>

#include "base/vusys/vuFileFault.h"
#include "tests/base/vuxml/vuXmlTestFiles.h"

TEST(Utf16File, WritesTheMarkAndCrBeforeEachLf) {
    vuXmlScratch_C scratch;
    // The file starts with other bytes, so the byte check below also shows that opening for
    // writing replaces the old contents.
    const std::u16string path = scratch.WriteBytes("out.txt", "old contents, replaced");
    Utf16File_C file;
    ASSERT_TRUE(file.Open(Utf16File_C::modeWrite, path.c_str()));
    EXPECT_FALSE(file.Open(Utf16File_C::modeWrite, path.c_str())) << "already open";
    const std::u16string text = u"a\n\u00E9\n";
    // Write returns the 4 units passed in, while each \n is stored as \r\n. That gives a, CR, LF,
    // é, CR, LF: 6 units of 2 bytes plus the 2 mark bytes, 14 bytes in all.
    EXPECT_EQ(4, file.Write(text.data(), 4));
    EXPECT_EQ(0, file.ReadUnit(nullptr)) << "not open for reading";
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0\r\0\n\0", 14), vuXmlScratch_C::ReadBytes(path));
}

TEST(Utf16File, ReadingNeedsTheMark) {
    vuXmlScratch_C scratch;
    Utf16File_C file;
    const std::u16string good = scratch.WriteBytes("good.txt", std::string("\xFF\xFE" "a\0b", 5));
    ASSERT_TRUE(file.Open(Utf16File_C::modeRead, good.c_str()));
    EXPECT_EQ(-1, file.Write(u"x", 1)) << "not open for writing";
    char16_t unit = 0;
    EXPECT_EQ(1, file.ReadUnit(&unit));
    EXPECT_EQ(u'a', unit);
    // ReadUnit returns 1 for a unit, -1 for the odd byte left at the end, then 0 at the end of the
    // file. SizeBytes counts the mark: 2 + 2 + 1 = 5.
    EXPECT_EQ(-1, file.ReadUnit(&unit)) << "a lone byte at the end";
    EXPECT_EQ(0, file.ReadUnit(&unit));
    EXPECT_EQ(5, file.SizeBytes());
    file.Close();

    // A big-endian mark, a single mark byte and an empty file each fail to open and leave the
    // object closed.
    for (const std::string& bytes : {std::string("\xFE\xFF" "\0a", 4), std::string("\xFF"),
                                    std::string()}) {
        SCOPED_TRACE(bytes.size());
        const std::u16string path = scratch.WriteBytes("bad.txt", bytes);
        EXPECT_FALSE(file.Open(Utf16File_C::modeRead, path.c_str()));
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(Utf16File, AFailedWriteIsReported) {
    vuXmlScratch_C scratch;
    const std::u16string path = scratch.WriteBytes("out.txt", "");
    {
        // Only operations for which the lambda returns true fail; here that is Open alone.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Open; });
        Utf16File_C file;
        EXPECT_FALSE(file.Open(Utf16File_C::modeWrite, path.c_str()));
    }
    vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
    Utf16File_C file;
    ASSERT_TRUE(file.Open(Utf16File_C::modeWrite, path.c_str()));
    // With writes failing, Write reports 0 units and Close returns false.
    EXPECT_EQ(0, file.Write(u"abc", 3));
    EXPECT_FALSE(file.Close());
}
