/*
 * Tests ZipWriter_C's failure rules with injected file faults. While a vuScopedFileFault_C lives,
 * it fails every operation of one kind. The test then checks that the old archive is untouched,
 * that no temporary file remains and that the error text names the archive. It also checks that
 * dropping an unclosed writer leaves nothing, and that a bad entry name or source ends the
 * archive.
 */
#include "base/archive/ZipWriter.h"

#include <gtest/gtest.h>

#include "tests/support/archiveTestUtil.h"
#include "tests/support/testFolder.h"
#include "base/vusys/vuFileFault.h"

namespace {

using namespace archiveTest;

// The names are sorted because directory_iterator gives no fixed order.
std::vector<std::string> topLevel(const testFolder_C& s) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(s.Native())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Invariants 1 and 2: a failure at any write leaves the old archive as it was, no temporary
// file, and a message with the archive's path.
TEST(ZipWriter, FailedWriteKeepsTheOldArchiveAndLeavesNoTemporary) {
    struct faultCase {
        vuFileOp_E op;
        const char* why;
    };
    for (const faultCase& c : {faultCase{vuFileOp_E::Open, "temporary file cannot be created"},
                               faultCase{vuFileOp_E::Write, "disk full while writing"},
                               faultCase{vuFileOp_E::Rename, "final rename fails"}}) {
        SCOPED_TRACE(c.why);
        testFolder_C s;
        writeFile(s.Native("big.bin"), std::string(300000, 'x'));
        writeFile(s.Native("Tour.bwm"), "old archive");
        bool ok;
        ZipWriter_C zip;
        {
            // The fault lives only in this block, so the reads and listings below run without it.
            vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view) { return op == c.op; });
            // The && chain stops at the first failing step, so ok is true only if all four calls
            // succeed.
            ok = zip.Create(s.File("Tour.bwm")) && zip.AddFolder(u"icon", s.File()) && zip.AddFile(u"icon/big.bin", s.File("big.bin")) &&
                 zip.Close();
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(std::u16string::npos, zip.ErrorText().find(s.File("Tour.bwm"))) << vuUtf16ToUtf8(zip.ErrorText());
        EXPECT_EQ("old archive", readFile(s.Native("Tour.bwm")));
        // Only the old archive and the source remain, so no temporary file survived.
        EXPECT_EQ((std::vector<std::string>{"Tour.bwm", "big.bin"}), topLevel(s));
    }
}

TEST(ZipWriter, AbandonedArchiveLeavesNothing) {
    testFolder_C s;
    writeFile(s.Native("a.txt"), "a");
    {
        ZipWriter_C zip;
        ASSERT_TRUE(zip.Create(s.File("Tour.bwm")));
        ASSERT_TRUE(zip.AddFile(u"a.txt", s.File("a.txt")));
    }  // destroyed without Close
    // Destroying the unclosed writer removed its partial output, so only the source is left.
    EXPECT_EQ((std::vector<std::string>{"a.txt"}), topLevel(s));
}

TEST(ZipWriter, RefusesWhatImportersWouldRefuse) {
    testFolder_C s;
    writeFile(s.Native("a.txt"), "a");
    // Makes a link to a.txt, for the rule that sources are never read through a link.
    fs::create_symlink(s.Native("a.txt"), s.Native("link"));
    struct refusal {
        std::u16string name;
        std::string source;
        const char* why;
    };
    for (const refusal& r : {refusal{u"../a.txt", "a.txt", "name climbs out"},
                             refusal{u"a\x01.txt", "a.txt", "control character"},
                             refusal{u"link", "link", "sources are never read through a link"},
                             refusal{u"missing", "missing", "missing source"}}) {
        SCOPED_TRACE(r.why);
        ZipWriter_C zip;
        ASSERT_TRUE(zip.Create(s.File("x.bwm")));
        EXPECT_FALSE(zip.AddFile(r.name, s.File(r.source)));
        EXPECT_FALSE(zip.ErrorText().empty());
        EXPECT_FALSE(zip.IsOpen()) << "the first failure ends the archive";
        // The refused archive leaves no x.bwm behind.
        EXPECT_FALSE(fs::exists(s.Native("x.bwm")));
    }
}

}  // namespace
