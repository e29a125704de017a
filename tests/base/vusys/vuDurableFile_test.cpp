/*
 * Tests vuWriteFileDurably and vuDurableFile_C. These write new bytes into a hidden sibling file,
 * rename it over the target, and then sync the file and its folder. vuScopedFileFault_C installs a
 * predicate that is asked on each file operation whether it should fail. This shows that a refused
 * step leaves the old file unchanged, leaves no sibling behind and puts the file's name in the
 * error text. The scoped fault is closed before the folder is inspected.
 */
#include "base/vusys/vuDurableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

namespace {

// Lists every entry in the folder, so a sibling left behind shows up as an extra name.
std::set<std::string> namesIn(const testFolder_C& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Dir())) names.insert(e.path().filename().string());
    return names;
}

TEST(DurableFile, ReplacesTheFileWholeAndLeavesNoSibling) {
    testFolder_C folder;
    folder.WriteBytes("settings.ini", "old");
    std::u16string error;
    ASSERT_TRUE(vuWriteFileDurably(folder.File("settings.ini"), std::string_view("new text"), error));
    EXPECT_EQ("new text", folder.ReadBytes("settings.ini"));
    // An empty view still creates the file with no bytes.
    EXPECT_TRUE(vuWriteFileDurably(folder.File("empty"), std::string_view(), error));
    EXPECT_EQ((std::set<std::string>{"settings.ini", "empty"}), namesIn(folder));
}

TEST(DurableFile, SiblingIsHiddenAndUnique) {
    const std::u16string a = vuHiddenSiblingName(u"/w/image/x.jpg");
    const std::u16string b = vuHiddenSiblingName(u"/w/image/x.jpg");
    // Two calls for the same path must return different names.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with(u"/w/image/.ravlet-tmp-")) << vuUtf16ToUtf8(a);
    // For a bare file name, the sibling name has no folder part either.
    EXPECT_TRUE(vuHiddenSiblingName(u"x.jpg").starts_with(u".ravlet-tmp-"));
}

// Each refused step (rule 4) keeps the old file whole, removes the sibling and names the file.
TEST(DurableFile, RefusedStepKeepsTheOldFile) {
    struct faultCase {
        vuFileOp_E op;
        int nth;  // which call of op fails (Sync is asked for the file, then for the folder)
        const char* why;
    };
    const faultCase cases[] = {
        {vuFileOp_E::Open, 1, "the sibling cannot be created"},
        {vuFileOp_E::Write, 1, "the bytes cannot be written"},
        {vuFileOp_E::Sync, 1, "the file cannot be flushed"},
        {vuFileOp_E::Rename, 1, "the rename is refused"},
    };
    for (const faultCase& c : cases) {
        SCOPED_TRACE(c.why);
        testFolder_C folder;
        folder.WriteBytes("x.jpg", "old");
        std::u16string error;
        int calls = 0;
        {
            // Only calls of c.op are counted, and only the nth of them fails. All other operations
            // succeed.
            vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view) { return op == c.op && ++calls == c.nth; });
            EXPECT_FALSE(vuWriteFileDurably(folder.File("x.jpg"), std::string_view("new"), error));
        }
        // The error must name the file that was being written.
        EXPECT_NE(std::u16string::npos, error.find(u"x.jpg")) << vuUtf16ToUtf8(error);
        EXPECT_EQ("old", folder.ReadBytes("x.jpg"));
        EXPECT_EQ((std::set<std::string>{"x.jpg"}), namesIn(folder));
    }
}

TEST(DurableFile, FolderFlushFailureIsReportedWithTheNewFileWhole) {
    testFolder_C folder;
    std::u16string error;
    int writes = 0;
    {
        // The second Sync is the folder's. By then the rename is done, so the call fails while
        // x.jpg already holds the new bytes.
        vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Sync && ++writes == 2; });
        EXPECT_FALSE(vuWriteFileDurably(folder.File("x.jpg"), std::string_view("new"), error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ("new", folder.ReadBytes("x.jpg"));
}

TEST(DurableFile, AbandonedWriterLeavesNothingAndErrorsAreClearedPerCall) {
    testFolder_C folder;
    {
        // The writer is destroyed without Commit, which must remove its temporary file.
        vuDurableFile_C file;
        ASSERT_TRUE(file.Open(folder.File("x.jpg")));
        ASSERT_TRUE(file.Write("abc", 3));
        EXPECT_TRUE(std::filesystem::exists(vuNativePath(file.TempPath())));
    }
    EXPECT_TRUE(namesIn(folder).empty());

    vuDurableFile_C file;
    // Open fails because the folder does not exist, and the error names the requested path.
    EXPECT_FALSE(file.Open(folder.File("missing/x.jpg")));
    EXPECT_NE(std::u16string::npos, file.ErrorText().find(u"missing/x.jpg"));
    // Write after a failed Open also fails and sets an error.
    EXPECT_FALSE(file.Write("a", 1));
    EXPECT_FALSE(file.ErrorText().empty());
    // A successful Open clears the error left by the earlier calls.
    ASSERT_TRUE(file.Open(folder.File("x.jpg")));
    EXPECT_TRUE(file.ErrorText().empty());
    // Committing without any Write produces an empty target file.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ("", folder.ReadBytes("x.jpg"));
}

}  // namespace
