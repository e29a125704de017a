/*
 * Tests how a project folder becomes an archive and comes back. The checks cover the ZIP writer's
 * entry order, flags, left-out entries and refusals, the export that keeps images only as tiles,
 * the staged import that rebuilds them, and the workspace manager's ExportPrj and ImportPrj with
 * their prompts, naming and rollback. Each test builds its files inside a testFolder_C, reads
 * archives back with the archiveTest helpers or writes hand-made ones with writeRawZip, and
 * compares whole trees and file bytes. Failures are forced by vuScopedFileFault_C, whose predicate
 * picks the operation and path to fail while it is in scope, or by progress observers that cancel.
 * ArchiveMgrTest gives the manager tests a fresh workspace with a closed project "Tour".
 */
#include "base/workspace/ProjectArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <set>

#include "tests/support/progressSeen.h"
#include "tests/support/archiveTestUtil.h"
#include "tests/support/testFolder.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuProgress.h"
#include "base/archive/ArchiveExtract.h"
#include "base/project/PrjDocument.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/archive/ZipWriter.h"
#include "base/tiles/TilePyramid.h"

namespace {

using namespace archiveTest;

// 2021-03-04 05:06:08 local time, and the same as a DOS date and time.
time_t fixtureTime() {
    struct tm t {};
    // tm_year counts from 1900 and tm_mon from zero, so 121 and 2 give March 2021; tm_isdst -1
    // lets mktime work out daylight saving, so the result is that wall-clock time in whatever zone
    // the test runs.
    t.tm_year = 121;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 8;
    t.tm_isdst = -1;
    return mktime(&t);
}
// Packed the DOS way: year minus 1980 from bit 25 (2021 gives 41), month from bit 21, day from bit
// 16, hour from bit 11, minute from bit 5, and seconds halved in the low 5 bits (8 s gives 4). An
// odd second could not be stored exactly, which is why the fixture uses 8.
constexpr uLong kFixtureDos = (41u << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u;

// A project folder as the desktop leaves it during an export, with the traps of the entry
// order around it.
void makeFixtureProject(const std::string& p) {
    // bwuser.poi is 5000 bytes and the tile is 70000 bytes, so both files are large enough to be
    // worth deflating.
    writeFile(p + "/bwuser.bwx", "<header/>");
    writeFile(p + "/bwuser.poi", std::string(5000, 'd'));
    writeFile(p + "/attachfile/a.txt", "a");
    writeFile(p + "/attachfile/Z.txt", "Z");
    // UTF-8 byte order and UTF-16 order differ for the next two names: byte order puts U+FF21
    // (EF..) before U+1F5FA (F0..), while UTF-16 puts the surrogate pair (D83D..) first. The
    // expected list below therefore shows which of the two orders the writer uses.
    writeFile(p + "/attachfile/\xC3\x9Cn\xC3\xAF" "code \xE5\x9C\xB0\xE5\x9B\xB3.txt", "u");  // "Ünïcode 地図.txt"
    writeFile(p + "/attachfile/\xF0\x9F\x97\xBA.txt", "map");                               // U+1F5FA
    writeFile(p + "/attachfile/\xEF\xBC\xA1.txt", "A");                                     // U+FF21
    writeFile(p + "/icon/a.png", "png a");
    writeFile(p + "/icon/B.png", "png B");
    writeFile(p + "/image/map.jpg", "full image");
    // Differs from "image" only by case and suffix, yet the expected list leaves it out as well.
    writeFile(p + "/Image.old/x.jpg", "old");
    writeFile(p + "/image.txt", "a file titled image");
    writeFile(p + "/imagegrid/map.jpg/index", "index");
    writeFile(p + "/imagegrid/map.jpg/thumbnail.jpg", "thumb");
    writeFile(p + "/imagegrid/map.jpg/0/0_0.jpg", std::string(70000, 't'));
    writeFile(p + "/maps/image/m.jpg", "nested image folder");
    // An empty folder must still appear as its own "empty/" entry; otherwise it would vanish on
    // extraction.
    fs::create_directories(p + "/empty");
    // A symlink to a real file; the export must not store it, neither as a link nor as the file it
    // points to.
    fs::create_symlink(p + "/bwuser.bwx", p + "/link");
    // Both the access time and the modification time are set to the fixture time, so the DOS date
    // stored for bwuser.poi can be compared with kFixtureDos.
    const struct timeval times[2] = {{fixtureTime(), 0}, {fixtureTime(), 0}};
    ::utimes((p + "/bwuser.poi").c_str(), times);
}

// The project path gets a trailing "/" before it reaches prjWriteProjectArchive; progress is
// optional and stays null unless a test counts or cancels.
bool exportFolder(const testFolder_C& s, const std::string& project, const std::string& archive, std::u16string& error,
                  vuProgress_C* progress = nullptr) {
    return prjWriteProjectArchive(s.File(project) + u"/", s.File(archive), progress, error);
}

TEST(ZipFolder, EntryListOfAnExportedProject) {
    testFolder_C s;
    makeFixtureProject(s.Native("Tour"));
    std::u16string error;
    ASSERT_TRUE(exportFolder(s, "Tour", "Tour.bwm", error)) << vuUtf16ToUtf8(error);

    // Each folder entry comes before its contents, and names compare code unit by code unit, so
    // "Z" (0x5A) sorts before "a" (0x61).
    const std::vector<std::string> expected = {
        "attachfile/",
        "attachfile/Z.txt",  // upper case before lower case
        "attachfile/a.txt",
        "attachfile/\xC3\x9Cn\xC3\xAF" "code \xE5\x9C\xB0\xE5\x9B\xB3.txt",
        "attachfile/\xF0\x9F\x97\xBA.txt",  // UTF-16 order: a surrogate pair sorts before U+FF21
        "attachfile/\xEF\xBC\xA1.txt",
        "bwuser.bwx",
        "bwuser.poi",
        "empty/",
        "icon/",
        "icon/B.png",
        "icon/a.png",
        "image.txt",  // a file titled "image" is kept; only the folder is left out
        "imagegrid/",
        "imagegrid/map.jpg/",
        "imagegrid/map.jpg/0/",
        "imagegrid/map.jpg/0/0_0.jpg",
        "imagegrid/map.jpg/index",
        "imagegrid/map.jpg/thumbnail.jpg",
        "maps/",
        "maps/image/",  // only the top-level image folder is left out
        "maps/image/m.jpg",
    };  // no "image/", no "Image.old/", no "link"
    // Entries are read in the order stored in the archive, so this comparison checks both the
    // order and the set of names.
    const std::vector<storedEntry_S> stored = storedEntries(s.Native("Tour.bwm"));
    std::vector<std::string> names;
    for (const storedEntry_S& e : stored) names.push_back(e.name);
    EXPECT_EQ(expected, names);

    for (const storedEntry_S& e : stored) {
        SCOPED_TRACE(e.name);
        const bool folder = e.name.back() == '/';
        // Bit 11 of the general purpose flags marks the name as UTF-8; without it, extractors
        // could decode the non-ASCII names with a legacy code page.
        EXPECT_TRUE(e.flag & 0x800) << "UTF-8 flag";
        // Folder entries carry no data and are stored with method 0; every file is deflated, even
        // the one-byte ones.
        EXPECT_EQ(folder ? 0u : static_cast<uLong>(Z_DEFLATED), e.method);
        EXPECT_EQ(20u, e.versionMadeBy) << "MS-DOS host: no Unix modes";
        // 0x10 is the DOS directory attribute. Files carry no attributes at all, which goes with
        // the MS-DOS host byte checked above.
        EXPECT_EQ(folder ? 0x10u : 0u, e.externalAttr);
        if (e.name == "bwuser.poi") {
            // Only bwuser.poi had its time pinned by the fixture; the other files keep the time
            // they were written at.
            EXPECT_EQ(kFixtureDos, e.dosDate);
        }
    }
}

TEST(ZipFolder, RoundTripThroughTheExtractorKeepsContentAndTimes) {
    testFolder_C s;
    makeFixtureProject(s.Native("Tour"));
    std::u16string error;
    vuProgress_C progress;
    ASSERT_TRUE(exportFolder(s, "Tour", "Tour.bwm", error, &progress)) << vuUtf16ToUtf8(error);
    // The count is 22 because the expected list in the previous test has 22 entries, folders
    // included, so progress advances once per stored entry.
    EXPECT_EQ(22, progress.Total());
    EXPECT_EQ(22, progress.Done());

    ASSERT_EQ(ArchiveErr_E::None, ExtractArchive(s.File("Tour.bwm"), s.File("Back"), true, nullptr, error))
        << vuUtf16ToUtf8(error);
    std::vector<std::string> expected;
    // The expected tree is the source tree minus what the export leaves out: the top-level image
    // folder, Image.old and the symlink. rfind(prefix, 0) == 0 is a prefix test.
    for (const std::string& rel : tree(s.Native("Tour"))) {
        if (rel.rfind("image/", 0) == 0 || rel.rfind("Image.old/", 0) == 0 || rel == "link") continue;
        expected.push_back(rel);
    }
    EXPECT_EQ(expected, tree(s.Native("Back")));
    for (const std::string& rel : expected) {
        if (rel.back() == '/') continue;
        EXPECT_EQ(readFile(s.Native("Tour/" + rel)), readFile(s.Native("Back/" + rel))) << rel;
    }
    // The source file keeps its pinned time too, so this only passes if the extractor applies the
    // stored DOS time rather than the time of extraction.
    struct stat st;
    ASSERT_EQ(0, ::stat(s.Native("Back/bwuser.poi").c_str(), &st));
    EXPECT_EQ(fixtureTime(), st.st_mtime) << "file times come from the archive";
}

TEST(ZipFolder, NamesThatWouldComeBackAsAnotherPathStopTheExport) {
    testFolder_C s;
    writeFile(s.Native("P/bwuser.bwx"), "h");
    // On POSIX this is one file whose name holds backslashes. An extractor that splits names on
    // '\' would read "a/../../x" and write it two levels above its target.
    writeFile(s.Native("P/a\\..\\..\\x"), "backslash is an ordinary character here, a separator in archives");
    std::u16string error;
    EXPECT_FALSE(exportFolder(s, "P", "P.bwm", error));
    EXPECT_NE(std::u16string::npos, error.find(u"separator")) << vuUtf16ToUtf8(error);
    // Besides the failed result and the message, the archive must not exist at all, and the source
    // tree must be exactly what it was.
    EXPECT_FALSE(fs::exists(s.Native("P.bwm")));
    EXPECT_EQ((std::vector<std::string>{"P/", "P/a\\..\\..\\x", "P/bwuser.bwx"}), tree(s.Native()))
        << "no partial archive is left";
}

// A named pipe in a project folder stops the export with its name: its open used to wait for a
// writer for good.
TEST(ZipFolder, ANamedPipeInTheProjectStopsTheExportAtOnce) {
    testFolder_C s;
    writeFile(s.Native("P/bwuser.bwx"), "h");
    fs::create_directories(s.Native("P/attachfile"));
    // A reader opening a FIFO blocks until a writer appears, so the export has to check the file
    // type before it opens the file.
    ASSERT_EQ(0, ::mkfifo(s.Native("P/attachfile/pipe.txt").c_str(), 0600));
    std::u16string error;
    EXPECT_FALSE(exportFolder(s, "P", "P.bwm", error));
    EXPECT_NE(std::u16string::npos, error.find(u"pipe.txt")) << vuUtf16ToUtf8(error);
    EXPECT_NE(std::u16string::npos, error.find(u"not a regular file")) << vuUtf16ToUtf8(error);
    EXPECT_FALSE(fs::exists(s.Native("P.bwm")));
}

TEST(ZipFolder, CancelLeavesNoArchive) {
    testFolder_C s;
    makeFixtureProject(s.Native("Tour"));
    // The observer captures progress by reference so that it can cancel the very object that is
    // reporting; it does so once three entries are done.
    vuProgress_C progress([&progress](const vuProgress_C& p) {
        if (p.Done() >= 3) progress.Cancel();
    });
    std::u16string error;
    EXPECT_FALSE(exportFolder(s, "Tour", "Tour.bwm", error, &progress));
    EXPECT_FALSE(error.empty());
    // Listing the whole test folder proves that no archive and no temporary file were left beside
    // "Tour".
    EXPECT_EQ((std::vector<std::string>{"Tour"}), [&] {
        std::vector<std::string> top;
        for (auto& e : fs::directory_iterator(s.Native())) top.push_back(e.path().filename().string());
        return top;
    }());
}

}  // namespace

namespace {

using namespace archiveTest;

// Each pixel gets its coordinates as red and green, cast to 8 bits so they wrap past 255, which
// keeps the picture from being uniform. ASSERT failures here return only from this helper, so
// callers keep running after a failed write.
void writePicture(const std::string& path, int w, int h, imgFormat_E format) {
    imgImage_C img;
    ASSERT_TRUE(img.Create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128});
    fs::create_directories(fs::path(path).parent_path());
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(path), img.View(), format, error)) << vuUtf16ToUtf8(error);
}

