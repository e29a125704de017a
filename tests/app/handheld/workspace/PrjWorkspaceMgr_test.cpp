/*
 * Tests for the handheld project workspace manager. They cover importing ZIP and packed archives
 * into the workspace, opening projects in place, listing projects and their maps, deleting, and
 * the project claims that keep a second manager or process off a project. Every test starts from
 * the fixture: a scratch workspace "ws" opened with program folder "prog" and scripted prompts.
 * The tests build projects with makeProject or archives with writeTourZip, call the manager, and
 * compare the workspace tree taken before with the one after. Prompt answers are set before an
 * import that may ask to replace. stagingLeft and wsTree show what a failed or finished import
 * left behind. The last test runs the map-list cache through the same manager.
 */
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "app/handheld/workspace/PrjMapLists.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "base/archive/ArchiveExtract.h"
#include "base/files/ProjectLock.h"
#include "base/project/PrjDBSession.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuProgress.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/archiveTestUtil.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"

namespace {

using namespace archiveTest;
using handheld::PrjWorkspaceMgr_C;

// Makes a real project (header, database) in folder with the maps given as name/file pairs.
void makeProject(const std::string& folder, const std::vector<std::pair<std::u16string, std::u16string>>& maps = {}) {
    fs::create_directories(folder);
    // Project folders are passed as UTF-16 with a trailing slash, the same form GetPrjFolder
    // reports for an opened project.
    const std::u16string f = vuUtf8ToUtf16(folder + "/");
    PrjDBSession_C session;
    // A failed assert here ends only this helper, with the session's own error text in the
    // message.
    ASSERT_TRUE(session.CreateFiles(f)) << vuUtf16ToUtf8(session.GetLastError());
    ASSERT_TRUE(session.Open(f)) << vuUtf16ToUtf8(session.GetLastError());
    // Each pair becomes one map record, name first and file second. The file name is what
    // GetMapGridFolder later looks for under imagegrid, e.g. Harbour.jpg gives
    // imagegrid/Harbour.jpg.
    for (const auto& [name, file] : maps) ASSERT_NE(nullptr, kwnNewMap(session.GetPrjDBHandle()->db.get(), name.c_str(), file.c_str()));
    // Closed before returning, so the project is left on disk for the manager and not held by this
    // session.
    session.Close();
}

// Records what a progress bar and a status line would show: positions as they change, texts.
struct progressLog {
    std::vector<int> positions;
    std::vector<std::string> steps;
    // The callback captures this, so a progressLog must stay where it was made and never be copied
    // or moved. It runs on every progress change but keeps a percent only when a total is known,
    // the percent is above zero and it differs from the last one kept, so several updates at 50
    // give one entry of 50.
    vuProgress_C progress{[this](const vuProgress_C& p) {
        if (p.Total() > 0 && p.Percent() > 0 && (positions.empty() || positions.back() != p.Percent()))
            positions.push_back(p.Percent());
        // A step text is kept once while it repeats, so each item's name appears once however
        // often it is reported.
        if (!p.Step().empty() && (steps.empty() || steps.back() != vuUtf16ToUtf8(p.Step())))
            steps.push_back(vuUtf16ToUtf8(p.Step()));
    }};
};

class HhWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // openWorkspace's own asserts only leave that helper; the wrapper turns them into a fatal
        // failure of SetUp, so the test body is skipped.
        ASSERT_NO_FATAL_FAILURE(openWorkspace(mgr, s.File("prog") + u"/", s.File("ws"), prompts));
    }
    // Folders whose name starts with "." in the workspace: staging left behind.
    std::vector<std::string> stagingLeft() const {
        std::vector<std::string> left;
        // Only direct children of the workspace are looked at; staging folders are expected at the
        // top.
        for (auto& e : fs::directory_iterator(s.Native("ws")))
            if (e.is_directory() && e.path().filename().string()[0] == '.') left.push_back(e.path().filename().string());
        return left;
    }
    // The workspace's tree without the projects' lock files (they stay beside the projects).
    std::vector<std::string> wsTree() const {
        std::vector<std::string> out;
        // The substring test drops lock entries at any depth, so trees taken before and after an
        // operation differ only in project content.
        for (const std::string& name : tree(s.Native("ws")))
            if (name.find(".ravlet-lock-") == std::string::npos) out.push_back(name);
        return out;
    }
    // A ZIP with four items (two tile files among them), as the desktop's export writes them.
    void writeTourZip(const std::string& path, const std::string& mark = "new") {
        // The archive's folder, such as in/, is made first so writeRawZip has a place to write.
        fs::create_directories(fs::path(path).parent_path());
        writeRawZip(path, {{"bwuser.bwx", "<header/>"},
                           {"bwuser.poi", mark},
                           {"imagegrid/Harbour.jpg/index", "index"},
                           {"imagegrid/Harbour.jpg/0/0_0.jpg", "tile"}});
    }

    // Every path lives under this scratch folder: File gives the UTF-16 form the manager takes,
    // Native the form std::filesystem takes.
    testFolder_C s{"hhws"};
    // answer is set per test; asked collects the questions put to the user and shown the messages
    // displayed.
    prjtest::scriptPrompts prompts;
    PrjWorkspaceMgr_C mgr;
};

