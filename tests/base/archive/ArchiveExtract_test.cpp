/*
 * Tests for archive listing and extraction of ZIP and packed project archives into a new target
 * folder. Each test writes an archive into a fresh scratch folder, extracts it through extract
 * into ws/P and checks the error kind, the message and the exact file tree afterwards. Failures of
 * every kind, whether hostile names, damaged archives, disk faults or cancelling, must leave no
 * target folder. Faults are injected with a scoped file-fault hook and cancelling through the
 * progress callback.
 */
#include "base/archive/ArchiveExtract.h"

#include <gtest/gtest.h>

#include "tests/support/archiveTestUtil.h"
#include "tests/support/testFolder.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuProgress.h"

namespace {

using namespace archiveTest;

// Turns the error kind into text so EXPECT_STREQ prints a readable name and cases can hold their
// expected kind as a string.
const char* errName(ArchiveErr_E e) {
    switch (e) {
        case ArchiveErr_E::None: return "None";
        case ArchiveErr_E::Open: return "Open";
        case ArchiveErr_E::NotArchive: return "NotArchive";
        case ArchiveErr_E::Damaged: return "Damaged";
        case ArchiveErr_E::RefusedEntry: return "RefusedEntry";
        case ArchiveErr_E::NotProject: return "NotProject";
        case ArchiveErr_E::Write: return "Write";
        case ArchiveErr_E::Cancelled: return "Cancelled";
    }
    return "?";
}

// Extracts into {scratch}/ws/P and checks the result and that nothing else appeared.
struct extractRun {
    // err is the result of ExtractArchive, text the message it filled in.
    ArchiveErr_E err;
    std::u16string text;
};
extractRun extract(const testFolder_C& s, const std::string& archive, vuProgress_C* progress = nullptr) {
    // Only ws is made; P must not exist beforehand, as the test on an existing target shows.
    fs::create_directories(s.Native("ws"));
    extractRun r;
    r.err = ExtractArchive(s.File(archive), s.File("ws/P"), true, progress, r.text);
    return r;
}

// Invariants 1 and 2, for ZIP archives: one hostile entry refuses the whole archive, and
// nothing is written anywhere.
TEST(ExtractArchive, HostileZipEntryRefusesTheWholeArchive) {
    for (const hostileZipCase_S& h : hostileZipCases()) {
        SCOPED_TRACE(h.why);
        testFolder_C s;
        writeHostileZip(s.Native("Tour.bwm"), h);

        const extractRun r = extract(s, "Tour.bwm");
        EXPECT_STREQ("RefusedEntry", errName(r.err)) << vuUtf16ToUtf8(r.text);
        // The message names the archive file it refused.
        EXPECT_NE(std::u16string::npos, r.text.find(s.File("Tour.bwm"))) << vuUtf16ToUtf8(r.text);
        // Only the archive and the empty ws remain: not even P was created.
        EXPECT_EQ((std::vector<std::string>{"Tour.bwm", "ws/"}), tree(s.Native())) << "nothing written anywhere";
    }
}

TEST(ExtractArchive, ZipFromUnixOrWindowsWritersExtracts) {
    testFolder_C s;
    std::vector<rawZipEntry_S> entries = projectEntries();
    entries.push_back({"attachfile\\notes.txt", "made on Windows"});
    // A Unix host keeps the file mode in the upper 16 bits of the external attributes: 0100644 is
    // a regular file and 0040755 a directory.
    entries.push_back({"imagegrid/m.jpg/index", "made by a Unix zip", unixHost, 0100644u << 16});
    entries.push_back({"imagegrid/m.jpg/0", "", unixHost, 0040755u << 16});  // folder by mode only
    entries.push_back({"stored.txt", "not compressed", 20, 0, 0x58A16000, 0});
    writeRawZip(s.Native("Tour.bwm"), entries);

    ArchiveListing_S listing;
    std::u16string text;
    ASSERT_EQ(ArchiveErr_E::None, ListArchive(s.File("Tour.bwm"), listing, text)) << vuUtf16ToUtf8(text);
    EXPECT_EQ(ArchiveKind_E::Zip, listing.kind);
    EXPECT_EQ(ArchiveKind_E::Zip, DetectArchiveKind(s.File("Tour.bwm"), text));
    EXPECT_TRUE(HasProjectFilesAtTop(listing));

    vuProgress_C progress;
    const extractRun r = extract(s, "Tour.bwm", &progress);
    ASSERT_STREQ("None", errName(r.err)) << vuUtf16ToUtf8(r.text);
    // The Windows separator in attachfile\notes.txt becomes a folder and a file, and the entry
    // marked as a folder by mode alone becomes the folder m.jpg/0.
    EXPECT_EQ((std::vector<std::string>{"P/", "P/attachfile/", "P/attachfile/notes.txt", "P/bwuser.bwx", "P/bwuser.poi",
                                        "P/icon/", "P/icon/a.png", "P/imagegrid/", "P/imagegrid/m.jpg/",
                                        "P/imagegrid/m.jpg/0/", "P/imagegrid/m.jpg/index", "P/stored.txt"}),
              tree(s.Native("ws")));
    EXPECT_EQ(std::string(3000, 'p'), readFile(s.Native("ws/P/bwuser.poi")));
    EXPECT_EQ("not compressed", readFile(s.Native("ws/P/stored.txt")));
    EXPECT_EQ(8, progress.Total());
    // Done reaches Total when the whole archive is extracted.
    EXPECT_EQ(8, progress.Done());
}

// The project files are found without case, as the Windows programs found them, and written
// under the names the project is opened by.
TEST(ExtractArchive, ProjectFilesGetTheNamesTheProjectIsOpenedBy) {
    struct caseRun {
        std::vector<rawZipEntry_S> entries;
        std::vector<std::string> tree;
        const char* why;
    };
    // In the first case, BWUSER.BWX and Bwuser.Poi are written as bwuser.bwx and bwuser.poi while
    // Icon keeps its case. In the second, the exact name is taken as the header and BWUSER.BWX is
    // kept beside it as a separate file.
    for (const caseRun& c :
         {caseRun{{{"BWUSER.BWX", "h"}, {"Bwuser.Poi", "d"}, {"Icon/", ""}},
                  {"P/", "P/Icon/", "P/bwuser.bwx", "P/bwuser.poi"},
                  "names in another case: only the project files are renamed"},
          caseRun{{{"bwuser.bwx", "h"}, {"BWUSER.BWX", "other"}, {"bwuser.poi", "d"}},
                  {"P/", "P/BWUSER.BWX", "P/bwuser.bwx", "P/bwuser.poi"},
                  "the exact name is the project's; the other is an ordinary file"}}) {
        SCOPED_TRACE(c.why);
        testFolder_C s;
        writeRawZip(s.Native("Tour.bwm"), c.entries);
        const extractRun r = extract(s, "Tour.bwm");
        ASSERT_STREQ("None", errName(r.err)) << vuUtf16ToUtf8(r.text);
        EXPECT_EQ(c.tree, tree(s.Native("ws")));
        // "h" shows the header came from the matching entry, not from the one written as "other".
        EXPECT_EQ("h", readFile(s.Native("ws/P/bwuser.bwx")));
    }
}

TEST(ExtractArchive, BadArchivesLeaveNothingBehind) {
    testFolder_C s;
    for (const badArchive_S& c : writeBadArchives(s)) {
        SCOPED_TRACE(c.why);
        const extractRun r = extract(s, c.file);
        EXPECT_STREQ(c.expected, errName(r.err)) << vuUtf16ToUtf8(r.text);
        EXPECT_FALSE(r.text.empty());
        // Even P is gone after each failure.
        EXPECT_TRUE(fs::is_empty(s.Native("ws"))) << "no folder left";
        std::u16string text;
        const ArchiveKind_E kind = DetectArchiveKind(s.File(c.file), text);
        // Detection gives None just for the cases that fail as Open or NotArchive; the others are
        // recognised as archives and fail later, while extracting.
        EXPECT_EQ(std::string(c.expected) == "Open" || std::string(c.expected) == "NotArchive",
                  kind == ArchiveKind_E::None);
    }
}

// Invariant 3: a write failing anywhere (a full disk) is reported and everything created is
// removed again.
TEST(ExtractArchive, WriteFailureIsReportedAndUndone) {
    struct faultCase {
        vuFileOp_E op;
        std::string pathEnd;
        const char* why;
    };
    for (const faultCase& c : {faultCase{vuFileOp_E::Write, "icon/a.png", "disk full in the last file"},
                               faultCase{vuFileOp_E::Open, "bwuser.poi", "file cannot be created"},
                               faultCase{vuFileOp_E::MakeFolder, "ws/P", "target cannot be created"},
                               faultCase{vuFileOp_E::MakeFolder, "icon", "sub-folder cannot be created"},
                               faultCase{vuFileOp_E::SetTime, "bwuser.bwx", "time cannot be set"},
                               faultCase{vuFileOp_E::Write, "ws/P", "final sync fails"}}) {
        SCOPED_TRACE(c.why);
        testFolder_C s;
        writeRawZip(s.Native("Tour.bwm"), projectEntries());
        extractRun r;
        {
            const std::u16string end = vuUtf8ToUtf16(c.pathEnd);
            // The hook fails one operation on any path ending in pathEnd, e.g. Write on
            // …/icon/a.png.
            vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view path) {
                return op == c.op && path.size() >= end.size() && path.substr(path.size() - end.size()) == end;
            });
            r = extract(s, "Tour.bwm");
        }
        EXPECT_STREQ("Write", errName(r.err)) << vuUtf16ToUtf8(r.text);
        // The message names the path whose operation failed.
        EXPECT_NE(std::string::npos, vuUtf16ToUtf8(r.text).find(c.pathEnd)) << vuUtf16ToUtf8(r.text);
        EXPECT_TRUE(fs::is_empty(s.Native("ws")));
    }
}