TEST(ProjectArchive, ExportThenStagedImportRebuildsImagesFromTiles) {
    testFolder_C s;
    writeFile(s.Native("copy/bwuser.bwx"), "<header/>");
    writeFile(s.Native("copy/bwuser.poi"), "db");
    writePicture(s.Native("copy/image/map.jpg"), 300, 200, imgFormat_E::Jpeg);
    writePicture(s.Native("copy/image/legend.bmp"), 50, 40, imgFormat_E::Bmp);
    std::u16string error;
    vuProgress_C progress;
    // The export is run on a copy of the project: it builds tiles in the copy, stores them, and
    // must then delete the imagegrid folder from the copy again.
    ASSERT_TRUE(prjExportFolderAsArchive(s.File("copy"), s.File("Tour.bwm"), &progress, error)) << vuUtf16ToUtf8(error);
    EXPECT_FALSE(fs::exists(s.Native("copy/imagegrid"))) << "tiles are removed from the copy";

    std::set<std::string> names;
    for (const storedEntry_S& e : storedEntries(s.Native("Tour.bwm"))) names.insert(e.name);
    EXPECT_TRUE(names.count("imagegrid/map.jpg/index"));
    EXPECT_TRUE(names.count("imagegrid/legend.bmp/thumbnail.jpg"));
    EXPECT_FALSE(names.count("image/")) << "full images travel as tiles only";
    EXPECT_FALSE(names.count("image/map.jpg"));

    fs::create_directories(s.Native("ws"));
    // Staging extracts into ws/P, turns the tiles back into full images under image/ and drops
    // imagegrid, so the staged folder looks like a working project.
    ASSERT_EQ(ArchiveErr_E::None, prjStageArchiveImport(s.File("Tour.bwm"), s.File("ws/P"), &progress, error))
        << vuUtf16ToUtf8(error);
    const std::string stage = s.Native("ws/P");
    EXPECT_FALSE(fs::exists(stage + "/imagegrid")) << "imagegrid removed";
    imgImage_C back;
    ASSERT_TRUE(imgLoadFile(vuUtf8ToUtf16(stage + "/image/map.jpg"), back, error)) << vuUtf16ToUtf8(error);
    EXPECT_EQ(300, back.Width());
    EXPECT_EQ(200, back.Height());
    // The rebuilt legend is sniffed rather than loaded, to check that it is written in its
    // original BMP format and not simply under its old name.
    EXPECT_EQ(imgFormat_E::Bmp, imgSniffFile(vuUtf8ToUtf16(stage + "/image/legend.bmp"))) << "keeps its format";
    EXPECT_EQ("db", readFile(stage + "/bwuser.poi"));
}