// Progress as the import dialog shows it, and the tile pyramids kept as they came.
TEST_F(HhWorkspaceTest, ZipAndPackedImportsShowTheirProgressAndKeepTheTiles) {
    writeTourZip(s.Native("in/Tour.bwm"));
    progressLog zipLog;
    // err starts at -1 so a call that never sets it cannot pass as prjErrOk.
    PrjErr err = -1;
    // The project takes its name from the archive file without extension: Tour.bwm gives Tour.
    EXPECT_EQ(u"Tour", mgr.ImportPrj(s.File("in/Tour.bwm"), err, &zipLog.progress).Str());
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    // Four entries give one step each: 1×100/4 = 25, then 50, 75 and 100.
    EXPECT_EQ((std::vector<int>{25, 50, 75, 100}), zipLog.positions);
    EXPECT_EQ((std::vector<std::string>{"bwuser.bwx", "bwuser.poi", "imagegrid/Harbour.jpg/index",
                                        "imagegrid/Harbour.jpg/0/0_0.jpg"}),
              zipLog.steps);
    EXPECT_EQ("index", readFile(s.Native("ws/Tour/imagegrid/Harbour.jpg/index")));
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour/image"))) << "no image is rebuilt";
    EXPECT_FALSE(mgr.IsPrjOpen()) << "an import does not open the project";

    // The third item's true flag makes it a folder entry, which is why attachfile below is a
    // directory.
    writeFile(s.Native("in/Walk.bwm"), packedBytes({{u"bwuser.bwx", "h"}, {u"bwuser.poi", "d"}, {u"attachfile", "", true}}));
    progressLog packedLog;
    EXPECT_EQ(u"Walk", mgr.ImportPrj(s.File("in/Walk.bwm"), err, &packedLog.progress).Str());
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    // Three items give 1×100/3 = 33, 2×100/3 = 66 and 100: the percent is rounded down.
    EXPECT_EQ((std::vector<int>{33, 66, 100}), packedLog.positions);
    EXPECT_TRUE(fs::is_directory(s.Native("ws/Walk/attachfile")));
    // No project named Walk or Tour existed, so no replace question came up.
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(stagingLeft().empty());
}

// Invariants 2, 4 and 5: Yes closes the open project, shows "Delete old project" and replaces
// it; No imports under the next free name.
TEST_F(HhWorkspaceTest, ReplaceQuestionOnTheOpenProject) {
    // The project is opened before the import, so replacing it also has to close it.
    makeProject(s.Native("ws/Tour"));
    writeFile(s.Native("ws/Tour/attachfile/only-in-old.txt"), "old");
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    writeTourZip(s.Native("in/tour.bwm"));

    prompts.answer = PrjPrompts_V::answerNo;
    // The archive is named tour and Tour exists, so names clash without regard to case. No picks
    // the archive's name with the first free number, starting at 2.
    EXPECT_EQ(u"tour2", mgr.ImportPrj(s.File("in/tour.bwm"), err).Str());
    EXPECT_EQ(prjErrOk, err);
    EXPECT_TRUE(mgr.IsPrjOpen()) << "No leaves the open project alone";

    prompts.asked.clear();
    prompts.answer = PrjPrompts_V::answerYes;
    progressLog log;
    // Yes replaces Tour and keeps the existing folder's spelling, not the archive's tour.
    EXPECT_EQ(u"Tour", mgr.ImportPrj(s.File("in/tour.bwm"), err, &log.progress).Str()) << "the project keeps its folder name";
    EXPECT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    EXPECT_EQ((std::vector<std::string>{"Do you want to replace project tour?"}), prompts.asked);
    EXPECT_EQ("Delete old project", log.steps.back());
    EXPECT_FALSE(mgr.IsPrjOpen());
    // The replacement is whole: files only in the old project do not survive.
    EXPECT_FALSE(fs::exists(s.Native("ws/Tour/attachfile/only-in-old.txt")));
    EXPECT_EQ("new", readFile(s.Native("ws/Tour/bwuser.poi")));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(stagingLeft().empty());
}

