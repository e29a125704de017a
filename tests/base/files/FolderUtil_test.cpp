/*
 * Tests the folder helpers on real files in a temporary tree. They cover path joining and
 * splitting, sorted listings, lookups, copying, deleting and moving files and folders, and
 * WriteFileAtomically. Failures are forced through vuScopedFileFault_C, which fails chosen
 * operations while it lives. Each failing call must return false and leave a text in error, which
 * the fixture's failed() checks and then empties. Links are items that are never followed, and no
 * temporary file may outlive a failed copy or write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/vusys/vuDurableFile.h"
#include "tests/support/prjTestTree.h"

namespace fs = std::filesystem;

namespace {

// Converts UTF-8 test text for calls that take UTF-16.
std::u16string u16(const std::string& s) { return vuUtf8ToUtf16(s); }

// A fresh folder tree per test (prjtest::tempTree: write, read, list, exists), removed afterwards.
class FolderUtilTest : public ::testing::Test, protected prjtest::tempTree {
protected:
    // Clears any fault hook, so a hook left set by one test cannot fail the next test's calls.
    void TearDown() override { vuSetFileFault({}); }

    // Passes when the call failed and said why; the text is emptied for the next call, so an
    // older failure's text never counts.
    ::testing::AssertionResult failed(bool ok) {
        const std::u16string text = std::exchange(error, std::u16string());
        if (ok) return ::testing::AssertionFailure() << "the call succeeded";
        if (text.empty()) return ::testing::AssertionFailure() << "the call failed without a text";
        return ::testing::AssertionSuccess() << vuUtf16ToUtf8(text);
    }

    std::u16string error;  // the error text every call here gets
};

// Writes each entry as name|ext, comma separated, so a whole listing compares as one string.
std::u16string names(const FileNameList& list) {
    std::u16string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i) out += u",";
        out += list.GetName(i).Str();
        out += u"|";
        out += list.GetExt(i).Str();
    }
    return out;
}

}  // namespace

TEST(FolderPaths, JoinPath) {
    struct row { const char16_t* folder; const char16_t* name; bool keep; const char16_t* want; };
    // keep asks for a final slash. An empty folder gives the name alone, with no leading slash.
    const row rows[] = {
        {u"/w/", u"p", true, u"/w/p/"},
        {u"/w", u"p", false, u"/w/p"},
        {u"", u"p", false, u"p"},
        {u"", u"p", true, u"p/"},
        {u"/w//", u"p", false, u"/w//p"},  // one final "/" is enough; nothing is collapsed
    };
    for (const row& r : rows) {
        SCOPED_TRACE(vuUtf16ToUtf8(r.folder) + " + " + vuUtf16ToUtf8(r.name));
        EXPECT_EQ(r.want, JoinPath(r.folder, r.name, r.keep));
    }
    // JoinPathStatic returns a const char16_t*, and here its result ends with a slash.
    const char16_t* a = JoinPathStatic(u"/w", u"icon");
    EXPECT_EQ(std::u16string(u"/w/icon/"), a);
}

TEST(FolderPaths, SetFinalSlash) {
    EXPECT_EQ(u"/a/", SetFinalSlash(u"/a", true));
    EXPECT_EQ(u"/a/", SetFinalSlash(u"/a/", true)) << "never a second slash";
    EXPECT_EQ(u"/a", SetFinalSlash(u"/a/", false));
    EXPECT_EQ(u"/a", SetFinalSlash(u"/a", false));
    EXPECT_EQ(u"", SetFinalSlash(u"", true)) << "empty stays empty";
}

TEST(FolderPaths, SplitAndReplaceTitle) {
    struct row { const char16_t* path; const char16_t* dir; const char16_t* title; const char16_t* ext; const char* why; };
    // Worked example: /i/..x.png splits at the last slash into /i/ and ..x.png, then at the last
    // dot into ..x and .png.
    const row rows[] = {
        {u"/i/a.b.c", u"/i/", u"a.b", u".c", "the last dot starts the extension"},
        {u"/i/.hidden", u"/i/", u".hidden", u"", "a leading dot is part of the name"},
        {u"a.", u"", u"a", u".", "a trailing dot is an empty extension"},
        {u"noext", u"", u"noext", u"", "no dot"},
        {u"/d.x/noext", u"/d.x/", u"noext", u"", "a dot in the folder is not an extension"},
        {u"/i/..x.png", u"/i/", u"..x", u".png", "leading dots, then a real extension"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        const FilePathParts_S parts = SplitFilePath(r.path);
        EXPECT_EQ(std::u16string_view(r.dir), parts.dir);
        EXPECT_EQ(std::u16string_view(r.title), parts.title);
        EXPECT_EQ(std::u16string_view(r.ext), parts.ext);
    }
    // ReplaceFileTitle keeps the folder and the last extension, so a.b.c becomes new.c.
    EXPECT_EQ(u"/i/new.png", ReplaceFileTitle(u"/i/old.png", u"new"));
    EXPECT_EQ(u"/i/new", ReplaceFileTitle(u"/i/old", u"new"));
    EXPECT_EQ(u"/i/new.c", ReplaceFileTitle(u"/i/a.b.c", u"new"));
}

TEST_F(FolderUtilTest, ListingsAreSortedByCodeUnitsAndFindFileTakesTheLastMatch) {
    // The names show code-unit order: '.' sorts before 'A', 'A' before 'a', and 'a' before 'b' and
    // 'l'.
    for (const char* f : {"b.jpg", "A.png", "a.jpg", "a.png", ".hidden"}) write(f, "x");
    fs::create_directories(p("a"));
    fs::create_directories(p("Sub.d"));
    fs::create_directory_symlink(p("Sub.d"), p("linkdir"));

    FileNameList list;
    // With false, the extension is split off the name, so a.jpg and a.png both list under the
    // title a.
    EXPECT_EQ(6, ListFiles(w(""), list, false)) << "the link to a folder counts as an item, not a folder";
    EXPECT_EQ(u".hidden|,A|.png,a|.jpg,a|.png,b|.jpg,linkdir|", names(list));
    ListFiles(u16(root()), list, true);
    EXPECT_EQ(u".hidden|,A.png|.png,a.jpg|.jpg,a.png|.png,b.jpg|.jpg,linkdir|", names(list));
    // Without a third argument, ListSubFolders keeps the extension in the name. linkdir is not a
    // folder and is left out.
    EXPECT_EQ(2, ListSubFolders(w(""), list));
    EXPECT_EQ(u"Sub.d|.d,a|", names(list));
    ListSubFolders(w(""), list, false);
    EXPECT_EQ(u"Sub|.d,a|", names(list));

    EXPECT_EQ(w("a.png"), FindFile(w(""), u"a", false)) << "folder a, a.jpg and a.png match: the last wins";
    EXPECT_EQ(w("a"), FindFile(w(""), u"a", true)) << "by full name only the folder matches";
    EXPECT_EQ(w("Sub.d"), FindFile(w(""), u"Sub", false)) << "folders are found by title too";
    EXPECT_EQ(u"", FindFile(w(""), u"A.jpg", true)) << "names compare exactly";
    EXPECT_TRUE(FileTitleExists(w(""), u"b"));
    EXPECT_FALSE(FileTitleExists(w(""), u"B"));
    EXPECT_TRUE(SubFolderExists(w(""), u"Sub.d"));
    EXPECT_FALSE(SubFolderExists(w(""), u"linkdir"));

    // The stale entry checks that listing clears the list first.
    list.Add(u"stale", u"");
    EXPECT_EQ(0, ListFiles(w("missing/"), list, true));
    EXPECT_EQ(0, list.GetCount()) << "a missing folder empties the list";
}

TEST_F(FolderUtilTest, CopyFilesDestinations) {
    write("src/pic.jpg", "new");
    write("dst/pic.jpg", "old");
    fs::create_directories(p("folder"));
    struct row { std::string to; std::string lands; const char* why; };
    const row rows[] = {
        {"dst/", "dst/pic.jpg", "a final slash means into the folder; the old file is replaced"},
        {"folder", "folder/pic.jpg", "an existing folder means into it"},
        {"deep/er/copy.jpg", "deep/er/copy.jpg", "missing folders are made; the last name is the new name"},
        {"made/", "made/pic.jpg", "a missing folder with a final slash is made"},
    };
    // The same source feeds every row, and the first row lands on an existing file.
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        ASSERT_TRUE(CopyFiles(w("src/pic.jpg"), w(r.to), error)) << vuUtf16ToUtf8(error);
        EXPECT_EQ("new", read(r.lands));
    }
    EXPECT_EQ("new", read("src/pic.jpg"));
    for (const auto& e : fs::directory_iterator(p("dst")))
        EXPECT_EQ("pic.jpg", e.path().filename().string()) << "no temporary file is left behind";

    EXPECT_TRUE(failed(CopyFiles(w("src"), w("copyOfFolder"), error))) << "a folder is never copied by CopyFiles";
    EXPECT_FALSE(exists("copyOfFolder"));
    EXPECT_TRUE(failed(CopyFiles(w("src/none.jpg"), w("dst/"), error)));
}

TEST_F(FolderUtilTest, WildcardsAndOddNamesAreLiteral) {
    // Each file holds its own name as text, so reading a copy shows which file was taken.
    for (const char* f : {"*", "?", "a b", "\xC3\xA9", "ab", "x"}) write(std::string("src/") + f, f);
    for (const char* f : {"*", "?", "a b", "\xC3\xA9"}) {
        SCOPED_TRACE(f);
        // 2 is the answer for an existing file (see the next test), so * and ? are looked up as
        // names, not as patterns.
        EXPECT_EQ(2, GetFolderContent(w(std::string("src/") + f)));
        ASSERT_TRUE(CopyFiles(w(std::string("src/") + f), w("dst/"), error));
        EXPECT_EQ(f, read(std::string("dst/") + f));
    }
    ASSERT_TRUE(DeleteFiles(w("src/*"), error));
    ASSERT_TRUE(DeleteFiles(w("src/?"), error));
    EXPECT_FALSE(exists("src/*"));
    for (const char* f : {"a b", "\xC3\xA9", "ab", "x"}) EXPECT_TRUE(exists(std::string("src/") + f)) << f;
    // dst holds the four copies and nothing else.
    EXPECT_EQ(4, static_cast<int>(std::distance(fs::directory_iterator(p("dst")), fs::directory_iterator())));
    EXPECT_EQ(0, GetFolderContent(w("src/*")));
}

TEST_F(FolderUtilTest, GetFolderContentAndDeleteFiles) {
    write("f", "x");
    fs::create_directories(p("d"));
    // GetFolderContent answers 0 for nothing there or an empty path, 1 for a folder with or
    // without its final slash, and 2 for a file.
    EXPECT_EQ(0, GetFolderContent(w("none")));
    EXPECT_EQ(1, GetFolderContent(w("d")));
    EXPECT_EQ(1, GetFolderContent(w("d/")));
    EXPECT_EQ(2, GetFolderContent(w("f")));
    EXPECT_EQ(0, GetFolderContent(u""));
    EXPECT_TRUE(failed(DeleteFiles(w("d"), error))) << "folders are refused";
    EXPECT_TRUE(exists("d"));
    EXPECT_TRUE(failed(DeleteFiles(w("none"), error)));
    write("d/inner", "i");
    // DeleteFolder refuses the root and any path whose last part is . or ..
    EXPECT_TRUE(failed(DeleteFolder(u"/", error))) << "never the root";
    EXPECT_TRUE(failed(DeleteFolder(w("d/."), error)));
    EXPECT_TRUE(failed(DeleteFolder(w("d/inner/.."), error)));
    EXPECT_EQ("i", read("d/inner")) << "nothing inside was touched";
    EXPECT_TRUE(DeleteFiles(w("f"), error));
    EXPECT_FALSE(exists("f"));
}

TEST_F(FolderUtilTest, CopyFolderCopiesEverythingAndMerges) {
    write("t/bwuser.bwx", "h");
    write("t/image/m.jpg", "m");
    fs::create_directories(p("t/empty"));
    // Neither ws nor ws/p1 exists, so both are made, and t's contents land in p1, the empty folder
    // included.
    ASSERT_TRUE(CopyFolder(w("t"), w("ws/p1"), error)) << vuUtf16ToUtf8(error);
    EXPECT_EQ("h", read("ws/p1/bwuser.bwx"));
    EXPECT_EQ("m", read("ws/p1/image/m.jpg"));
    EXPECT_TRUE(fs::is_directory(p("ws/p1/empty")));

    write("ws/p1/image/m.jpg", "changed");
    write("ws/p1/own.txt", "kept");
    ASSERT_TRUE(CopyFolder(w("t"), w("ws/"), error)) << "into ws under the name t";
    EXPECT_EQ("m", read("ws/t/image/m.jpg"));
    // A source with a final slash and a destination ending in .. are accepted as well.
    ASSERT_TRUE(CopyFolder(w("t/"), w("ws/p1/.."), error));
    // p1 exists, so image goes into p1/image and merges: the m.jpg changed above is replaced by
    // the source's m.
    ASSERT_TRUE(CopyFolder(w("t/image"), w("ws/p1"), error));
    EXPECT_EQ("m", read("ws/p1/image/m.jpg")) << "merging replaces files";
    EXPECT_EQ("kept", read("ws/p1/own.txt")) << "merging keeps what only the destination has";

    EXPECT_TRUE(CopyFolder(w("t/bwuser.bwx"), w("single/x.bwx"), error)) << "a single file is copied too";
    EXPECT_EQ("h", read("single/x.bwx"));

    EXPECT_TRUE(failed(CopyFolder(w("t"), w("t/sub"), error))) << "never into itself";
    EXPECT_TRUE(failed(CopyFolder(w("t"), w("t"), error))) << "t is a folder, so this means t/t";
    EXPECT_FALSE(exists("t/sub"));
    EXPECT_FALSE(exists("t/t"));
    EXPECT_TRUE(failed(CopyFolder(w("none"), w("x"), error)));
}

TEST_F(FolderUtilTest, LinksAreNeverFollowed) {
    write("outside/keep.txt", "k");
    write("p/file.txt", "f");
    // Makes one link to a folder outside p and one to a file outside it, to see what copying and
    // deleting do with each.
    fs::create_directory_symlink(p("outside"), p("p/dirlink"));
    fs::create_symlink(p("outside/keep.txt"), p("p/filelink"));

    ASSERT_TRUE(CopyFolder(w("p"), w("copy"), error));
    EXPECT_TRUE(fs::is_symlink(p("copy/dirlink"))) << "a link is copied as a link";
    // The copy keeps the link's own target text instead of copying what it points at.
    EXPECT_EQ(fs::read_symlink(p("p/dirlink")), fs::read_symlink(p("copy/dirlink")));
    EXPECT_TRUE(fs::is_symlink(p("copy/filelink")));

    ASSERT_TRUE(DeleteFiles(w("p/filelink"), error));
    ASSERT_TRUE(DeleteFolder(w("p/dirlink"), error)) << "deleting a link to a folder removes the link";
    ASSERT_TRUE(DeleteFolder(w("copy"), error));
    EXPECT_FALSE(exists("copy"));
    EXPECT_FALSE(exists("p/dirlink"));
    EXPECT_EQ("k", read("outside/keep.txt")) << "the target of a deleted link survives";
}

TEST_F(FolderUtilTest, MoveFolder) {
    write("ws/old/bwuser.bwx", "h");
    write("ws/taken/x", "x");
    EXPECT_TRUE(failed(MoveFolder(w("ws/old"), w("ws/taken/x"), error))) << "never replaces a file";
    fs::create_directories(p("ws/taken/old"));
    EXPECT_TRUE(failed(MoveFolder(w("ws/old"), w("ws/taken"), error))) << "into taken: taken/old exists";
    // Both refusals left the source and the destination as they were.
    EXPECT_EQ("h", read("ws/old/bwuser.bwx"));
    EXPECT_EQ("x", read("ws/taken/x"));

    // ws/new is free, so the folder is moved to that name.
    ASSERT_TRUE(MoveFolder(w("ws/old"), w("ws/new"), error));
    EXPECT_FALSE(exists("ws/old"));
    EXPECT_EQ("h", read("ws/new/bwuser.bwx"));

    write("icon/a.png", "png");
    ASSERT_TRUE(MoveFolder(w("icon/a.png"), w("icon/b.png"), error)) << "a single file moves too";
    EXPECT_EQ("png", read("icon/b.png"));
    // A final slash means into the folder other, which is made because it did not exist.
    ASSERT_TRUE(MoveFolder(w("icon/b.png"), w("other/"), error));
    EXPECT_EQ("png", read("other/b.png"));
    // A folder cannot move into itself, and a missing source fails.
    EXPECT_TRUE(failed(MoveFolder(w("ws/new"), w("ws/new/inner"), error)));
    EXPECT_TRUE(failed(MoveFolder(w("none"), w("x"), error)));
}

TEST_F(FolderUtilTest, MoveAcrossFileSystems) {
    std::string tmpl = "/dev/shm/folderutil-XXXXXX";
    // mkdtemp replaces the X's with a unique name and makes the folder.
    if (::mkdtemp(tmpl.data()) == nullptr) GTEST_SKIP() << "no /dev/shm";
    struct stat a, b;
    // An equal st_dev means a single file system. The test needs two, because rename() across file
    // systems fails with EXDEV, so a plain rename cannot do the move.
    if (::stat(tmpl.c_str(), &a) != 0 || ::stat(root().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        fs::remove_all(tmpl);
        GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    write("p/image/m.jpg", "m");
    write("p/bwuser.poi", "db");
    ASSERT_TRUE(MoveFolder(w("p"), u16(tmpl + "/p"), error)) << vuUtf16ToUtf8(error);
    EXPECT_FALSE(exists("p"));
    std::ifstream in(tmpl + "/p/image/m.jpg");
    std::string got;
    in >> got;
    EXPECT_EQ("m", got);
    // The folder in /dev/shm is removed here, because the fixture only removes its own tree.
    fs::remove_all(tmpl);
}

TEST_F(FolderUtilTest, FailuresMidWayAreReported) {
    write("t/1", "1");
    write("t/2", "2");
    write("t/3", "3");
    {
        int copies = 0;
        // copies counts Copy operations, so only the second one fails, part way through the
        // folder.
        vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Copy && ++copies == 2; });
        EXPECT_FALSE(CopyFolder(w("t"), w("c"), error));
        EXPECT_NE(std::u16string::npos, error.find(u"Cannot copy")) << vuUtf16ToUtf8(error);
    }
    // c exists after the partial copy, and none of its entries may carry a temporary name.
    for (const auto& e : fs::directory_iterator(p("c")))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find(".ravlet-tmp")) << "no temporary left";
    {
        vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view path) {
            // Only the removal of t/2 fails, so DeleteFolder reports failure and t/2 remains.
            return op == vuFileOp_E::Remove && path.ends_with(u"/2");
        });
        EXPECT_TRUE(failed(DeleteFolder(w("t"), error)));
        EXPECT_TRUE(exists("t/2"));
        EXPECT_TRUE(failed(DeleteFiles(w("t/2"), error)));
    }
    {
        // Every rename fails, so MoveFolder reports failure and t stays where it was.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Rename; });
        EXPECT_TRUE(failed(MoveFolder(w("t"), w("moved"), error)));
        EXPECT_TRUE(exists("t/2"));
        EXPECT_FALSE(exists("moved"));
    }
    {
        // With MakeFolder failing, a copy that needs new/dir fails, and so does making a missing
        // folder. An existing folder needs no MakeFolder call.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::MakeFolder; });
        EXPECT_TRUE(failed(CopyFiles(w("t/2"), w("new/dir/2"), error)));
        EXPECT_TRUE(failed(CreateFolderIfMissing(w("made"), error)));
        EXPECT_TRUE(CreateFolderIfMissing(w("t/"), error)) << "an existing folder needs nothing";
    }
    // h holds one old file, so leftovers from the failed atomic write can be seen.
    write("h/bwuser.bwx", "old");
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
        EXPECT_TRUE(failed(WriteFileAtomically(w("h/bwuser.bwx"), "new", error)));
    }
    EXPECT_EQ("old", read("h/bwuser.bwx")) << "a failed write leaves the old file whole";
    // Exactly one entry is in h, so the failed write left no temporary file.
    EXPECT_EQ(1, static_cast<int>(std::distance(fs::directory_iterator(p("h")), fs::directory_iterator())));
    EXPECT_TRUE(WriteFileAtomically(w("h/bwuser.bwx"), "new", error));
    EXPECT_EQ("new", read("h/bwuser.bwx"));
    // An empty text is written too, and the missing folders h2/deeper are made.
    EXPECT_TRUE(WriteFileAtomically(w("h2/deeper/f"), "", error));
    EXPECT_EQ("", read("h2/deeper/f"));
    // The MakeFolder fault is gone here, so made/ can now be created.
    EXPECT_TRUE(CreateFolderIfMissing(w("made/"), error));
    EXPECT_TRUE(fs::is_directory(p("made")));
}

TEST_F(FolderUtilTest, LongPathsAreRefusedNotCut) {
    write("a.txt", "a");
    const std::string longName(300, 'n');  // over the 255 bytes a Linux name may have
    EXPECT_TRUE(failed(CopyFiles(w("a.txt"), w(longName), error)));
    // Nothing was written under the first 255 bytes of the name either.
    EXPECT_FALSE(exists(longName.substr(0, 255)));
    // Builds d/dddddddddd/... until the path passes 300 bytes, with each part well under the name
    // limit.
    std::string deep = "d";
    while (deep.size() < 300) deep += "/dddddddddd";
    ASSERT_TRUE(CopyFiles(w("a.txt"), w(deep + "/a.txt"), error)) << "paths past 260 characters work";
    EXPECT_EQ("a", read(deep + "/a.txt"));
}

TEST(FolderCurrent, DeleteAndMoveMoveTheCurrentFolderOut) {
    struct row { const char16_t* current; const char16_t* target; const char16_t* after; const char* why; };
    // Trace of row one: current /a/b/e lies inside /a/b, so it climbs past /a/b, the target
    // itself, to /a, the first proper ancestor.
    const row rows[] = {
        {u"/a/b/e", u"/a/b", u"/a", "climbs until a proper ancestor"},
        {u"/a/b", u"/a", u"/a", "stops below the root: /a lies directly in /"},
        {u"/a", u"/a/b/c", u"/a", "already an ancestor: stays"},
        {u"/x/y/", u"/a/b", u"/x", "an unrelated folder climbs to the top level"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        ASSERT_TRUE(SetCurrentFolder(r.current));
        std::string native = vuUtf16ToUtf8(r.target);
        std::u16string ignored;
        DeleteFolder(r.target, ignored);  // nothing exists there: only the current folder moves
        char16_t buffer[64];
        // GetCurrentFolder returns the length, and the buffer is not read past it.
        const int len = GetCurrentFolder(64, buffer);
        EXPECT_EQ(std::u16string(r.after), std::u16string(buffer, static_cast<size_t>(len)));
    }
    EXPECT_FALSE(SetCurrentFolder(nullptr));
    char16_t small[2] = {u'?', u'?'};
    // The current folder is now /x from the last row. Its 2 units plus the zero need 3, so the
    // buffer is left alone and 2 comes back.
    EXPECT_EQ(2, GetCurrentFolder(2, small));
    EXPECT_EQ(u'?', small[0]) << "no room for the text and its zero: nothing copied";
    SetCurrentFolder(u"");
}

// The durable writer's siblings are store temporary names, so listings and copies pass over a
// crash's leftover.
TEST(FolderUtilTempNames, DurableWriterSiblingsAreStoreTempNames) {
    // vuHiddenSiblingName gives the path beside Harbour.jpg that the durable writer uses. Only its
    // last part is tested.
    const std::u16string sibling = vuHiddenSiblingName(u"/w/Tour/image/Harbour.jpg");
    EXPECT_TRUE(IsStoreTempName(sibling.substr(sibling.rfind(u'/') + 1)));
}