// The import takes the tiles straight out of the archive; what it leaves must be what
// extracting everything, rebuilding on one thread and removing the tiles leave, byte for byte,
// also for archives an export never writes.
TEST(ProjectArchive, StagedImportEqualsExtractingEverythingThenRebuilding) {
    testFolder_C s;
    writeFile(s.Native("copy/bwuser.bwx"), "<header/>");
    writeFile(s.Native("copy/bwuser.poi"), "db");
    // At 1300x1100 the map spans several tiles, so tile files up to image_7 exist to remove or
    // corrupt in the "odd" variant below.
    writePicture(s.Native("copy/image/map.jpg"), 1300, 1100, imgFormat_E::Jpeg);
    writePicture(s.Native("copy/image/legend.bmp"), 50, 40, imgFormat_E::Bmp);
    writePicture(s.Native("copy/image/plan.png"), 500, 300, imgFormat_E::Png);
    std::u16string error;
    ASSERT_TRUE(prjExportFolderAsArchive(s.File("copy"), s.File("Tour.bwm"), nullptr, error)) << vuUtf16ToUtf8(error);
    // The exported entries with their bytes, in archive order, to build variants from.
    ASSERT_EQ(ArchiveErr_E::None, ExtractArchive(s.File("Tour.bwm"), s.File("raw"), true, nullptr, error));
    std::vector<rawZipEntry_S> exported;
    for (const storedEntry_S& e : storedEntries(s.Native("Tour.bwm")))
        exported.push_back({e.name, e.name.back() == '/' ? "" : readFile(s.Native("raw/" + e.name))});
    // Each variant starts from a fresh copy of the exported entries, applies its change, writes a
    // raw ZIP under the given name and returns that name for the list.
    const auto variant = [&](const std::string& name, const std::function<void(std::vector<rawZipEntry_S>&)>& change) {
        std::vector<rawZipEntry_S> entries = exported;
        change(entries);
        writeRawZip(s.Native(name), entries);
        return name;
    };
    const auto without = [](std::vector<rawZipEntry_S>& entries, const std::string& name) {
        std::erase_if(entries, [&](const rawZipEntry_S& e) { return e.name == name; });
    };
    // Valid tile bytes, reused below for a duplicate entry and for a badly named entry.
    const std::string tile2 = readFile(s.Native("raw/imagegrid/map.jpg/image_2.jpg"));
    fs::create_directories(s.Native("fast"));
    fs::create_directories(s.Native("ref"));
    const std::vector<std::string> archives = {
        "Tour.bwm",
        variant("odd.bwm",
                [&](std::vector<rawZipEntry_S>& e) {
                    without(e, "imagegrid/map.jpg/image_7.jpg");                   // missing: white
                    for (rawZipEntry_S& x : e)
                        if (x.name == "imagegrid/map.jpg/image_5.jpg") x.data = "not a picture";  // white
                    e.push_back({"imagegrid/map.jpg/image_3.jpg", tile2});          // a later copy wins
                    e.push_back({"imagegrid/map.jpg/image_04.jpg", tile2});         // not a tile name
                    e.push_back({"imagegrid/notes.txt/index", "1\r\n2 1 240 10 10"});  // no image extension
                    without(e, "imagegrid/plan.png/index");                         // no index: no image
                }),
        variant("ownimage.bwm",  // an image folder of its own, replaced by the rebuilt images
                [](std::vector<rawZipEntry_S>& e) { e.push_back({"image/map.jpg", "stale"}); }),
        variant("filegrid.bwm",  // "imagegrid" a file: removed, no image folder made
                [](std::vector<rawZipEntry_S>& e) {
                    std::erase_if(e, [](const rawZipEntry_S& x) { return x.name.starts_with("imagegrid/"); });
                    e.push_back({"imagegrid", "a file"});
                }),
    };
    // For every archive, the fast path stages it into fast/. The reference extracts everything
    // into ref/, rebuilds on one thread and deletes imagegrid. The two trees must then match in
    // names and in bytes.
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        ASSERT_EQ(ArchiveErr_E::None, prjStageArchiveImport(s.File(archive), s.File("fast/" + archive), nullptr, error))
            << vuUtf16ToUtf8(error);
        const std::string ref = s.Native("ref/" + archive);
        ASSERT_EQ(ArchiveErr_E::None, ExtractArchive(s.File(archive), vuUtf8ToUtf16(ref), true, nullptr, error));
        prjTileOptions_S oneThread;
        oneThread.threads = 1;
        ASSERT_TRUE(RebuildImagesFromTiles(vuUtf8ToUtf16(ref), oneThread, error)) << vuUtf16ToUtf8(error);
        fs::remove_all(ref + "/imagegrid");
        const std::vector<std::string> files = tree(ref);
        EXPECT_EQ(files, tree(s.Native("fast/" + archive)));
        for (const std::string& rel : files) {
            if (rel.back() != '/') {
                // Comparing with == inside EXPECT_TRUE keeps gtest from printing both whole image
                // files when they differ.
                EXPECT_TRUE(readFile(ref + "/" + rel) == readFile(s.Native("fast/" + archive + "/" + rel))) << rel;
            }
        }
    }
    // The stale text entry was replaced by a rebuilt JPEG, so the file sniffs as JPEG.
    EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(s.File("fast/ownimage.bwm/image/map.jpg")));
    // plan.png lost its index in the "odd" variant, so no image is made for it, and the reference
    // agrees.
    EXPECT_FALSE(fs::exists(s.Native("fast/odd.bwm/image/plan.png")));
    EXPECT_FALSE(fs::exists(s.Native("fast/filegrid.bwm/image")));
}