// The open project stays in the workspace it was opened from: after a change of workspace the
// new one's project of the same name is another project, deleted or replaced under its own
// claim while the open one stays open.
TEST_F(HhWorkspaceTest, ANewWorkspacesProjectOfTheSameNameIsAnotherProject) {
    makeProject(s.Native("ws/Tour"));
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    makeProject(s.Native("ws2/Tour"));
    // The workspace changes while ws/Tour stays open.
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(s.File("ws2")));

    writeTourZip(s.Native("in/Tour.bwm"));
    prompts.answer = PrjPrompts_V::answerYes;
    EXPECT_EQ(u"Tour", mgr.ImportPrj(s.File("in/Tour.bwm"), err).Str());
    EXPECT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    EXPECT_EQ("new", readFile(s.Native("ws2/Tour/bwuser.poi")));
    EXPECT_TRUE(mgr.IsPrjOpen()) << "replacing the other workspace's Tour leaves the open one";

    // A second holder of the new workspace's Tour keeps it from being deleted.
    ProjectLock_C other;
    std::u16string why;
    // The claim on ws2/Tour can be taken although a project named Tour is open: claims are kept
    // per workspace and name.
    ASSERT_EQ(ProjectLock_C::acquired, other.Acquire(s.File("ws2"), u"Tour", why));
    EXPECT_EQ(prjErrPrjInUse, mgr.DeletePrj(u"Tour"));
    EXPECT_TRUE(fs::exists(s.Native("ws2/Tour/bwuser.poi")));
    other.Release();
    // Deleting by tour finds the folder Tour: names match without regard to case.
    EXPECT_EQ(prjErrOk, mgr.DeletePrj(u"tour"));
    EXPECT_FALSE(fs::exists(s.Native("ws2/Tour")));
    EXPECT_TRUE(mgr.IsPrjOpen());
    EXPECT_EQ(s.File("ws/Tour/"), mgr.GetPrjFolder().Str());
    EXPECT_TRUE(fs::exists(s.Native("ws/Tour/bwuser.poi")));
}

TEST_F(HhWorkspaceTest, EveryNameTakenGivesError2AndLeavesNothing) {
    fs::create_directories(s.Native("ws/Tour"));
    // Tour and Tour2 through Tour1001 are all taken, so every candidate name up to 1001 is in use.
    for (int n = 2; n <= 1001; ++n) fs::create_directories(s.Native("ws/Tour" + std::to_string(n)));
    writeTourZip(s.Native("in/Tour.bwm"));
    const std::vector<std::string> before = wsTree();
    prompts.answer = PrjPrompts_V::answerNo;
    PrjErr err = -1;
    // No asks for a new name, and with none free the import gives an empty name and
    // prjErrCreateFolder.
    EXPECT_TRUE(mgr.ImportPrj(s.File("in/Tour.bwm"), err).IsEmpty());
    EXPECT_EQ(prjErrCreateFolder, err);
    EXPECT_EQ(before, wsTree());

    fs::remove(s.Native("ws/Tour1001"));
    // Freeing Tour1001 alone is enough, which shows the name search reaches that far.
    EXPECT_EQ(u"Tour1001", mgr.ImportPrj(s.File("in/Tour.bwm"), err).Str()) << "the last number is still free";
}

