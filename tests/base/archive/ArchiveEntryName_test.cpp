/*
 * Tests for the check that turns an archive entry's raw name into a relative path inside the
 * target folder. Accepted names come back with / separators, no trailing slash and a folder flag;
 * refused names come with a reason. The ZIP variant takes the stored bytes, which must be UTF-8
 * without NUL. PrintableEntryName gives the form used in messages and in failure output.
 */
#include "base/archive/ArchiveEntryName.h"

#include <gtest/gtest.h>

#include "base/vusys/vuText.h"

namespace {

struct nameCase {
    std::u16string raw;
    bool ok;
    // path is compared only when ok; isFolder records whether a trailing separator marked the
    // entry as a folder.
    std::u16string path;  // checked path when ok
    bool isFolder;
    const char* why;
};

// googletest calls this to print a parameter, so control characters and very long names show in a
// readable, short form.
void PrintTo(const nameCase& c, std::ostream* os) { *os << '"' << vuUtf16ToUtf8(PrintableEntryName(c.raw)) << '"'; }

class EntryNameCheck : public ::testing::TestWithParam<nameCase> {};

TEST_P(EntryNameCheck, AcceptsOnlyNamesThatStayInside) {
    const nameCase& c = GetParam();
    ArchiveEntryName_S out;
    std::u16string reason;
    // Refusal is all-or-nothing for a name, and it must always come with a reason.
    ASSERT_EQ(c.ok, CheckArchiveEntryName(c.raw, out, reason)) << c.why;
    if (c.ok) {
        EXPECT_EQ(vuUtf16ToUtf8(c.path), vuUtf16ToUtf8(out.path)) << c.why;
        EXPECT_EQ(c.isFolder, out.isFolder) << c.why;
    } else {
        EXPECT_FALSE(reason.empty()) << c.why;
    }
}

// The NUL case is built with an explicit length because a literal would end at the NUL. "a\x01"
// and "b" are split so b is not read as a hex digit. Each U+5730 is three UTF-8 bytes: 85 of them
// make 255 bytes and pass, 86 make 258 and fail. 256 ASCII letters make 256 bytes and fail, so the
// limit is 255 bytes per part, counted in UTF-8 bytes, not characters.
INSTANTIATE_TEST_SUITE_P(Names, EntryNameCheck, ::testing::Values(
    nameCase{u"bwuser.bwx", true, u"bwuser.bwx", false, "plain top-level file"},
    nameCase{u"icon/", true, u"icon", true, "folder entry: final slash marks it"},
    nameCase{u"imagegrid\\map.jpg\\index", true, u"imagegrid/map.jpg/index", false, "Windows separators"},
    nameCase{u"attachfile/R\u00e9sum\u00e9 \u5730\u56f3.txt", true, u"attachfile/R\u00e9sum\u00e9 \u5730\u56f3.txt", false, "non-ASCII"},
    nameCase{u"a..b/..c", true, u"a..b/..c", false, "dots inside a name are no parent reference"},
    nameCase{u"notes/a:b", true, u"notes/a:b", false, "a colon past the start is an ordinary character"},
    nameCase{u"", false, u"", false, "empty name"},
    nameCase{u"../x", false, u"", false, "climbs out"},
    nameCase{u"a/../../x", false, u"", false, "climbs out from inside"},
    nameCase{u"..\\x", false, u"", false, "climbs out with a Windows separator"},
    nameCase{u"a\\..\\..\\x", false, u"", false, "climbs out with Windows separators"},
    nameCase{u"a/..", false, u"", false, "ends in a parent reference"},
    nameCase{u"/abs", false, u"", false, "absolute"},
    nameCase{u"\\abs", false, u"", false, "absolute with a Windows separator"},
    nameCase{u"C:\\x", false, u"", false, "drive and root"},
    nameCase{u"C:x", false, u"", false, "drive-relative"},
    nameCase{u"./a", false, u"", false, "current-folder part"},
    nameCase{u"a//b", false, u"", false, "empty part"},
    nameCase{u"/", false, u"", false, "only a separator"},
    nameCase{std::u16string(u"a\0b", 3), false, u"", false, "NUL would cut the name short"},
    nameCase{u"a\x01" u"b", false, u"", false, "control character"},
    nameCase{u"a\nb", false, u"", false, "line feed"},
    nameCase{u"a\x7f", false, u"", false, "DEL"},
    nameCase{u"map\U0001F5FA.txt", true, u"map\U0001F5FA.txt", false, "a surrogate pair is one character"},
    nameCase{std::u16string(u"a") + char16_t(0xD800) + u"b", false, u"", false,
             "unpaired surrogate: would be stored as U+FFFD, the name of another entry"},
    nameCase{std::u16string(u"a") + char16_t(0xDC00), false, u"", false, "unpaired low surrogate"},
    nameCase{u"icon/" + std::u16string(85, u'\u5730'), true, u"icon/" + std::u16string(85, u'\u5730'), false,
             "a part of 255 UTF-8 bytes fits a file name"},
    nameCase{u"icon/" + std::u16string(256, u'a'), false, u"", false,
             "a part over 255 bytes can be no file name: the archive is bad, not the disk"},
    nameCase{u"icon/" + std::u16string(86, u'\u5730'), false, u"", false, "over 255 UTF-8 bytes in 86 characters"}));

TEST(ZipEntryName, StoredBytesMustBeUtf8WithoutNul) {
    ArchiveEntryName_S out;
    std::u16string why;
    EXPECT_TRUE(CheckZipEntryName("icon/caf\xC3\xA9.png", out, why));
    EXPECT_EQ(u"icon/caf\u00e9.png", out.path);
    // The view's length keeps the bytes after the NUL, so the check sees the ../x that a C string
    // would hide.
    EXPECT_FALSE(CheckZipEntryName(std::string_view("ok\0/../x", 8), out, why)) << "NUL hides the rest of the name";
    EXPECT_FALSE(CheckZipEntryName("caf\xE9.png", out, why)) << "Latin-1 bytes are not UTF-8";
}

TEST(ZipEntryName, PrintableNameShowsControlsAndStaysShort) {
    EXPECT_EQ(u"a\\x01b", PrintableEntryName(u"a\x01" u"b"));
    // A 5000-character name is cut to a fixed short length for messages.
    EXPECT_EQ(203u, PrintableEntryName(std::u16string(5000, u'a')).size());
}

}  // namespace