TEST(ProjectArchive, FailedStagedImportLeavesNothing) {
    testFolder_C s;
    writeFile(s.Native("copy/bwuser.bwx"), "<header/>");
    writeFile(s.Native("copy/bwuser.poi"), "db");
    writePicture(s.Native("copy/image/map.jpg"), 300, 200, imgFormat_E::Jpeg);
    std::u16string error;
    ASSERT_TRUE(prjExportFolderAsArchive(s.File("copy"), s.File("Tour.bwm"), nullptr, error)) << vuUtf16ToUtf8(error);
    writeFile(s.Native("noise.bwm"), "not an archive at all");
    fs::create_directories(s.Native("ws"));

    // The garbage file is rejected before anything is created under ws.
    EXPECT_EQ(ArchiveErr_E::NotArchive, prjStageArchiveImport(s.File("noise.bwm"), s.File("ws/P"), nullptr, error));
    EXPECT_TRUE(fs::is_empty(s.Native("ws")));
    {
        // The rebuilt image cannot be written: the disk is full after the extraction.
        vuScopedFileFault_C fault([](vuFileOp_E, std::u16string_view path) {
            // The predicate matches any operation on the rebuilt map, so the failure comes after
            // extraction has already written files into the stage; the stage must still be
            // removed.
            return path.find(u"/image/map.jpg") != std::u16string_view::npos;
        });
        EXPECT_EQ(ArchiveErr_E::Write, prjStageArchiveImport(s.File("Tour.bwm"), s.File("ws/P"), nullptr, error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(s.Native("ws")));
}

}  // namespace

namespace {

using namespace archiveTest;

// A workspace with the project "Tour" (one 300x200 map), through the real manager and database.
class ArchiveMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager gets the program folder "prog/" and the workspace "ws", and it asks its
        // questions through the scripted prompts.
        ASSERT_NO_FATAL_FAILURE(openWorkspace(mgr, s.File("prog") + u"/", s.File("ws"), prompts));
        // err starts at -1 so that a call which never sets it cannot pass as prjErrOk.
        PrjErr err = -1;
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
        // The project is closed again so each test decides for itself whether Tour is open; the
        // map is then written straight into the folder, outside the manager.
        mgr.ClosePrj();
        writePicture(s.Native("ws/Tour/image/map.jpg"), 300, 200, imgFormat_E::Jpeg);
    }
    std::set<std::string> archiveNames(const std::string& archive) const {
        std::set<std::string> names;
        for (const storedEntry_S& e : storedEntries(s.Native(archive))) names.insert(e.name);
        return names;
    }
    // Folders of the working-copy root other than working copies: staging left behind.
    std::vector<std::string> stagingLeft() const {
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(s.Native("prog/ActiveProject")))
            if (e.path().filename().string()[0] == '.') left.push_back(e.path().filename().string());
        return left;
    }

    // Members are destroyed in reverse order, so the manager goes before the prompts and before
    // the test folder that holds its files.
    testFolder_C s;
    prjtest::scriptPrompts prompts;
    PrjWorkspaceMgr_C mgr;
};