// Invariant 4: the desktop import's hostile-archive table, through the handheld's import. A
// refused archive named like an existing project, answered Yes, asks nothing and keeps it.
TEST_F(HhWorkspaceTest, HostileArchivesAreRefusedWholeAndLeaveNothing) {
    makeProject(s.Native("ws/Tour"));
    prompts.answer = PrjPrompts_V::answerYes;
    const std::vector<std::string> before = wsTree();
    // A refusal must give an empty name, the expected error and some error text. It must also
    // leave the tree unchanged and ask nothing, because the archive is checked before any replace
    // question.
    const auto refused = [&](const std::u16string& archive, PrjErr expected, const char* why) {
        SCOPED_TRACE(why);
        PrjErr err = -1;
        EXPECT_TRUE(mgr.ImportPrj(archive, err).IsEmpty());
        EXPECT_EQ(expected, err);
        EXPECT_FALSE(mgr.GetLastErrorText().empty());
        EXPECT_EQ(before, wsTree());
        EXPECT_TRUE(prompts.asked.empty());
    };
    fs::create_directories(s.Native("in"));
    for (const hostileZipCase_S& h : hostileZipCases()) {
        writeHostileZip(s.Native("in/Tour.bwm"), h);
        refused(s.File("in/Tour.bwm"), prjErrOpenPrj, h.why);
    }
    for (const hostilePackedCase_S& c : hostilePackedCases()) {
        writeFile(s.Native("in/Tour.bwm"), c.bytes);
        refused(s.File("in/Tour.bwm"), prjErrOpenPrj, c.why);
    }
    testFolder_C badFolder{"hhbad"};
    // The bad archives are written in a separate scratch folder, so their names do not collide
    // with anything in ws.
    for (const badArchive_S& c : writeBadArchives(badFolder)) refused(badFolder.File(c.file), prjErrOpenPrj, c.why);
    // The content is a good archive; only the title taken from the file name is refused, with
    // prjErrPrjName rather than prjErrOpenPrj.
    writeFile(s.Native("in/con.bwm"), readFile(badFolder.Native("good.zip")));
    refused(s.File("in/con.bwm"), prjErrPrjName, "a Windows device name as title");
    EXPECT_TRUE(stagingLeft().empty());
}

// Invariants 4 and 5 under failing disks: a full disk while unpacking, a project that cannot be
// put in place, new or replacing one: the workspace stays exactly as it was.
TEST_F(HhWorkspaceTest, FailuresWhileWritingLeaveTheWorkspaceAsItWas) {
    makeProject(s.Native("ws/Tour"));
    writeFile(s.Native("ws/Tour/attachfile/only-in-old.txt"), "old");
    writeTourZip(s.Native("in/Tour.bwm"));
    writeTourZip(s.Native("in/Walk.bwm"));
    const std::vector<std::string> before = wsTree();
    struct faultCase {
        std::string archive;
        vuFileFault_F fault;
        PrjErr expected;
        const char* why;
    };
    // Counts renames onto ws/Tour. Only the first fails; later renames onto the same path are let
    // through.
    int movesOntoTour = 0;
    const std::vector<faultCase> cases = {
        {"in/Walk.bwm", prjtest::failOn(vuFileOp_E::Write, "0_0.jpg"), prjErrCreateFile, "disk full while unpacking"},
        {"in/Walk.bwm", prjtest::failOn(vuFileOp_E::Rename, "ws/Walk"), prjErrCreateFolder, "the move into place fails"},
        {"in/Tour.bwm",
         [&](vuFileOp_E op, std::u16string_view path) {
             return op == vuFileOp_E::Rename && vuUtf16ToUtf8(path).ends_with("ws/Tour") && ++movesOntoTour == 1;
         },
         prjErrCreateFolder, "replacing: the new project cannot take the old one's place"},
    };
    prompts.answer = PrjPrompts_V::answerYes;
    for (const faultCase& c : cases) {
        SCOPED_TRACE(c.why);
        PrjErr err = -1;
        vuWString_C name;
        {
            // The fault is active only inside this block, so the checks below read the disk
            // normally.
            vuScopedFileFault_C fault(c.fault);
            name = mgr.ImportPrj(s.File(c.archive), err);
        }
        EXPECT_TRUE(name.IsEmpty());
        EXPECT_EQ(c.expected, err);
        EXPECT_FALSE(mgr.GetLastErrorText().empty());
        EXPECT_TRUE(stagingLeft().empty());
        EXPECT_EQ(before, wsTree());
        // The old project's own file is still there, not just a project of the same name.
        EXPECT_EQ("old", readFile(s.Native("ws/Tour/attachfile/only-in-old.txt")));
    }
}