TEST(ExtractArchive, ExistingTargetIsNeitherUsedNorTouched) {
    testFolder_C s;
    writeRawZip(s.Native("Tour.bwm"), projectEntries());
    // With P already present, extraction is refused as a write error and keep.txt stays as it was.
    writeFile(s.Native("ws/P/keep.txt"), "old project");
    const extractRun r = extract(s, "Tour.bwm");
    EXPECT_STREQ("Write", errName(r.err));
    EXPECT_EQ((std::vector<std::string>{"P/", "P/keep.txt"}), tree(s.Native("ws")));

    fs::remove_all(s.Native("ws/P"));
    fs::create_directories(s.Native("elsewhere"));
    fs::create_directory_symlink(s.Native("elsewhere"), s.Native("ws/P"));
    EXPECT_STREQ("Write", errName(extract(s, "Tour.bwm").err)) << "a link in place of the target is not followed";
    // Nothing went through the link into the folder it points to.
    EXPECT_TRUE(fs::is_empty(s.Native("elsewhere")));
}

TEST(ExtractArchive, CancelRemovesWhatWasExtracted) {
    testFolder_C s;
    writeRawZip(s.Native("Tour.bwm"), projectEntries());
    // The callback cancels its own progress once two entries are done; extraction then removes
    // everything it wrote.
    vuProgress_C progress([&progress](const vuProgress_C& p) {
        if (p.Done() == 2) progress.Cancel();
    });
    const extractRun r = extract(s, "Tour.bwm", &progress);
    EXPECT_STREQ("Cancelled", errName(r.err));
    EXPECT_TRUE(fs::is_empty(s.Native("ws")));
}