// Invariants 1 to 4, end to end: unsaved changes travel, the live folder is never cut into,
// the import gets the next free name and full images again.
TEST_F(ArchiveMgrTest, ExportOpenProjectThenImportUnderTheNextFreeName) {
    PrjErr err = -1;
    // The project is opened as "tour" and exported as "TOUR", so project names must match
    // regardless of case.
    mgr.OpenPrj(u"tour", err);
    ASSERT_EQ(prjErrOk, err);
    writeFile(s.Native("src/notes.txt"), "unsaved attachment");
    // The attachment exists only in the open project's working copy, so finding it in the archive
    // shows the export read that copy.
    ASSERT_EQ(u"notes.txt", mgr.AddAttachFile(s.File("src/notes.txt")).Str());
    const std::vector<std::string> liveBefore = tree(s.Native("ws/Tour"));

    std::u16string why;
    ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"TOUR", s.File("Tour.bwm"), nullptr, why)) << vuUtf16ToUtf8(why);
    const std::set<std::string> names = archiveNames("Tour.bwm");
    EXPECT_TRUE(names.count("attachfile/notes.txt")) << "unsaved changes are exported";
    EXPECT_TRUE(names.count("imagegrid/map.jpg/index"));
    EXPECT_FALSE(names.count("image/map.jpg"));
    EXPECT_EQ(liveBefore, tree(s.Native("ws/Tour"))) << "the live project folder is never touched";
    EXPECT_TRUE(stagingLeft().empty());

    // Tour already exists, so the import asks to replace it; No makes it fall back to the next
    // free name, Tour2.
    prompts.answer = PrjPrompts_V::answerNo;
    const vuWString_C name = ImportPrj(mgr, s.File("Tour.bwm"), err, nullptr, why);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(why);
    EXPECT_EQ(u"Tour2", name.Str());
    // Exactly one question is asked, and it names the existing project.
    EXPECT_EQ((std::vector<std::string>{"Do you want to replace project Tour?"}), prompts.asked);
    EXPECT_TRUE(mgr.IsPrjOpen()) << "answering No leaves the open project alone";
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour2/imagegrid"))) << "imagegrid removed";
    EXPECT_EQ("unsaved attachment", readFile(s.Native("ws/Tour2/attachfile/notes.txt")));
    imgImage_C back;
    ASSERT_TRUE(imgLoadFile(s.File("ws/Tour2/image/map.jpg"), back, why)) << vuUtf16ToUtf8(why);
    EXPECT_EQ(300, back.Width());
    EXPECT_EQ(200, back.Height());
    EXPECT_TRUE(stagingLeft().empty());
}