// Invariant 1: no workspace, no project operation; a relative workspace is refused.
TEST_F(HhWorkspaceTest, WithoutAValidWorkspaceEverythingIsRefused) {
    makeProject(s.Native("cwd/Tour"));
    writeTourZip(s.Native("in/Tour.bwm"));
    // getcwd with a null buffer allocates the path; it is freed after the working folder is
    // restored.
    char* old = ::getcwd(nullptr, 0);
    // The working folder holds a project Tour, so a relative workspace that got resolved would
    // find it; the refusals show it is not.
    ASSERT_EQ(0, ::chdir(s.Native("cwd").c_str()));
    PrjWorkspaceMgr_C fresh;
    // Init without SetWorkspace leaves the manager with no workspace.
    fresh.Init(s.File("prog") + u"/");
    writeFile(s.Native("afile"), "x");
    PrjErr err = -1;
    // Each refusal says why; the next call that succeeds leaves no older text behind.
    struct refusal { std::function<PrjErr()> call; PrjErr expected; const char* why; };
    const refusal refusals[] = {
        {[&] { return fresh.SetWorkspace(u"."); }, prjErrCreateFolder, "a relative folder"},
        {[&] { return fresh.SetWorkspace(u"ws2"); }, prjErrCreateFolder, "a relative name"},
        {[&] { return fresh.SetWorkspace(u""); }, prjErrCreateFolder, "no folder"},
        {[&] { return fresh.SetWorkspace(s.File("afile")); }, prjErrNotFolder, "a file"},
        {[&] { return fresh.OpenPrj(u"Tour", err) ? prjErrOk : err; }, prjErrOpenPrj, "opening without a workspace"},
        {[&] { return fresh.DeletePrj(u"Tour"); }, prjErrNoSuchPrj, "deleting without a workspace"},
        {[&] { return fresh.ImportPrj(s.File("in/Tour.bwm"), err).IsEmpty() ? err : prjErrOk; }, prjErrCreateFolder,
         "importing without a workspace"},
    };
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(r.expected, r.call());
        EXPECT_FALSE(fresh.GetLastErrorText().empty());
        // ClosePrj with nothing open succeeds and clears the last error text, which the next line
        // checks.
        EXPECT_EQ(prjErrOk, fresh.ClosePrj());
        EXPECT_TRUE(fresh.GetLastErrorText().empty()) << vuUtf16ToUtf8(fresh.GetLastErrorText());
    }
    EXPECT_TRUE(fresh.GetWorkspace().IsEmpty());
    FileNameList list;
    // Each query gives zero or false rather than an error once no workspace is set.
    EXPECT_EQ(0, fresh.ListPrjs(list));
    EXPECT_FALSE(fresh.PrjExists(u"Tour"));
    EXPECT_EQ(0, fresh.ListPrjMaps(u"Tour", list));
    ASSERT_EQ(0, ::chdir(old));
    ::free(old);
    // The working folder is unchanged: no lock files were added beside Tour and no ws2 was made.
    EXPECT_EQ((std::vector<std::string>{"Tour/", "Tour/bwuser.bwx", "Tour/bwuser.poi"}), tree(s.Native("cwd")));
    EXPECT_FALSE(fs::exists(s.Native("cwd/ws2")));
}

