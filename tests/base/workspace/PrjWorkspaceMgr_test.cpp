/*
 * Tests the workspace manager's project life cycle against a scripted document and either a small
 * file-based session or the real project database. A project is edited in a working copy under
 * prog/ActiveProject/<name>, and its saved folder in the workspace changes only on save, save-as,
 * rename, delete or template operations. Saves are built in a separate folder and swapped into
 * place. Failures are injected into single file operations through vuScopedFileFault_C. Each such
 * failure must return its code, set the error text, and leave the saved project, the working copy
 * and the document's mark as they were. A second manager over the same folders checks that one
 * program's open project is refused to another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "base/vusys/vuProgress.h"
#include "base/workspace/IconMgr.h"
#include "base/project/PrjHeader.h"
#include "base/workspace/PrjWorkspaceFolder.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/files/FolderSwap.h"
#include "tests/support/prjTestTree.h"

namespace {

using prjtest::failOn;
using prjtest::scriptDoc;
using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;
using strings = std::set<std::string>;

// Stands in for the project database object: a header and a one-line "database" file.
struct testSessionSwitches {
    // Makes CreateFiles return false before writing anything, so creating a project fails at the
    // database step.
    bool failCreate = false;
    // Makes Open refuse even when both files exist; CreateFiles is unaffected.
    bool failOpen = false;
    // Makes FlushCounters report failure, which SavePrj returns as prjErrFlushDB (first row of
    // FailuresInSaveReturnTheirCodes).
    bool failFlush = false;
    // Read before and after a failed open to show the database was never reached.
    int opened = 0;  // successful opens
};

// The manager gets this session from the factory set in setUpManager. It writes real files in the
// folder it is given but returns no database object, so GetPrjDB and GetPrjDBHandle are null in
// WorkspaceMgrTest.
class testSession : public PrjDBSession_V {
public:
    // Keeps a reference to the fixture's switches, so a test can flip them after setup and every
    // later session sees the change.
    explicit testSession(testSessionSwitches& s) : s_(s) {}
    // File names are appended straight to the folder, so the folder must end in a separator. The
    // database text "db v1" lets tests tell a saved project from an edited one.
    bool CreateFiles(std::u16string_view folder) override {
        if (s_.failCreate) return false;
        const std::string f = u8(folder);
        if (!WritePrjHeader(u16(f + "bwuser.bwx").c_str(), prjLanguageEN)) return false;
        std::ofstream(f + "bwuser.poi", std::ios::binary) << "db v1";
        return true;
    }
    // Succeeds only when both files exist, so a project missing bwuser.poi is refused rather than
    // recreated; each success is counted in opened.
    bool Open(std::u16string_view folder) override {
        const std::string f = u8(folder);
        if (s_.failOpen || !std::ifstream(f + "bwuser.bwx") || !std::ifstream(f + "bwuser.poi")) return false;
        open_ = true;
        ++s_.opened;
        return true;
    }
    bool IsOpen() const override { return open_; }
    // Nothing is written; only the switch decides the result.
    bool FlushCounters() override { return !s_.failFlush; }
    void Close() override { open_ = false; }
    PrjDB_C* GetPrjDB() override { return nullptr; }
    kwnPrjDB_S* GetPrjDBHandle() override { return nullptr; }
    // One fixed text for every refusal, whatever switch caused it.
    std::u16string GetLastError() const override { return u"test session refused"; }

private:
    testSessionSwitches& s_;
    // Set only by a successful Open and cleared by Close.
    bool open_ = false;
};

// Listing of a freshly created saved project: the header, the database and three empty folders.
// Folders carry a trailing slash in tempTree listings.
const strings emptyProject = {"attachfile/", "bwuser.bwx", "bwuser.poi", "icon/", "image/"};

// Each test gets its own temporary tree with program folder prog and workspace ws, one scripted
// document, and a manager whose sessions all share sw.
class WorkspaceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts one icon in the program folder's icon pool before the manager starts.
        t.write("prog/icon/Bus.png", "sys Bus");
        setUpManager(mgr);
    }
    // Used for the fixture's manager and for any further manager in a test. All of them share the
    // same program folder, workspace, document and switches, which is what makes them contend for
    // one project.
    void setUpManager(PrjWorkspaceMgr_C& m) {
        m.Init(t.folder("prog"));
        ASSERT_EQ(prjErrOk, m.SetWorkspace(t.w("ws")));
        m.SetDocument(&doc);
        // Every open or create asks the factory for a fresh session; capturing this ties each one
        // to the fixture's switches.
        m.SetPrjDBSessionFactory([this] { return std::make_unique<testSession>(sw); });
    }
    // A project "Tour" holding the saved image Old.jpg and attachment old.txt, opened.
    void openTourWithFiles() {
        PrjErr err = -1;
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err);
        // Closed so files can be written straight into the saved project; the reopen below copies
        // them into a fresh working copy.
        mgr.ClosePrj();
        t.write("ws/Tour/image/Old.jpg", "old map");
        t.write("ws/Tour/attachfile/old.txt", "old note");
        mgr.OpenPrj(u"tour", err);  // names compare without case
        ASSERT_EQ(prjErrOk, err);
    }
    // The working folder ends in a separator, as t.folder paths do, so rel is appended directly.
    std::string work(const std::string& rel) const { return u8(mgr.GetWorkFolder()) + rel; }
    // Writes into the working copy without telling the manager. Only the document's modified flag
    // makes SavePrj pick this up.
    void writeWork(const std::string& rel, const std::string& text) const {
        std::ofstream(work(rel), std::ios::binary) << text;
    }
    // What the map images' insertion does to the manager: a file in the working copy, an entry.
    void addImage(const std::string& title) {
        // The file goes in first, then an entry in state fileAdded. SavePrj copies added entries'
        // files from the working copy.
        writeWork("image/" + title + ".jpg", "new map " + title);
        FileNameList& images = mgr.GetImageList();
        images.SetState(images.Add(u16(title), u".jpg"), fileAdded);
        // Sets both the images' changed mark and the modified mark, as the real insertion does.
        mgr.SetImagesChanged();
        mgr.MarkModified();
    }
    // Marks every entry of that title fileRemoved. The file itself stays until a save deletes it
    // from the new project.
    void removeImage(const std::string& title) {
        FileNameList& images = mgr.GetImageList();
        for (int i = 0; i < images.GetCount(); ++i) {
            if (images.GetName(i) == std::u16string_view(u16(title))) images.SetState(i, fileRemoved);
        }
        mgr.SetImagesChanged();
        mgr.MarkModified();
    }
    // Added image, added attachment, removed image and attachment, an edited database.
    void makeEdits() {
        // Makes one change of each kind SavePrj handles: an image and an attachment added, an
        // image and an attachment removed, and new database text. Old.jpg and old.txt come from
        // openTourWithFiles, so that project must be open.
        addImage("New");
        t.write("src/a.txt", "note a");
        ASSERT_EQ(u"a.txt", mgr.AddAttachFile(t.w("src/a.txt")).Str());
        removeImage("Old");
        // Attachment names compare without case, so the upper-case name removes old.txt.
        ASSERT_TRUE(mgr.RemoveAttachFile(u"OLD.TXT"));
        writeWork("bwuser.poi", "db edited");
        // Set last. Without it, SavePrj writes nothing, as
        // SaveDoesNothingWhenTheDocumentIsNotModified shows.
        doc.modified = true;
    }

    tempTree t;
    testSessionSwitches sw;
    scriptDoc doc;
    PrjWorkspaceMgr_C mgr;
};

// --- life cycle ------------------------------------------------------------------------------

TEST_F(WorkspaceMgrTest, CreateMakesAWholeProjectAndEditsItInAWorkingCopy) {
    PrjErr err = -1;
    mgr.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    EXPECT_TRUE(mgr.IsPrjOpen());
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());
    EXPECT_EQ(emptyProject, t.list("ws/Tour"));
    EXPECT_EQ(t.folder("prog/ActiveProject/Tour"), mgr.GetWorkFolder().Str());
    // Besides the project's files, the working copy holds the lock file.
    EXPECT_EQ((strings{"attachfile/", "bwuser.bwx", "bwuser.poi", "icon/", "image/", "ravlet.lock"}),
              t.list("prog/ActiveProject/Tour"));
    EXPECT_EQ(t.folder("ws/Tour"), mgr.GetSourcePrjFolder().Str());
    EXPECT_EQ(t.folder("ws/Tour/image"), mgr.GetSourceImageFolder().Str());
    EXPECT_EQ(t.folder("prog/ActiveProject/Tour/attachfile"), mgr.GetWorkAttachFolder().Str());
    // A second create under the same name in another case is refused; err is compared only when
    // the result is null, otherwise -1 fails the check.
    EXPECT_EQ(15, mgr.CreatePrj(u"TOUR", err) == nullptr ? err : -1);  // exists, without case
}

TEST_F(WorkspaceMgrTest, LifeCycleSavesExactlyTheChangesAndCloseRemovesTheWorkingCopy) {
    openTourWithFiles();
    // Opened as "tour", the name comes from the folder on disk.
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());  // the folder's own name
    makeEdits();
    // Before a save, an added attachment resolves into the working copy and a removed one gives an
    // empty path.
    EXPECT_EQ(t.w("prog/ActiveProject/Tour/attachfile/a.txt"), mgr.GetAttachFilePath(u"A.TXT").Str());
    EXPECT_TRUE(mgr.GetAttachFilePath(u"old.txt").IsEmpty());

    EXPECT_EQ(prjErrOk, mgr.SavePrj()) << u8(mgr.GetLastErrorText());
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(mgr.AreImagesChanged());
    // Exactly the edits: New.jpg and a.txt added, Old.jpg and old.txt gone, and the database
    // replaced.
    EXPECT_EQ((strings{"attachfile/", "attachfile/a.txt", "bwuser.bwx", "bwuser.poi", "icon/", "image/",
                       "image/New.jpg"}),
              t.list("ws/Tour"));
    EXPECT_EQ("db edited", t.read("ws/Tour/bwuser.poi"));
    EXPECT_EQ("new map New", t.read("ws/Tour/image/New.jpg"));
    // After the save, the attachment resolves into the saved project rather than the working copy.
    EXPECT_EQ(t.w("ws/Tour/attachfile/a.txt"), mgr.GetAttachFilePath(u"a.txt").Str());

    // Invariant 8: a second program asking for the same project is refused, with no working
    // copy of its own; once the first one closes it, the second one gets it.
    PrjWorkspaceMgr_C second;
    // Another manager over the same folders, as a second running program would be.
    setUpManager(second);
    PrjErr err = -1;
    EXPECT_EQ(nullptr, second.OpenPrj(u"Tour", err));
    EXPECT_EQ(prjErrPrjInUse, err);
    EXPECT_EQ(u"The project 'Tour' is open in another program. Close it there, then try again.",
              second.GetLastErrorText());
    EXPECT_FALSE(second.IsPrjOpen());
    // The refused open left no working copy of its own; only the first manager's Tour is there.
    EXPECT_EQ((strings{"Tour/"}), t.children("prog/ActiveProject"));
    // Renaming or deleting a project held open elsewhere is refused the same way, and its saved
    // files stay.
    EXPECT_EQ(prjErrPrjInUse, second.RenamePrj(u"Tour", u"Walk"));
    EXPECT_EQ(prjErrPrjInUse, second.DeletePrj(u"Tour"));
    EXPECT_TRUE(t.exists("ws/Tour/bwuser.poi"));

    EXPECT_EQ(prjErrOk, mgr.ClosePrj());
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_TRUE(mgr.GetWorkFolder().IsEmpty());
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
    // Closing released the lock, so the second manager now gets the project and the same
    // working-copy path.
    second.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    EXPECT_EQ(t.folder("prog/ActiveProject/Tour"), second.GetWorkFolder().Str());
    EXPECT_EQ(prjErrOk, second.ClosePrj());
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
    EXPECT_EQ((strings{"Tour/"}), t.children("ws")) << "no lock file or swap folder is left";

    // Reopened, the saved state is what the lists show.
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    // Only the saved image is listed, with state 0 as entries read back on open show.
    ASSERT_EQ(1, mgr.GetImageList().GetCount());
    EXPECT_EQ(u"New", mgr.GetImageList().GetName(0).Str());
    EXPECT_EQ(0, mgr.GetImageList().GetState(0));
    EXPECT_EQ(t.w("ws/Tour/attachfile/a.txt"), mgr.GetAttachFilePath(u"a.txt").Str());
}

TEST_F(WorkspaceMgrTest, SaveDoesNothingWhenTheDocumentIsNotModified) {
    openTourWithFiles();
    // The working copy changes but the document is unmarked, so SavePrj succeeds without copying
    // anything.
    writeWork("bwuser.poi", "db edited");
    EXPECT_EQ(prjErrOk, mgr.SavePrj());
    EXPECT_EQ("db v1", t.read("ws/Tour/bwuser.poi"));
}

TEST_F(WorkspaceMgrTest, StartUpRemovesStaleWorkingCopies) {
    // A working copy left behind by a crash; Init removes it but keeps ActiveProject itself.
    t.write("prog/ActiveProject/Crashed/bwuser.poi", "left by a crash");
    PrjWorkspaceMgr_C fresh;
    fresh.Init(t.folder("prog"));
    EXPECT_FALSE(t.exists("prog/ActiveProject/Crashed"));
    EXPECT_TRUE(t.exists("prog/ActiveProject"));
}

// --- failures --------------------------------------------------------------------------------

// Invariant 3: a failed save keeps the mark and the saved project as it was.
TEST_F(WorkspaceMgrTest, FailedDatabaseCopyInSaveKeepsMarkAndSavedProject) {
    openTourWithFiles();
    makeEdits();
    {
        // Opening the new copy of the database fails. The save builds the new project apart (paths
        // under new/) and swaps it in only at the end, so Tour is never touched.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Open, "new/bwuser.poi"));
        EXPECT_EQ(prjErrCopyFile, mgr.SavePrj());
    }
    // The lock file beside the open project stays; no new/ folder remains.
    EXPECT_EQ((strings{".ravlet-lock-Tour", "Tour/"}), t.children("ws")) << "the half-built project is gone";
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(mgr.AreImagesChanged());
    EXPECT_EQ("db v1", t.read("ws/Tour/bwuser.poi"));
    EXPECT_EQ("old map", t.read("ws/Tour/image/Old.jpg"));     // nothing removed yet
    EXPECT_EQ("old note", t.read("ws/Tour/attachfile/old.txt"));
    // The next save finishes the job.
    EXPECT_EQ(prjErrOk, mgr.SavePrj());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ("db edited", t.read("ws/Tour/bwuser.poi"));
    // The retry also applies the removal the failed save had held back.
    EXPECT_FALSE(t.exists("ws/Tour/image/Old.jpg"));
}

TEST_F(WorkspaceMgrTest, FailuresInSaveReturnTheirCodes) {
    // Each row names one file operation and path to fail, whether the session's flush fails too,
    // and the code SavePrj must return.
    struct row { vuFileOp_E op; const char* path; bool flush; PrjErr code; const char* why; };
    const row rows[] = {
        {vuFileOp_E::Copy, "", true, prjErrFlushDB, "counters cannot be written"},
        {vuFileOp_E::Copy, "new/image/New.jpg", false, prjErrCopyFile, "an added image cannot be copied"},
        {vuFileOp_E::Copy, "new/attachfile/a.txt", false, prjErrCopyFile, "an added attachment cannot be copied"},
        {vuFileOp_E::Remove, "new/image/Old.jpg", false, prjErrDeleteFile, "a removed image cannot be deleted"},
        {vuFileOp_E::Remove, "new/attachfile/old.txt", false, prjErrDeleteFile, "a removed attachment stays"},
        {vuFileOp_E::Link, "new/image/Old.jpg", false, prjErrCopyFile, "an unchanged file cannot be linked"},
        {vuFileOp_E::Sync, "new/bwuser.poi", false, prjErrCopyFile, "the new project cannot be flushed"},
        {vuFileOp_E::Rename, "ws/Tour", false, prjErrCopyFile, "the swap itself fails"},
    };
    openTourWithFiles();
    makeEdits();
    // Snapshot of the saved project; after every failing row it must be identical.
    const strings saved = t.list("ws/Tour");
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Reset after each row so one row's failure does not carry into the next.
        sw.failFlush = r.flush;
        {
            // A row with an empty path gets a placeholder path instead, so only the session's
            // flush fails for it.
            vuScopedFileFault_C fault(failOn(r.op, r.path[0] ? r.path : "\x01never"));
            EXPECT_EQ(r.code, mgr.SavePrj());
        }
        sw.failFlush = false;
        // The mark survives each failure, so the next row's save still has the same edits to
        // write.
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(saved, t.list("ws/Tour")) << "the saved project is exactly as it was";
        EXPECT_FALSE(mgr.GetLastErrorText().empty());
    }
    // A half-built folder whose clean-up failed too (the fault refused its deletion) goes at
    // the next start.
    PrjWorkspaceMgr_C next;
    // This setup clears any half-built folder the failing rows left; only the lock file and the
    // project remain in ws.
    setUpManager(next);
    EXPECT_EQ((strings{".ravlet-lock-Tour", "Tour/"}), t.children("ws"));
    // With no fault, the same edits now save.
    EXPECT_EQ(prjErrOk, mgr.SavePrj());
}

// Invariant 5.
TEST_F(WorkspaceMgrTest, FailedOpenOpensNothingAndLeavesNoWorkingCopy) {
    openTourWithFiles();
    mgr.ClosePrj();
    // Open count before the attempt, to show the failed copy came before the session was asked to
    // open.
    const int opensBefore = sw.opened;
    PrjErr err = -1;
    {
        // Copying the database into the new working copy fails.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Copy, "ActiveProject/Tour/bwuser.poi"));
        EXPECT_EQ(nullptr, mgr.OpenPrj(u"Tour", err));
    }
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
    EXPECT_EQ(opensBefore, sw.opened);  // the database was never reached

    sw.failOpen = true;
    mgr.OpenPrj(u"Tour", err);
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
    sw.failOpen = false;

    // A project without its database is refused; none is made in its place.
    ::unlink(t.p("ws/Tour/bwuser.poi").c_str());
    mgr.OpenPrj(u"Tour", err);
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_FALSE(t.exists("ws/Tour/bwuser.poi"));
    // A name with no project folder gives the same code.
    mgr.OpenPrj(u"Nothing", err);
    EXPECT_EQ(prjErrOpenPrj, err);
}

TEST_F(WorkspaceMgrTest, SaveAsCopiesUnsavedChangesAndOpensTheCopy) {
    openTourWithFiles();
    makeEdits();
    vuProgress_C progress;
    PrjErr err = -1;
    // SaveAsPrj must tell the document once that the old project closed.
    const int closings = doc.closings;
    // Writes a new project that includes the unsaved edits, then opens it in place of Tour; the
    // progress must reach its total.
    mgr.SaveAsPrj(u"Copy", err, &progress);
    ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    EXPECT_EQ(u"Copy", mgr.GetPrjName().Str());
    EXPECT_EQ(closings + 1, doc.closings) << "the views are told the old project closed";
    EXPECT_EQ(progress.Total(), progress.Done());
    EXPECT_EQ((strings{"attachfile/", "attachfile/a.txt", "bwuser.bwx", "bwuser.poi", "icon/", "image/",
                       "image/New.jpg"}),
              t.list("ws/Copy"));
    EXPECT_EQ("db edited", t.read("ws/Copy/bwuser.poi"));
    // The old project keeps its last saved state; only the new working copy is left.
    EXPECT_EQ("db v1", t.read("ws/Tour/bwuser.poi"));
    EXPECT_TRUE(t.exists("ws/Tour/image/Old.jpg"));
    // Only the new project's working copy remains.
    EXPECT_EQ((strings{"Copy/"}), t.children("prog/ActiveProject"));
}

TEST_F(WorkspaceMgrTest, FailedSaveAsKeepsTheOpenProjectOpenAndIntact) {
    openTourWithFiles();
    makeEdits();
    const vuWString_C work = mgr.GetWorkFolder();
    const int closings = doc.closings;
    struct row { vuFileOp_E op; const char* path; PrjErr code; };
    const row rows[] = {
        {vuFileOp_E::Copy, "new/bwuser.poi", prjErrCopyFile},   // the database copy
        {vuFileOp_E::Copy, "new/image/New.jpg", prjErrCopyFile},
        {vuFileOp_E::Rename, "ws/Copy", prjErrCreateFolder},        // the move into place
        {vuFileOp_E::Copy, "ActiveProject/Copy/bwuser.poi", prjErrOpenPrj},  // opening the copy
    };
    // Every stage, from the copies to the open of the new project, must leave Tour open with its
    // working copy and edits, no Copy folder anywhere, and the document never closed.
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        PrjErr err = -1;
        {
            vuScopedFileFault_C fault(failOn(r.op, r.path));
            EXPECT_EQ(nullptr, mgr.SaveAsPrj(u"Copy", err));
        }
        EXPECT_EQ(r.code, err);
        EXPECT_FALSE(mgr.GetLastErrorText().empty());
        EXPECT_TRUE(mgr.IsPrjOpen());
        EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());
        EXPECT_EQ(work, mgr.GetWorkFolder());
        EXPECT_FALSE(t.exists("ws/Copy"));
        EXPECT_EQ((strings{".ravlet-lock-Tour", "Tour/"}), t.children("ws"));  // no half-built copy left
        EXPECT_EQ(strings{"Tour/"}, t.children("prog/ActiveProject"));  // no staging or copy left
        EXPECT_EQ("db edited", t.read("prog/ActiveProject/Tour/bwuser.poi"));
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(closings, doc.closings) << "the open project was never closed";
    }
    // Still the same edits to save.
    EXPECT_EQ(prjErrOk, mgr.SavePrj());
    EXPECT_EQ("db edited", t.read("ws/Tour/bwuser.poi"));
    PrjErr err = -1;
    // Saving as the open project's own name in another case is refused as a name.
    EXPECT_EQ(nullptr, mgr.SaveAsPrj(u"tour", err));
    EXPECT_EQ(prjErrPrjName, err);
    mgr.ClosePrj();
    // With nothing open there is nothing to copy.
    EXPECT_EQ(nullptr, mgr.SaveAsPrj(u"Copy", err));
    EXPECT_EQ(prjErrNoProject, err);
}

// Invariant 1: a refused name changes nothing anywhere.
TEST_F(WorkspaceMgrTest, RefusedNamesGive15AndChangeNothing) {
    openTourWithFiles();
    t.write("prog/Template/Base/bwuser.bwx", "t");
    // Empty, dot names, separators, a parent path, a colon, a trailing dot or space, and a
    // reserved device name.
    const char16_t* names[] = {u"", u".", u"..", u"a/b", u"a\\b", u"../x", u"x:y", u"x.", u"x ", u"CON"};
    // Listing of the whole tree; every refused call must leave it identical.
    const strings before = t.list("");
    for (const char16_t* name : names) {
        SCOPED_TRACE(u8(name));
        PrjErr err = -1;
        EXPECT_EQ(nullptr, mgr.CreatePrj(name, err));
        EXPECT_EQ(prjErrPrjName, err);
        err = -1;
        EXPECT_EQ(nullptr, mgr.CreatePrjFromTemplate(u"Base", name, err));
        EXPECT_EQ(prjErrPrjName, err);
        err = -1;
        EXPECT_EQ(nullptr, mgr.SaveAsPrj(name, err));
        EXPECT_EQ(prjErrPrjName, err);
        EXPECT_EQ(prjErrPrjName, mgr.SavePrjAsTemplate(name));
        EXPECT_EQ(prjErrPrjName, mgr.RenamePrj(u"Tour", name));
        // No refused name closes the open project.
        EXPECT_TRUE(mgr.IsPrjOpen());
        EXPECT_EQ(before, t.list(""));
    }
}

// --- rename and delete -----------------------------------------------------------------------

TEST_F(WorkspaceMgrTest, RenameMovesTheOpenProjectAndItsSaves) {
    openTourWithFiles();
    PrjErr err = -1;
    // Creating Other opens it, so reopening Tour closes Other.
    mgr.CreatePrj(u"Other", err);  // leaves Other open
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    const vuWString_C work = mgr.GetWorkFolder();

    // Renaming to the same name succeeds and changes nothing.
    EXPECT_EQ(prjErrOk, mgr.RenamePrj(u"Tour", u"Tour"));
    // A name differing only in case counts as taken.
    EXPECT_EQ(prjErrPrjName, mgr.RenamePrj(u"Tour", u"TOUR"));  // exists without case
    EXPECT_EQ(prjErrPrjName, mgr.RenamePrj(u"Tour", u"other"));
    EXPECT_EQ(prjErrNoSuchPrj, mgr.RenamePrj(u"Nothing", u"Walk"));
    {
        // The folder move fails; the manager still reports Tour.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Rename, "ws/Walk"));
        EXPECT_EQ(prjErrRenamePrj, mgr.RenamePrj(u"Tour", u"Walk"));
    }
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());  // invariant 6

    // The old name matches without case. The working copy stays put, and only the saved-folder
    // paths follow the new name, the icon manager's included.
    EXPECT_EQ(prjErrOk, mgr.RenamePrj(u"tour", u"Walk"));
    EXPECT_EQ(u"Walk", mgr.GetPrjName().Str());
    EXPECT_EQ(work, mgr.GetWorkFolder());
    EXPECT_EQ(t.folder("ws/Walk/image"), mgr.GetSourceImageFolder().Str());
    EXPECT_EQ(t.folder("ws/Walk/icon"), ProjectIconMgr::GetInstance().GetSourceIconFolder().Str());
    EXPECT_FALSE(t.exists("ws/Tour"));

    // Renaming another project leaves the open one alone; saves go to the open one.
    EXPECT_EQ(prjErrOk, mgr.RenamePrj(u"Other", u"Else"));
    makeEdits();
    EXPECT_EQ(prjErrOk, mgr.SavePrj());
    EXPECT_EQ("db edited", t.read("ws/Walk/bwuser.poi"));
    // Edits saved after the renames go to Walk; Else keeps its first database text.
    EXPECT_EQ("db v1", t.read("ws/Else/bwuser.poi"));
}

TEST_F(WorkspaceMgrTest, DeleteClosesTheOpenProjectFirst) {
    openTourWithFiles();
    // A missing name and a parent path both give no such project, and the open project stays open.
    EXPECT_EQ(prjErrNoSuchPrj, mgr.DeletePrj(u"Nothing"));
    EXPECT_EQ(prjErrNoSuchPrj, mgr.DeletePrj(u".."));
    EXPECT_TRUE(mgr.IsPrjOpen());
    const int closings = doc.closings;
    {
        // Removing the database file fails. The delete returns prjErrDeletePrj but has already
        // closed Tour and told the document once.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Remove, "ws/Tour/bwuser.poi"));
        EXPECT_EQ(prjErrDeletePrj, mgr.DeletePrj(u"TOUR"));
    }
    EXPECT_FALSE(mgr.IsPrjOpen());  // closed even though the folder stayed
    EXPECT_EQ(closings + 1, doc.closings);
    // The retry, in any case, removes the folder and leaves no working copy.
    EXPECT_EQ(prjErrOk, mgr.DeletePrj(u"tour"));
    EXPECT_FALSE(t.exists("ws/Tour"));
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
}

// --- templates -------------------------------------------------------------------------------

TEST_F(WorkspaceMgrTest, TemplatesAreReplacedWholeAndCopiedIntoNewProjects) {
    openTourWithFiles();
    EXPECT_FALSE(mgr.TemplateExists(u"Base"));
    makeEdits();
    // The template is built from the working copy with the unsaved edits applied: New.jpg in,
    // Old.jpg left out.
    EXPECT_EQ(prjErrOk, mgr.SavePrjAsTemplate(u"Base"));
    EXPECT_TRUE(doc.modified);  // the project stays open and modified
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());
    EXPECT_EQ("db edited", t.read("prog/Template/Base/bwuser.poi"));
    EXPECT_TRUE(t.exists("prog/Template/Base/image/New.jpg"));
    EXPECT_FALSE(t.exists("prog/Template/Base/image/Old.jpg"));

    // A replacement that fails half-way leaves the old template as it was.
    writeWork("bwuser.poi", "db second");
    {
        // The copy into the new template fails half-way.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Copy, "new/attachfile/a.txt"));
        EXPECT_EQ(prjErrCopyFile, mgr.SavePrjAsTemplate(u"Base"));
    }
    EXPECT_EQ("db edited", t.read("prog/Template/Base/bwuser.poi"));
    {   // the swap fails
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Rename, "Template/Base"));
        EXPECT_EQ(prjErrDeleteTemplate, mgr.SavePrjAsTemplate(u"Base"));
    }
    EXPECT_EQ("db edited", t.read("prog/Template/Base/bwuser.poi"));
    {   // without the exchange: the new one cannot be moved into place, the old one comes back
        // With the exchange off, the lambda fails only the first rename touching Template/Base.
        // The rename that restores the old template after it is allowed through.
        FolderSwap_C::UseExchangeForTests(false);
        int calls = 0;
        const vuFileFault_F once = failOn(vuFileOp_E::Rename, "Template/Base");
        vuScopedFileFault_C fault([&](vuFileOp_E op, std::u16string_view path) { return once(op, path) && calls++ == 0; });
        EXPECT_EQ(prjErrDeleteTemplate, mgr.SavePrjAsTemplate(u"Base"));
        // Switched back so later saves use the exchange again.
        FolderSwap_C::UseExchangeForTests(true);
    }
    EXPECT_EQ("db edited", t.read("prog/Template/Base/bwuser.poi"));
    // No temporary folder is left beside the template.
    EXPECT_EQ(strings{"Base/"}, t.children("prog/Template"));
    EXPECT_EQ(prjErrOk, mgr.SavePrjAsTemplate(u"Base"));
    EXPECT_EQ("db second", t.read("prog/Template/Base/bwuser.poi"));
    EXPECT_EQ(strings{"Tour/"}, t.children("prog/ActiveProject"));

    PrjErr err = -1;
    EXPECT_EQ(nullptr, mgr.CreatePrjFromTemplate(u"base", u"New", err));  // template names are exact
    EXPECT_EQ(prjErrNoSuchTemplate, err);
    vuProgress_C progress;
    mgr.CreatePrjFromTemplate(u"Base", u"FromBase", err, &progress);
    ASSERT_EQ(prjErrOk, err);
    EXPECT_EQ(u"FromBase", mgr.GetPrjName().Str());
    EXPECT_EQ(100, progress.Percent());
    EXPECT_EQ("db second", t.read("ws/FromBase/bwuser.poi"));
    // The new project is a file-for-file copy of the template.
    EXPECT_EQ(t.list("prog/Template/Base"), t.list("ws/FromBase"));

    EXPECT_EQ(prjErrOk, mgr.DeleteTemplate(u"Base"));
    // A second delete of the same template, and a parent path, both fail with prjErrDeletePrj.
    EXPECT_EQ(prjErrDeletePrj, mgr.DeleteTemplate(u"Base"));
    EXPECT_EQ(prjErrDeletePrj, mgr.DeleteTemplate(u".."));
    mgr.ClosePrj();
    EXPECT_EQ(prjErrNoProject, mgr.SavePrjAsTemplate(u"Base"));
}

TEST_F(WorkspaceMgrTest, CreateFailuresLeaveNothingBehind) {
    PrjErr err = -1;
    // The session cannot write its files, which the manager reports as prjErrOpenPrj.
    sw.failCreate = true;
    EXPECT_EQ(nullptr, mgr.CreatePrj(u"Tour", err));
    EXPECT_EQ(prjErrOpenPrj, err);
    sw.failCreate = false;
    {
        // Moving the new project into the workspace fails.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Rename, "ws/Tour"));
        EXPECT_EQ(nullptr, mgr.CreatePrj(u"Tour", err));
        EXPECT_EQ(prjErrCreateFolder, err);
    }
    // Neither failure leaves a project or a working copy.
    EXPECT_EQ(strings{}, t.list("ws"));
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
}

// --- workspace, attachments ------------------------------------------------------------------

TEST_F(WorkspaceMgrTest, SetWorkspaceStoresOneFinalSlashAndRefusesFiles) {
    EXPECT_EQ(prjErrOk, mgr.SetWorkspace(t.folder("maps")));
    EXPECT_EQ(t.folder("maps"), mgr.GetWorkspace().Str());
    // A path without a final slash is stored with one, so both forms give the same workspace.
    EXPECT_EQ(prjErrOk, mgr.SetWorkspace(t.w("maps")));
    EXPECT_EQ(t.folder("maps"), mgr.GetWorkspace().Str());
    t.write("file", "x");
    // A file, and a path whose parents are missing, are refused with their own codes; the
    // workspace stays as it was.
    EXPECT_EQ(prjErrNotFolder, mgr.SetWorkspace(t.w("file")));
    EXPECT_EQ(prjErrCreateFolder, mgr.SetWorkspace(t.w("no/such/parent")));
    EXPECT_EQ(t.folder("maps"), mgr.GetWorkspace().Str());
}

// The open project stays where it was opened: a new workspace serves the next project operation.
TEST_F(WorkspaceMgrTest, ANewWorkspaceLeavesTheOpenProjectWhereItIs) {
    openTourWithFiles();
    t.write("other/Tour/bwuser.poi", "another workspace's Tour");
    // Switching the workspace does not move the open Tour; its saved folder stays in ws.
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(t.w("other")));
    EXPECT_EQ(t.folder("ws/Tour"), mgr.GetSourcePrjFolder().Str());
    makeEdits();
    EXPECT_EQ(prjErrOk, mgr.SavePrj()) << u8(mgr.GetLastErrorText());
    EXPECT_EQ("db edited", t.read("ws/Tour/bwuser.poi"));
    EXPECT_TRUE(t.exists("ws/Tour/image/New.jpg"));
    EXPECT_EQ((strings{"Tour/", "Tour/bwuser.poi"}), t.list("other"));
    EXPECT_EQ("another workspace's Tour", t.read("other/Tour/bwuser.poi"));

    // The new workspace's Tour is another project: renaming or deleting it leaves the open one.
    EXPECT_EQ(prjErrOk, mgr.RenamePrj(u"Tour", u"Walk"));
    EXPECT_EQ(u"Tour", mgr.GetPrjName().Str());
    EXPECT_EQ(t.folder("ws/Tour"), mgr.GetSourcePrjFolder().Str());
    EXPECT_EQ(prjErrOk, mgr.DeletePrj(u"Walk"));
    EXPECT_TRUE(mgr.IsPrjOpen());
}

TEST_F(WorkspaceMgrTest, AttachedFilesGetFreeNamesWithoutCase) {
    // With no project open, the result is an empty name and the text is set.
    EXPECT_TRUE(mgr.AddAttachFile(t.w("src/a.txt")).IsEmpty());  // no project open
    EXPECT_FALSE(mgr.GetLastErrorText().empty());
    openTourWithFiles();
    t.write("src/a.txt", "note a");
    t.write("src/A.TXT", "note A");
    EXPECT_EQ(u"a.txt", mgr.AddAttachFile(t.w("src/a.txt")).Str());
    EXPECT_TRUE(mgr.GetLastErrorText().empty()) << "a success clears the text";
    // Taken names compare without case: the second a.txt gets a1.txt. A.TXT clashes with a.txt,
    // and A1.TXT with a1.txt, so it gets A2.TXT in its own case.
    EXPECT_EQ(u"a1.txt", mgr.AddAttachFile(t.w("src/a.txt")).Str());
    EXPECT_EQ(u"A2.TXT", mgr.AddAttachFile(t.w("src/A.TXT")).Str());
    // The error text names the source path given.
    for (const char* source : {"src/missing.txt", "src"}) {  // nothing there; a folder
        EXPECT_TRUE(mgr.AddAttachFile(t.w(source)).IsEmpty()) << source;
        EXPECT_NE(std::u16string::npos, mgr.GetLastErrorText().find(t.w(source))) << source;
    }

    // A removed entry is reused by the next file of that name.
    const int count = mgr.GetAttachList().GetCount();
    // Removing A.txt marks the a.txt entry removed. The next a.txt takes that entry back, so the
    // list does not grow.
    EXPECT_TRUE(mgr.RemoveAttachFile(u"A.txt"));
    EXPECT_EQ(u"a.txt", mgr.AddAttachFile(t.w("src/a.txt")).Str());
    EXPECT_EQ(count, mgr.GetAttachList().GetCount());
    EXPECT_FALSE(mgr.RemoveAttachFile(u"none.txt"));

    {
        // With a.txt, a1.txt and A2.TXT taken, the next free name is a3.txt; its copy fails and no
        // entry is kept.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Copy, "a3.txt"));
        EXPECT_TRUE(mgr.AddAttachFile(t.w("src/a.txt")).IsEmpty());  // a failed copy records nothing
        EXPECT_FALSE(mgr.GetLastErrorText().empty());
    }
    EXPECT_EQ(count, mgr.GetAttachList().GetCount());

    // Closed, the unsaved entries name no file (not even one relative to the current folder).
    mgr.ClosePrj();
    EXPECT_TRUE(mgr.GetAttachFilePath(u"a1.txt").IsEmpty());
    EXPECT_TRUE(mgr.GetAttachFilePath(u"old.txt").IsEmpty());
}

// A file picked through a symbolic link is stored as the file it names: a relative link copied
// as a link dangled inside the project, an absolute one pointed out of it, and the export left
// both out. Anything but a regular file is refused, a pipe without waiting for a writer.
TEST_F(WorkspaceMgrTest, FilesPickedThroughLinksAreStoredAsTheFilesTheyName) {
    openTourWithFiles();
    t.write("src/real.txt", "note");
    t.write("src/real.png", "picture");
    ASSERT_EQ(0, ::symlink("real.txt", t.p("src/relative.txt").c_str()));
    ASSERT_EQ(0, ::symlink(t.p("src/real.txt").c_str(), t.p("src/absolute.txt").c_str()));
    ASSERT_EQ(0, ::symlink("real.png", t.p("src/Tram.png").c_str()));
    ASSERT_EQ(0, ::symlink(t.p("src").c_str(), t.p("folder-link").c_str()));
    ASSERT_EQ(0, ::mkfifo(t.p("src/pipe.txt").c_str(), 0600));
    // True only for a regular file that is not itself a link (lstat does not follow links) holding
    // exactly that text.
    const auto isPlainFileWith = [this](const std::string& rel, const std::string& text) {
        struct stat st {};
        return ::lstat(t.p(rel).c_str(), &st) == 0 && S_ISREG(st.st_mode) && t.read(rel) == text;
    };
    // Both links are stored under the link's own name as a plain copy of real.txt.
    for (const char* link : {"relative.txt", "absolute.txt"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(u16(link), mgr.AddAttachFile(t.w(std::string("src/") + link)).Str()) << u8(mgr.GetLastErrorText());
        EXPECT_TRUE(isPlainFileWith(work(std::string("attachfile/") + link).substr(t.root().size() + 1), "note"));
    }
    // A link to a folder and a named pipe are both refused, and the text names the path given.
    for (const char* other : {"folder-link", "src/pipe.txt"}) {
        EXPECT_TRUE(mgr.AddAttachFile(t.w(other)).IsEmpty()) << other;
        EXPECT_NE(std::u16string::npos, mgr.GetLastErrorText().find(t.w(other))) << other;
    }
    doc.modified = true;
    // Saved into the project, the copies are still plain files.
    ASSERT_EQ(prjErrOk, mgr.SavePrj()) << u8(mgr.GetLastErrorText());
    EXPECT_TRUE(isPlainFileWith("ws/Tour/attachfile/relative.txt", "note"));
    EXPECT_TRUE(isPlainFileWith("ws/Tour/attachfile/absolute.txt", "note"));

    // File > Import Icons of a linked picture: the pool gets the picture.
    EXPECT_EQ(u"Tram", IconMgr::ImportIconFile(SystemPoolIconMgr::GetInstance(), t.w("src/Tram.png")).Str());
    EXPECT_TRUE(isPlainFileWith("prog/icon/Tram.png", "picture"));
    EXPECT_TRUE(IconMgr::ImportIconFile(SystemPoolIconMgr::GetInstance(), t.w("src/pipe.txt")).IsEmpty());
    // An icon of the pool that is itself a link goes into the project as its picture.
    ASSERT_EQ(0, ::symlink(t.p("src/real.png").c_str(), t.p("prog/icon/Ferry.png").c_str()));
    EXPECT_EQ(u"Ferry", ProjectIconMgr::GetInstance().AddIconFromPool(u"Ferry").Str());
    EXPECT_TRUE(isPlainFileWith(work("icon/Ferry.png").substr(t.root().size() + 1), "picture"));
}

// A workspace the user keeps elsewhere through a link to a folder is a folder: it was refused
// as "not a directory". Projects in it are made, saved, listed, renamed and deleted as anywhere.
TEST_F(WorkspaceMgrTest, AWorkspaceThatIsALinkToAFolderIsAFolder) {
    ::mkdir(t.p("elsewhere").c_str(), 0700);
    ASSERT_EQ(0, ::symlink(t.p("elsewhere").c_str(), t.p("linked").c_str()));
    t.write("file", "x");
    ASSERT_EQ(0, ::symlink(t.p("file").c_str(), t.p("file-link").c_str()));
    // With or without a final slash, the link's own path is stored with one slash, not the folder
    // it points to.
    for (const char* given : {"linked", "linked/"}) {
        EXPECT_EQ(prjErrOk, mgr.SetWorkspace(t.w(given))) << u8(mgr.GetLastErrorText());
        EXPECT_EQ(t.folder("linked"), mgr.GetWorkspace().Str());
    }
    // A link to a file is refused like the file itself.
    EXPECT_EQ(prjErrNotFolder, mgr.SetWorkspace(t.w("file-link")));
    EXPECT_EQ(t.folder("linked"), mgr.GetWorkspace().Str());
    PrjErr err = -1;
    mgr.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    writeWork("bwuser.poi", "db edited");
    doc.modified = true;
    ASSERT_EQ(prjErrOk, mgr.SavePrj()) << u8(mgr.GetLastErrorText());
    // Saves land in the linked folder.
    EXPECT_EQ("db edited", t.read("elsewhere/Tour/bwuser.poi"));
    FileNameList projects;
    // Listing the workspace through the link finds the one project.
    EXPECT_EQ(1, prjListFolders(mgr.GetWorkspace(), projects));
    EXPECT_EQ(prjErrOk, mgr.RenamePrj(u"Tour", u"Walk"));
    EXPECT_TRUE(t.exists("elsewhere/Walk/bwuser.poi"));
    EXPECT_EQ(prjErrOk, mgr.DeletePrj(u"Walk"));
    EXPECT_EQ(strings{}, t.list("elsewhere"));
    EXPECT_TRUE(std::filesystem::is_symlink(t.p("linked"))) << "the link itself stays";
}

// The program folder of a first start on an account without ~/.local: made with every folder
// on its way, with the folders the store keeps in it. A folder that cannot be made is said.
TEST(WorkspaceMgrInit, MakesTheProgramFolderWithItsParentsAndSaysWhatItCannot) {
    // No program folder exists yet. Init makes it and its parents, then ActiveProject, Template
    // and icon inside it.
    tempTree t;
    PrjWorkspaceMgr_C mgr;
    EXPECT_EQ(prjErrOk, mgr.Init(t.folder("home/.local/share/ravlet"))) << u8(mgr.GetLastErrorText());
    EXPECT_EQ((strings{"ActiveProject/", "Template/", "icon/"}), t.list("home/.local/share/ravlet"));
    // A file in a parent's place makes Init fail with prjErrCreateFolder and a text naming that
    // file's path.
    t.write("blocked", "a file where a folder should be");
    PrjWorkspaceMgr_C other;
    EXPECT_EQ(prjErrCreateFolder, other.Init(t.folder("blocked/ravlet")));
    EXPECT_NE(std::string::npos, u8(other.GetLastErrorText()).find(t.p("blocked"))) << u8(other.GetLastErrorText());
}

}  // namespace

// --- with the project database itself --------------------------------------------------------

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"

namespace {

// No session factory is set, so the manager opens the real project database; GetPrjDBHandle gives
// its handle.
class WorkspaceMgrDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        mgr.Init(t.folder("prog"));
        ASSERT_EQ(prjErrOk, mgr.SetWorkspace(t.w("ws")));
        mgr.SetDocument(&doc);
    }
    // The number of maps kwnQueryMaps reports for the open project with these arguments.
    int ordinaryMaps() {
        kwnObjList_S list;
        return kwnQueryMaps(mgr.GetPrjDBHandle()->db.get(), &list, 1, 0, 0);
    }
    tempTree t;
    scriptDoc doc;
    PrjWorkspaceMgr_C mgr;
};

TEST_F(WorkspaceMgrDBTest, SavedMapsAreThereAfterReopening) {
    PrjErr err = -1;
    // Create returns the database object, the same one GetPrjDB reports.
    PrjDB_C* db = mgr.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    ASSERT_NE(nullptr, db);
    EXPECT_EQ(db, mgr.GetPrjDB());
    ASSERT_NE(nullptr, mgr.GetPrjDBHandle());
    EXPECT_EQ(emptyProject, t.list("ws/Tour"));
    EXPECT_EQ(0, ordinaryMaps());

    // A map written through the database handle reaches the saved project only once the document
    // is marked and SavePrj runs.
    ASSERT_NE(nullptr, kwnNewMap(mgr.GetPrjDBHandle()->db.get(), u"Harbour", u"Harbour.jpg"));
    doc.modified = true;
    ASSERT_EQ(prjErrOk, mgr.SavePrj()) << u8(mgr.GetLastErrorText());
    EXPECT_EQ(prjErrOk, mgr.ClosePrj());

    ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    EXPECT_EQ(1, ordinaryMaps());

    // A map added and not saved is gone after closing.
    kwnNewMap(mgr.GetPrjDBHandle()->db.get(), u"Lost", u"Lost.jpg");
    mgr.ClosePrj();
    mgr.OpenPrj(u"Tour", err);
    EXPECT_EQ(1, ordinaryMaps());
}

// Invariant 5 with the real database layer, which would make a new empty database.
TEST_F(WorkspaceMgrDBTest, ABrokenProjectIsNeverOpened) {
    PrjErr err = -1;
    mgr.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    mgr.ClosePrj();
    // A header that is not a header and an empty database: the open must fail rather than start a
    // new database in them.
    t.write("ws/Bad/bwuser.bwx", "not a header");
    t.write("ws/Bad/bwuser.poi", "");
    EXPECT_EQ(nullptr, mgr.OpenPrj(u"Bad", err));
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_FALSE(mgr.IsPrjOpen());

    ::unlink(t.p("ws/Tour/bwuser.poi").c_str());
    // With the database file gone the open fails, and no file is created in its place.
    EXPECT_EQ(nullptr, mgr.OpenPrj(u"Tour", err));
    EXPECT_EQ(prjErrOpenPrj, err);
    EXPECT_FALSE(t.exists("ws/Tour/bwuser.poi"));
    // Neither failed open leaves a working copy.
    EXPECT_EQ(strings{}, t.list("prog/ActiveProject"));
}

}  // namespace