TEST_F(ArchiveMgrTest, ReplaceYesClosesAndReplacesTheOpenProject) {
    fs::create_directories(s.Native("out"));
    std::u16string why;
    ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", s.File("out/Tour.bwm"), nullptr, why)) << vuUtf16ToUtf8(why);
    // Exporting a closed project must also build its tiles elsewhere and leave the live folder
    // without imagegrid.
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour/imagegrid"))) << "a closed project is exported from a copy as well";
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    // A file present only in the old project; its absence afterwards shows the folder was replaced
    // rather than merged.
    writeFile(s.Native("ws/Tour/attachfile/only-in-old.txt"), "old");
    prompts.answer = PrjPrompts_V::answerYes;
    const vuWString_C name = ImportPrj(mgr, s.File("out/Tour.bwm"), err, nullptr, why);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(why);
    EXPECT_EQ(u"Tour", name.Str());
    // Yes closes the open project before its folder is replaced.
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour/attachfile/only-in-old.txt"))) << "the old project was replaced";
    EXPECT_TRUE(fs::exists(s.Native("ws/Tour/image/map.jpg")));
}

// Invariant 4: answering Yes never loses the old project when the new one cannot take its place.
TEST_F(ArchiveMgrTest, ReplaceYesKeepsTheOldProjectWhenTheNewOneCannotMoveIn) {
    fs::create_directories(s.Native("out"));
    std::u16string why;
    ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", s.File("out/Tour.bwm"), nullptr, why)) << vuUtf16ToUtf8(why);
    writeFile(s.Native("ws/Tour/attachfile/only-in-old.txt"), "old");
    const std::vector<std::string> before = tree(s.Native("ws"));
    prompts.answer = PrjPrompts_V::answerYes;
    PrjErr err = -1;
    {
        // The first move onto "ws/Tour" is the new project's: it fails; putting the old one
        // back is the second and goes through.
        int movesOntoTour = 0;
        // Only the first rename onto a path ending in "ws/Tour" fails; the counter lets the second
        // rename, which puts the old project back, go through.
        vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view path) {
            return op == vuFileOp_E::Rename && vuUtf16ToUtf8(path).ends_with("ws/Tour") && ++movesOntoTour == 1;
        });
        EXPECT_TRUE(ImportPrj(mgr, s.File("out/Tour.bwm"), err, nullptr, why).IsEmpty());
    }
    // The failed move is reported as prjErrCreateFolder, and the message names the project.
    EXPECT_EQ(prjErrCreateFolder, err);
    EXPECT_NE(std::u16string::npos, why.find(u"Tour")) << vuUtf16ToUtf8(why);
    EXPECT_EQ(before, tree(s.Native("ws"))) << "the old project is back, whole";
    EXPECT_EQ("old", readFile(s.Native("ws/Tour/attachfile/only-in-old.txt")));
    EXPECT_TRUE(stagingLeft().empty());
}