// Invariants 3 and 6, the map lists and the tile folders of the open project.
TEST_F(HhWorkspaceTest, OpenInPlaceWithMapsTilesAndAttachments) {
    makeProject(s.Native("ws/Tour"), {{u"Harbour", u"Harbour.jpg"}, {u"Old town", u"Old.jpg"}});
    writeFile(s.Native("ws/Tour/imagegrid/Harbour.jpg/index"), "index");
    writeFile(s.Native("ws/Tour/attachfile/Notes.TXT"), "n");
    makeProject(s.Native("ws/Walk"), {{u"Trail", u"Trail.png"}});
    fs::create_directories(s.Native("ws/Broken"));
    writeFile(s.Native("ws/Broken/bwuser.bwx"), "<not a header");
    writeFile(s.Native("ws/Broken/bwuser.poi"), "");
    fs::create_directories(s.Native("ws/NoDb"));
    fs::copy_file(s.Native("ws/Walk/bwuser.bwx"), s.Native("ws/NoDb/bwuser.bwx"));
    // Folders whose names start with a dot are staging, not projects.
    fs::create_directories(s.Native("ws/.staging-abcdef"));

    FileNameList list;
    // Broken has a damaged header and NoDb no database, yet both are listed, before Tour and Walk:
    // a listed folder need not open.
    ASSERT_EQ(4, mgr.ListPrjs(list)) << "staging folders are no projects";
    EXPECT_EQ(u"Broken", list.GetName(0).Str());
    EXPECT_EQ(u"NoDb", list.GetName(1).Str());

    PrjErr err = -1;
    // Opened as tour, the project reports the name on disk, Tour.
    PrjDB_C* db = mgr.OpenPrj(u"tour", err);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    EXPECT_NE(nullptr, db);
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());
    EXPECT_EQ(s.File("ws/Tour/"), mgr.GetPrjFolder().Str()) << "in place: no working copy";
    EXPECT_FALSE(fs::exists(s.Native("prog/ActiveProject")));

    // Maps of a project that is not open are listed by a name in any case.
    ASSERT_EQ(1, mgr.ListPrjMaps(u"WALK", list));
    EXPECT_EQ(u"Trail", list.GetName(0).Str());
    EXPECT_EQ(0, mgr.ListPrjMaps(u"Broken", list)) << "a damaged header gives no maps";
    EXPECT_EQ(0, mgr.ListPrjMaps(u"Nobody", list));
    ASSERT_EQ(2, mgr.ListPrjMaps(u"Tour", list)) << "the open project's maps, the global map left out";
    EXPECT_EQ(u"Old town", list.GetName(1).Str());
    EXPECT_TRUE(mgr.IsPrjOpen());
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str()) << "the open project is not touched";

    kwnObjList_S maps;
    ASSERT_EQ(2, kwnQueryMaps(mgr.GetPrjDBHandle()->db.get(), &maps, 1, 0, 0));
    // A map's tile folder is imagegrid plus its file name, given only when that folder exists:
    // Old.jpg has none.
    EXPECT_EQ(s.File("ws/Tour/imagegrid/Harbour.jpg"), mgr.GetMapGridFolder(static_cast<kwnMapRec_S*>(maps.head->rec)).Str());
    EXPECT_TRUE(mgr.GetMapGridFolder(static_cast<kwnMapRec_S*>(maps.head->next->rec)).IsEmpty()) << "no tile folder";
    EXPECT_TRUE(mgr.GetMapGridFolder(nullptr).IsEmpty());

    // The attachment is found without regard to case, and the path returned uses the name as
    // stored on disk.
    EXPECT_EQ(s.File("ws/Tour/attachfile/Notes.TXT"), mgr.GetAttachFilePath(u"notes.txt").Str()) << "the name on disk";
    EXPECT_TRUE(mgr.GetAttachFilePath(u"other.txt").IsEmpty());

    // NoDb has a header but no database; opening it fails and does not create one.
    EXPECT_EQ(nullptr, mgr.OpenPrj(u"NoDb", err));
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_FALSE(fs::exists(s.Native("ws/NoDb/bwuser.poi"))) << "no empty database is made";
    EXPECT_FALSE(mgr.IsPrjOpen()) << "opening closes the open project first";
    // With no project open, no attachment path is given.
    EXPECT_TRUE(mgr.GetAttachFilePath(u"notes.txt").IsEmpty());

    EXPECT_EQ(prjErrOk, mgr.DeletePrj(u"walk"));
    EXPECT_FALSE(fs::exists(s.Native("ws/Walk")));
    // The second delete finds nothing, so it gives prjErrNoSuchPrj rather than prjErrOk.
    EXPECT_EQ(prjErrNoSuchPrj, mgr.DeletePrj(u"Walk"));
}