// Packed archives: the layout's checks and invariant 5.
TEST(ExtractArchive, PackedArchiveFolderThenFileAndChunkBoundaries) {
    testFolder_C s;
    // 16184 is twice 8092, and 8093 below is one chunk plus one byte. The bytes follow i×31+7
    // rather than zeros, so data written twice or at the wrong offset changes the content.
    std::string big(16184, '\0');  // two whole copy chunks
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    const std::string odd = big.substr(0, 8093);  // one chunk and one byte
    // Each folder entry (flag true) comes before its files, and backslashes become folders:
    // icon\sub\b.png ends up as icon/sub/b.png.
    writeFile(s.Native("Tour.bwm"), packedBytes({{u"bwuser.bwx", "<header/>"},
                                               {u"icon", "", true},
                                               {u"icon\\a.png", big},
                                               {u"icon\\sub", "", true},
                                               {u"icon\\sub\\b.png", odd},
                                               {u"bwuser.poi", ""}}));
    ArchiveListing_S listing;
    std::u16string text;
    ASSERT_EQ(ArchiveErr_E::None, ListArchive(s.File("Tour.bwm"), listing, text)) << vuUtf16ToUtf8(text);
    EXPECT_EQ(ArchiveKind_E::Packed, listing.kind);
    EXPECT_EQ(ArchiveKind_E::Packed, DetectArchiveKind(s.File("Tour.bwm"), text));

    const extractRun r = extract(s, "Tour.bwm");
    ASSERT_STREQ("None", errName(r.err)) << vuUtf16ToUtf8(r.text);
    EXPECT_EQ((std::vector<std::string>{"P/", "P/bwuser.bwx", "P/bwuser.poi", "P/icon/", "P/icon/a.png", "P/icon/sub/",
                                        "P/icon/sub/b.png"}),
              tree(s.Native("ws")));
    EXPECT_EQ(big, readFile(s.Native("ws/P/icon/a.png")));
    EXPECT_EQ(odd, readFile(s.Native("ws/P/icon/sub/b.png")));
    // An empty entry is written as an empty file.
    EXPECT_EQ("", readFile(s.Native("ws/P/bwuser.poi")));
}

TEST(ExtractArchive, DamagedOrHostilePackedArchiveIsRefusedWhole) {
    for (const hostilePackedCase_S& c : hostilePackedCases()) {
        SCOPED_TRACE(c.why);
        testFolder_C s;
        writeFile(s.Native("Tour.bwm"), c.bytes);
        const extractRun r = extract(s, "Tour.bwm");
        // Each case names its own expected kind, so damaged and hostile archives can fail
        // differently while both leave nothing behind.
        EXPECT_STREQ(c.expected, errName(r.err)) << vuUtf16ToUtf8(r.text);
        EXPECT_FALSE(r.text.empty());
        EXPECT_EQ((std::vector<std::string>{"Tour.bwm", "ws/"}), tree(s.Native()));
    }
}

}  // namespace