// Invariants 3 and 5: a bad archive or title changes nothing, asks nothing, leaves nothing.
TEST_F(ArchiveMgrTest, BadArchiveWithReplaceYesKeepsTheOldProject) {
    writeRawZip(s.Native("out/readme.zip"), {{"readme.txt", "not a project"}});
    const std::string zip = readFile(s.Native("out/readme.zip"));
    // Cut to half its bytes, under the same name as the existing project, so a failure here must
    // not touch ws/Tour.
    writeFile(s.Native("out/Tour.bwm"), zip.substr(0, zip.size() / 2));  // truncated
    writeFile(s.Native("out/empty.bwm"), "");
    writeFile(s.Native("out/plain.bwm"), zip);
    writeFile(s.Native("out/con.bwm"), zip);
    writeFile(s.Native("out/.hidden.bwm"), zip);
    // The title is the file name without ".bwm", which for "...bwm" leaves "..".
    writeFile(s.Native("out/...bwm"), zip);
    prompts.answer = PrjPrompts_V::answerYes;
    const std::vector<std::string> before = tree(s.Native("ws"));
    struct badCase {
        std::string file;
        PrjErr expected;
        const char* why;
    };
    // Every case runs against the same workspace, so "before" and the empty prompt list must hold
    // after each of them. Answer Yes is set, so any question that was asked would have replaced
    // Tour.
    for (const badCase& c : {badCase{"out/missing.bwm", prjErrOpenPrj, "missing"},
                             badCase{"out/empty.bwm", prjErrOpenPrj, "empty"},
                             badCase{"out/Tour.bwm", prjErrOpenPrj, "truncated, named like the existing project"},
                             badCase{"out/plain.bwm", prjErrOpenPrj, "a ZIP without a project"},
                             badCase{"out/con.bwm", prjErrPrjName, "a Windows device name as title"},
                             badCase{"out/.hidden.bwm", prjErrPrjName, "a hidden title"},
                             badCase{"out/...bwm", prjErrPrjName, "a title of dots only"}}) {
        SCOPED_TRACE(c.why);
        PrjErr err = -1;
        std::u16string why;
        EXPECT_TRUE(ImportPrj(mgr, s.File(c.file), err, nullptr, why).IsEmpty());
        EXPECT_EQ(c.expected, err);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(before, tree(s.Native("ws")));
        EXPECT_TRUE(prompts.asked.empty()) << "no question before the new project is whole";
        EXPECT_TRUE(stagingLeft().empty());
    }
}