// Invariant 2: the handheld and the desktop program exclude each other on one project, in one
// process (two managers) and across processes; the claim ends with its holder.
TEST_F(HhWorkspaceTest, AProjectOpenElsewhereIsRefused) {
    makeProject(s.Native("ws/Tour"));
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    ::PrjWorkspaceMgr_C desktop;
    desktop.Init(s.File("desktop-prog") + u"/");
    ASSERT_EQ(prjErrOk, desktop.SetWorkspace(s.File("ws")));
    desktop.OpenPrj(u"Tour", err);
    EXPECT_EQ(prjErrPrjInUse, err) << "the desktop refuses what the handheld has open";
    // The handheld's claim is released before the fork, so the child can take Tour.
    mgr.ClosePrj();

    // The desktop program, in another process, holds Tour until told to end.
    int ready[2], quit[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(quit));
    // The child gets copies of the fixture and manager, and works only through its own desktop
    // manager.
    const pid_t child = ::fork();
    if (child == 0) {
        ::PrjWorkspaceMgr_C holder;
        PrjErr childErr = -1;
        holder.Init(s.File("desktop-prog") + u"/");
        holder.SetWorkspace(s.File("ws"));
        holder.OpenPrj(u"Tour", childErr);
        const char ok = childErr == prjErrOk ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(quit[0], &c, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child holds, or failed to take, the claim.
    ASSERT_EQ(1, ::read(ready[0], &ok, 1));
    EXPECT_EQ('1', ok);
    EXPECT_EQ(nullptr, mgr.OpenPrj(u"Tour", err));
    EXPECT_EQ(prjErrPrjInUse, err);
    EXPECT_EQ(vuFormat(projectInUseText, u"Tour"), mgr.GetLastErrorText());
    EXPECT_EQ(prjErrPrjInUse, mgr.DeletePrj(u"Tour"));
    writeTourZip(s.Native("in/Tour.bwm"));
    prompts.answer = PrjPrompts_V::answerYes;
    // Yes cannot replace a project held elsewhere: the user is told why, and the import goes in
    // beside it as Tour2.
    EXPECT_EQ(u"Tour2", mgr.ImportPrj(s.File("in/Tour.bwm"), err).Str()) << "not replaced: imported beside it";
    EXPECT_EQ((std::vector<std::string>{"Can not delete project Tour. Files locked by other applications"}), prompts.shown);
    EXPECT_TRUE(fs::exists(s.Native("ws/Tour/bwuser.poi")));
    (void)!::write(quit[1], "q", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    mgr.OpenPrj(u"Tour", err);
    EXPECT_EQ(prjErrOk, err) << "the claim ends with the process";
}

}  // namespace

namespace {

// The map-list cache: read once per project, replaced whole, emptied on a new workspace.
TEST_F(HhWorkspaceTest, MapListCacheKeepsEachProjectsListUntilCleared) {
    makeProject(s.Native("ws/Tour"), {{u"Harbour", u"Harbour.jpg"}, {u"Old town", u"Old.jpg"}});
    makeProject(s.Native("ws/Walk"), {{u"Trail", u"Trail.png"}});
    // The cache reads map lists through mgr, so the projects must be in mgr's workspace.
    handheld::PrjMapLists_C cache;
    EXPECT_EQ(nullptr, cache.Find(u"Tour"));
    // Read reads a project's maps through the manager, stores the list and returns it.
    EXPECT_EQ(2, cache.Read(u"Tour", mgr).GetCount());
    EXPECT_EQ(1, cache.Read(u"Walk", mgr).GetCount());
    EXPECT_EQ(nullptr, cache.Find(u"tour")) << "names compare exactly";

    // Later openings read no database: a map made since shows only once the list is read again.
    {
        // A separate session adds a map behind the cache's back; it ends with the block.
        PrjDBSession_C session;
        ASSERT_TRUE(session.Open(s.File("ws/Tour/")));
        ASSERT_NE(nullptr, kwnNewMap(session.GetPrjDBHandle()->db.get(), u"Beach", u"Beach.jpg"));
    }
    ASSERT_NE(nullptr, cache.Find(u"Tour"));
    // Find returns the stored list without reading, so the new map is not there yet.
    EXPECT_EQ(2, cache.Find(u"Tour")->GetCount());
    EXPECT_EQ(3, cache.Read(u"Tour", mgr).GetCount()) << "read again, the old list replaced";
    EXPECT_EQ(u"Beach", cache.Find(u"Tour")->GetName(2).Str());
    // Two projects are stored: Tour's list was replaced, not added a second time.
    EXPECT_EQ(2u, cache.Count());

    EXPECT_FALSE(cache.IsPrjListChanged());
    // The changed flag is set only by MarkPrjListChanged; reading lists leaves it false.
    cache.MarkPrjListChanged();
    EXPECT_TRUE(cache.IsPrjListChanged());

    cache.Clear();
    EXPECT_EQ(0u, cache.Count());
    EXPECT_EQ(nullptr, cache.Find(u"Walk"));
    EXPECT_EQ(1, cache.Read(u"Walk", mgr).GetCount()) << "usable after clearing";
}

}  // namespace
