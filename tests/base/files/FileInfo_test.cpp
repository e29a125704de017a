/*
 * Tests CFileInfoArray: where AddFileInfo inserts under each sort mode, and how FileMaskMatches
 * reads wildcards and letter case. It also tests how AddDir walks a tree under a mask without
 * following links while honouring an abort flag and a folder counter, how CFileInfo::Create
 * describes a link or a missing path, and that GetAt ends the program on a bad index.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/vusys/vuText.h"
#include "base/files/FileInfo.h"
#include "tests/support/testFolder.h"

namespace fs = std::filesystem;

namespace {

CFileInfo item(const char16_t* name, uint64_t size) {
    CFileInfo info;
    info.Create(FileFindRecord_S{name, CFileInfo::attrNormal, size}, u"/f/", 0);
    return info;
}

// Joins the names, each followed by a space, so a whole order compares as one string.
std::u16string order(const CFileInfoArray& a) {
    std::u16string out;
    for (int i = 0; i < a.GetSize(); ++i) out += a[i].GetFileNameOf().Str() + u" ";
    return out;
}

}  // namespace

TEST(CFileInfoArray, SortedInsertion) {
    struct row { int sort; const char16_t* want; const char* why; };
    // Trace for pathAscending: b(1), a(3), B(2) and b(4) arrive in that order. 'B' is 0x42, below
    // 'a' and 'b', and the second b lands after the first. For sizeAscending the result simply
    // follows sizes 1, 2, 3, 4.
    const row rows[] = {
        {CFileInfoArray::pathAscending, u"B a b b ", "code units: upper case first; equal paths keep arrival order"},
        {CFileInfoArray::pathDescending, u"b b a B ", "descending"},
        {CFileInfoArray::sizeAscending, u"b B a b ", "by size, a new equal size goes first"},
        {CFileInfoArray::sizeDescending, u"b a B b ", "by size, largest first"},
        {0, u"b a B b ", "no order: arrival order"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        CFileInfoArray a;
        a.AddFileInfo(item(u"b", 1), r.sort);
        a.AddFileInfo(item(u"a", 3), r.sort);
        a.AddFileInfo(item(u"B", 2), r.sort);
        a.AddFileInfo(item(u"b", 4), r.sort);
        EXPECT_EQ(r.want, order(a));
    }
    CFileInfoArray a;
    a.AddFileInfo(item(u"b", 1), CFileInfoArray::sizeAscending);
    a.AddFileInfo(item(u"c", 1), CFileInfoArray::sizeAscending);
    EXPECT_EQ(u"c b ", order(a)) << "before the first element whose size is not smaller";
}

TEST(CFileInfoArray, MaskMatching) {
    struct row { const char16_t* mask; const char16_t* name; bool match; };
    const row rows[] = {
        {u"*", u"anything.x", true},     {u"*", u".hidden", true},
        {u"*.bwm", u"map.bwm", true},    {u"*.bwm", u"MAP.BWM", true},
        {u"*.bwm", u"map.bwm.txt", false}, {u"*.bwm", u"bwm", false},
        {u"a?c", u"abc", true},          {u"a?c", u"ac", false},
        {u"a*b*c", u"aXbYbZc", true},    {u"\u00E9*", u"\u00C9t\u00E9", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(r.match, FileMaskMatches(r.mask, r.name)) << vuUtf16ToUtf8(r.mask) << " " << vuUtf16ToUtf8(r.name);
}

TEST(CFileInfoArray, AddDirRecursesWithMaskAbortAndCounter) {
    testFolder_C folder("fileinfo");
    const fs::path& root = folder.Dir();
    fs::create_directories(root / "card" / "sub" / "deeper");
    for (const char* f : {"card/a.bwm", "card/b.txt", "card/sub/C.BWM", "card/sub/deeper/d.bwm"})
        std::ofstream(root / f) << "12345";
    // sub/loop points back at card, so following links would revisit card without end.
    fs::create_directory_symlink(root / "card", root / "card" / "sub" / "loop");
    const std::u16string card = vuUtf8ToUtf16((root / "card").string() + "/");

    CFileInfoArray a;
    std::atomic<long> folders{0};
    // Passes the mask, a recursive walk, path order, no folders in the list, no abort flag and a
    // counter. b.txt fails the mask while C.BWM passes it, which gives 3.
    EXPECT_EQ(3, a.AddDir(card, u"*.bwm", true, CFileInfoArray::pathAscending, false, nullptr, &folders));
    ASSERT_EQ(3, a.GetSize()) << "the link back to card is not walked";
    EXPECT_EQ(card + u"a.bwm", a[0].GetFilePath().Str());
    EXPECT_EQ(card + u"sub/C.BWM", a[1].GetFilePath().Str());
    EXPECT_EQ(card + u"sub/deeper/d.bwm", a[2].GetFilePath().Str());
    EXPECT_EQ(5u, a[0].GetLength());
    EXPECT_EQ(0, folders.load()) << "folders are counted only when they are included";

    CFileInfoArray b;
    b.AddDir(card, u"*", true, CFileInfoArray::pathAscending, true, nullptr, &folders);
    // With folders listed, sub and sub/deeper are counted. loop is listed as an item but is not
    // counted as a folder.
    EXPECT_EQ(2, folders.load());
    EXPECT_EQ(7, b.GetSize()) << "a.bwm b.txt sub sub/C.BWM sub/deeper sub/deeper/d.bwm sub/loop";

    // The abort flag is set before the walk starts, so nothing is added.
    std::atomic<int> abort{1};
    CFileInfoArray c;
    EXPECT_EQ(0, c.AddDir(card, u"*", true, 0, true, &abort));

    CFileInfo info;
    EXPECT_TRUE(info.Create(card + u"sub/loop", 7));
    EXPECT_FALSE(info.IsDirectory()) << "a link is never a folder";
    EXPECT_EQ(CFileInfo::attrLink, info.GetAttributes());
    EXPECT_EQ(7, info.GetUserValue());
    CFileInfo none;
    EXPECT_FALSE(none.Create(card + u"missing", 1));
    EXPECT_EQ(u"", none.GetFilePath().Str());
    EXPECT_EQ(CFileInfo::attrNotSet, none.GetAttributes());
}

TEST(CFileInfoArray, AnIndexOutsideTheArrayEndsTheProgram) {
    CFileInfoArray a;
    a.AddFileInfo(item(u"a", 1), CFileInfoArray::pathAscending);
    EXPECT_EQ(u"a", a.GetAt(0).GetFileNameOf().Str());
    for (const int i : {-1, 1}) {
        SCOPED_TRACE(i);
        // EXPECT_EXIT runs the call in a child process, and the empty pattern accepts any stderr.
        EXPECT_EXIT(a.GetAt(i), ::testing::ExitedWithCode(1), "");  // the message goes to stdout
    }
}
