/*
 * Tests how vuPath_C and the free path functions classify paths, and the trailing-slash helpers. A
 * temporary folder gets a file with a non-ASCII name, a folder, a read-only folder and a symbolic
 * link to the folder. Each table row then states what IsFile, IsFolder, FolderPartLength and the
 * two exists functions must report.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/vusys/vuFile.h"
#include "base/vusys/vuPath.h"
#include "tests/support/testFolder.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

// A fresh temporary folder, named the way the path functions take it.
class tempFolder {
public:
    // Joins with one slash and no checks, so a name that starts with a slash produces a double
    // slash.
    std::u16string operator/(std::u16string_view name) const { return path_ + u"/" + std::u16string(name); }
    const std::u16string& path() const { return path_; }

private:
    testFolder_C folder_{"vupath"};
    // path_ is declared after folder_, so folder_ is already built when path_ reads
    // folder_.Native().
    std::u16string path_ = vuUtf8ToUtf16(folder_.Native());
};

}  // namespace

TEST(vuPath, FilesFoldersAndTheFolderPart) {
    tempFolder tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::u16string file = tmp / u"caf\u00E9 notes.txt";
    FILE* f = vuFileOpen(file.c_str(), u"wb");
    ASSERT_NE(nullptr, f);
    vuFileClose(f);
    const std::u16string folder = tmp / u"Maps";
    ASSERT_TRUE(vuCreateFolder(folder.c_str()));
    EXPECT_FALSE(vuCreateFolder(folder.c_str())) << "already there";
    const std::u16string readOnly = tmp / u"ro";
    ASSERT_TRUE(vuCreateFolder(readOnly.c_str()));
    ::chmod(vuNativePath(readOnly).c_str(), 0555);
    const std::u16string link = tmp / u"link";
    ASSERT_EQ(0, ::symlink(vuNativePath(folder).c_str(), vuNativePath(link).c_str()));

    struct pathCase { std::u16string path; bool file, folder; int folderPart; const char* why; };
    const pathCase cases[] = {
        {file, true, false, static_cast<int>(tmp.path().size() + 1), "a file"},
        {folder, false, true, -1, "a folder"},
        {folder + u"/", false, true, -1, "a folder with its trailing slash"},
        {readOnly, false, true, -1, "permission bits do not make a folder a file"},
        {link, true, false, static_cast<int>(tmp.path().size() + 1), "a link is not followed"},
        {tmp / u"missing", false, false, -1, "nothing there"},
        {u"", false, false, -1, "empty path"},
        {u"/", false, true, -1, "the root"},
    };
    for (const pathCase& c : cases) {
        const vuPath_C p(c.path);
        EXPECT_EQ(c.file, p.IsFile()) << c.why;
        EXPECT_EQ(c.folder, p.IsFolder()) << c.why;
        EXPECT_EQ(c.folderPart, p.FolderPartLength()) << c.why;
        EXPECT_EQ(c.file, vuFileExists(c.path)) << c.why;
        EXPECT_EQ(c.folder, vuFolderExists(c.path)) << c.why;
    }
}

TEST(vuPath, TrailingSlashAndAppendDir) {
    struct slashCase { std::u16string path; int remove; std::u16string expected; };
    const slashCase cases[] = {
        {u"/a/b", 0, u"/a/b/"}, {u"/a/b/", 0, u"/a/b/"}, {u"/a/b/", 1, u"/a/b"},
        {u"/a/b//", 1, u"/a/b/"}, {u"/a/b", 1, u"/a/b"}, {u"", 0, u""}, {u"", 1, u""},
        {u"a\\", 0, u"a\\/"},  // a backslash is an ordinary character
    };
    for (const slashCase& c : cases) {
        vuWString_C s(c.path);
        // 0 adds a slash when none ends the path, and 1 removes one trailing slash. Each call
        // changes at most one slash, so "/a/b//" keeps one.
        vuPathSetTrailingSlash(c.remove, s);
        EXPECT_EQ(c.expected, s.Str()) << vuUtf16ToUtf8(c.path) << " remove " << c.remove;
    }
    vuWString_C path(u"/w/");
    // The name and a slash are appended to path in place, and the new text is also returned.
    EXPECT_EQ(std::u16string(u"/w/Harbour/"), vuPathAppendDir(u"Harbour", path));
    EXPECT_EQ(u"/w/Harbour/", path.Str());
}