TEST_F(ArchiveMgrTest, FailedExportLeavesNoArchiveAndNamesIt) {
    writeFile(s.Native("out/Tour.bwm"), "previous export");
    std::u16string why;
    {
        // Every write to a path containing "Tour.bwm" fails while the fault is in scope, so the
        // export cannot produce its archive.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view path) {
            return op == vuFileOp_E::Write && path.find(u"Tour.bwm") != std::u16string_view::npos;
        });
        EXPECT_EQ(prjErrCreateFile, ExportPrj(mgr, u"Tour", s.File("out/Tour.bwm"), nullptr, why));
    }
    // The message must name the target path, and the earlier archive must keep its old bytes, with
    // no temporary file beside it.
    EXPECT_NE(std::u16string::npos, why.find(s.File("out/Tour.bwm"))) << vuUtf16ToUtf8(why);
    EXPECT_EQ((std::vector<std::string>{"Tour.bwm"}), tree(s.Native("out")));
    EXPECT_EQ("previous export", readFile(s.Native("out/Tour.bwm")));
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour/imagegrid")));
    EXPECT_TRUE(stagingLeft().empty());
    // An unknown project fails with prjErrNoSuchPrj, and its name appears in the message.
    EXPECT_EQ(prjErrNoSuchPrj, ExportPrj(mgr, u"Nowhere", s.File("out/N.bwm"), nullptr, why));
    EXPECT_NE(std::u16string::npos, why.find(u"Nowhere")) << vuUtf16ToUtf8(why);
}

}  // namespace

namespace {

TEST_F(ArchiveMgrTest, ProgressNeverGoesBackAndEndsAtTheEndOrAtAFailure) {
    // A second, larger PNG gives the export and the import more steps to report.
    writePicture(s.Native("ws/Tour/image/second.png"), 500, 400, imgFormat_E::Png);
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    std::u16string why;
    {
        // Each block uses its own observer, so every operation's percentages are checked on their
        // own.
        progressSeen_S seen;
        vuProgress_C progress(seen.Observer());
        ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", s.File("Tour.bwm"), &progress, why)) << vuUtf16ToUtf8(why);
        EXPECT_TRUE(seen.NeverBack()) << ::testing::PrintToString(seen.percents);
        EXPECT_TRUE(seen.ended);
        EXPECT_EQ(100, seen.percents.back());
    }
    {
        progressSeen_S seen;
        vuProgress_C progress(seen.Observer());
        // Tour still exists, so No sends the import to Tour2 and the import runs to completion.
        prompts.answer = PrjPrompts_V::answerNo;
        EXPECT_EQ(u"Tour2", ImportPrj(mgr, s.File("Tour.bwm"), err, &progress, why).Str()) << vuUtf16ToUtf8(why);
        EXPECT_TRUE(seen.NeverBack()) << ::testing::PrintToString(seen.percents);
        EXPECT_TRUE(seen.ended);
        EXPECT_EQ(100, seen.percents.back());
    }
    {
        progressSeen_S seen;
        vuProgress_C progress(seen.Observer());
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view path) {
            return op == vuFileOp_E::Write && path.find(u"Again.bwm") != std::u16string_view::npos;
        });
        EXPECT_EQ(prjErrCreateFile, ExportPrj(mgr, u"Tour", s.File("Again.bwm"), &progress, why));
        EXPECT_TRUE(seen.NeverBack()) << ::testing::PrintToString(seen.percents);
        EXPECT_TRUE(seen.ended) << "a failed export still ends its progress";
        EXPECT_FALSE(why.empty());
    }
    {
        progressSeen_S seen;
        // The observer records the step first and then cancels once the import reaches 30 percent;
        // the last percentage must stay below 100, and progress must still end.
        vuProgress_C progress([&](const vuProgress_C& p) {
            seen.Observer()(p);
            if (p.Percent() >= 30) progress.Cancel();
        });
        EXPECT_TRUE(ImportPrj(mgr, s.File("Tour.bwm"), err, &progress, why).IsEmpty());
        EXPECT_NE(prjErrOk, err);
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(seen.NeverBack()) << ::testing::PrintToString(seen.percents);
        EXPECT_TRUE(seen.ended) << "a cancelled import still ends its progress";
        EXPECT_LT(seen.percents.back(), 100);
    }
}

}  // namespace
