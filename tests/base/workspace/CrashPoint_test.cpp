// Every operation that changes a saved project, template or archive, killed after each of its
// disk-changing calls in turn (crashPoint.h), then recovered and opened as the next start would:
// the project (template, archive) is the old one or the new one exactly, never a mix.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/files/FolderSwap.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgImage.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/tiles/TilePyramid.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/support/crashPoint.h"
#include "tests/support/prjSnapshot.h"
#include "tests/support/prjTestTree.h"

namespace {

namespace fs = std::filesystem;
using prjsnap::snapshot_S;
using prjtest::u16;
using prjtest::u8;
using strings = std::set<std::string>;

bool writeJpeg(const std::string& path, int shade) {
    imgImage_C img;
    if (!img.Create(24, 16)) return false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) img.SetPixel(x, y, {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(shade), 90});
    fs::create_directories(fs::path(path).parent_path());
    std::u16string error;
    return imgSaveFile(u16(path), img.View(), imgFormat_E::Jpeg, error);
}

kwnMapRec_S* findMap(kwnDB_S* db, std::u16string_view name) {
    kwnObjList_S maps;
    kwnQueryMaps(db, &maps, 1, 0, 0);
    for (kwnMapRec_S* map : kwnListRecs<kwnMapRec_S>(maps))
        if (map->fName && name == map->fName) return map;
    return nullptr;
}

class CrashPointTest : public ::testing::Test {
protected:
    // golden/: the program folder (system icon Bus, template Base = Tour), the workspace with
    // Tour (maps Old with the POI Anchor, attachment old.txt, icon Flag), an archive exported
    // from Tour (out/Tour.bwm) and one of Tour as edited and saved (in/Tour.bwm).
    void SetUp() override {
        ASSERT_TRUE(writeJpeg(g("prog/icon/Bus.jpg"), 10));
        fs::create_directories(g("out"));
        fs::create_directories(g("in"));
        ASSERT_TRUE(writeJpeg(g("src/new.jpg"), 200));
        std::ofstream(g("src/new.txt")) << "new note";
        {
            PrjWorkspaceMgr_C mgr;
            setUp(mgr, "golden");
            PrjErr err = -1;
            mgr.CreatePrj(u"Tour", err);
            ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
            kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
            kwnMapRec_S* old = kwnNewMap(db, u"Old", u"Old.jpg");
            ASSERT_NE(nullptr, kwnNewPoi(db, u"Anchor", nullptr, old, {5, 6}, {10.25, 50.5}));
            doc.modified = true;
            ASSERT_EQ(prjErrOk, mgr.SavePrj());
            mgr.ClosePrj();
            ASSERT_TRUE(writeJpeg(g("ws/Tour/image/Old.jpg"), 60));
            std::ofstream(g("ws/Tour/attachfile/old.txt")) << "old note";
            ASSERT_TRUE(writeJpeg(g("ws/Tour/icon/Flag.jpg"), 120));
            fs::create_directories(g("prog/Template"));
            fs::copy(g("ws/Tour"), g("prog/Template/Base"), fs::copy_options::recursive);
            std::u16string why;
            ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", u16(g("out/Tour.bwm")), nullptr, why)) << u8(why);
        }
        {   // the archive to import: Tour edited and saved, in a side copy
            fs::copy(root.Native("golden"), root.Native("side"), fs::copy_options::recursive);
            PrjWorkspaceMgr_C mgr;
            setUp(mgr, "side");
            ASSERT_TRUE(openWithEdits(mgr, "side")) << u8(mgr.GetLastErrorText());
            ASSERT_EQ(prjErrOk, mgr.SavePrj());
            std::u16string why;
            ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", u16(g("in/Tour.bwm")), nullptr, why)) << u8(why);
            mgr.ClosePrj();
        }
    }

    std::string g(const std::string& rel) const { return root.Native("golden/" + rel); }
    std::string live(const std::string& rel) const { return root.Native("live/" + rel); }

    void setUp(PrjWorkspaceMgr_C& mgr, const std::string& area) {
        mgr.Init(u16(root.Native(area + "/prog")));
        ASSERT_EQ(prjErrOk, mgr.SetWorkspace(u16(root.Native(area + "/ws"))));
        mgr.SetDocument(&doc);
        mgr.SetPrompts(&prompts);
    }

    // Opens Tour and changes everything a save carries: a map (picture and record) added, the
    // old one removed, a POI added, an attachment added and one removed, an icon added from the
    // system pool and one removed.
    bool openWithEdits(PrjWorkspaceMgr_C& mgr, const std::string& area) {
        PrjErr err = -1;
        if (!mgr.OpenPrj(u"Tour", err)) return false;
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        const std::string work = u8(mgr.GetWorkFolder());
        fs::copy_file(g("src/new.jpg"), work + "image/New.jpg");
        FileNameList& images = mgr.GetImageList();
        images.SetState(images.Add(u"New", u".jpg"), fileAdded);
        mgr.SetImagesChanged();
        kwnMapRec_S* added = kwnNewMap(db, u"New", u"New.jpg");
        if (!added || !kwnNewPoi(db, u"Buoy", nullptr, added, {3, 4}, {1.5, 2.5})) return false;
        kwnMapRec_S* old = findMap(db, u"Old");
        if (!old || mgr.RemoveMapImage(old) != prjErrOk) return false;
        if (mgr.AddAttachFile(u16(root.Native(area + "/src/new.txt"))).IsEmpty()) return false;
        if (!mgr.RemoveAttachFile(u"old.txt")) return false;
        ProjectIconMgr& icons = ProjectIconMgr::GetInstance();
        if (icons.AddIconFromPool(u"Bus").IsEmpty() || icons.DeleteIcon(u"Flag") != prjErrOk) return false;
        doc.modified = true;
        return true;
    }

    void reset() {
        std::error_code ec;
        fs::remove_all(root.Native("live"), ec);
        fs::copy(root.Native("golden"), root.Native("live"), fs::copy_options::recursive);
    }

    // The next start: recovery in the program folder and the workspace.
    void recover(PrjWorkspaceMgr_C& next) { setUp(next, "live"); }

    // The project name of the live workspace as the next start finds it.
    snapshot_S project(const std::u16string& name) {
        PrjWorkspaceMgr_C next;
        recover(next);
        return prjsnap::ReadProject(next, name);
    }

    // No temporary, swap or lock name is left, and nothing but the expected names.
    void expectOnly(const std::string& folder, const strings& allowed) {
        for (const std::string& name : tree.children(folder))
            EXPECT_TRUE(allowed.count(name)) << folder << " holds " << name;
    }

    // The sweep for an operation of a manager set up on live/ (prepare) whose result is
    // checked by check; old and new are read by read() before and after a whole run.
    template <typename Read>
    void sweep(std::function<void(PrjWorkspaceMgr_C&)> prepare, std::function<void(PrjWorkspaceMgr_C&)> run, Read read,
               std::function<void()> more = {}) {
        static PrjWorkspaceMgr_C* childMgr = nullptr;
        crashPoint::sweep_S s;
        s.reset = [this] { reset(); };
        s.prepare = [&] {
            childMgr = new PrjWorkspaceMgr_C();  // never deleted: the child ends by a kill or _exit
            setUp(*childMgr, "live");
            prepare(*childMgr);
        };
        s.run = [&] { run(*childMgr); };
        reset();
        const auto oldState = read();
        const int total = crashPoint::CountCalls(s);
        ASSERT_GT(total, 0);
        const auto newState = read();
        ASSERT_FALSE(oldState == newState) << "the operation changed nothing";
        s.check = [&](int, bool finished) {
            const auto got = read();
            if (finished) {
                EXPECT_TRUE(got == newState);
            } else {
                EXPECT_TRUE(got == oldState || got == newState);
            }
            if (!(got == oldState || got == newState)) ADD_FAILURE() << describe(got);
            if (more) more();
        };
        crashPoint::Sweep(s);
        RecordProperty("crash_points", total);
    }

    static std::string describe(const snapshot_S& s) { return prjsnap::Describe(s); }
    static std::string describe(const std::string& s) { return s; }
    template <typename A, typename B>
    static std::string describe(const std::pair<A, B>& p) { return describe(p.first) + " / " + describe(p.second); }

    // In memory where the machine has it: a kill keeps the page cache, so the disk's flush speed
    // adds nothing to what a sweep shows, and its hundreds of runs take seconds instead of
    // minutes.
    testFolder_C root{"crash", "/dev/shm"};
    prjtest::scriptDoc doc;
    prjtest::scriptPrompts prompts;
    struct treeView {
        const CrashPointTest* t;
        strings children(const std::string& rel) const {
            strings out;
            std::error_code ec;
            for (auto& e : fs::directory_iterator(t->live(rel), ec))
                out.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
            return out;
        }
    } tree{this};
};

void requireEdits(bool ok) {
    if (!ok) crashPoint::ChildFailed("the edits could not be made");
}

TEST_F(CrashPointTest, Save) {
    sweep([this](PrjWorkspaceMgr_C& m) { requireEdits(openWithEdits(m, "live")); },
          [](PrjWorkspaceMgr_C& m) {
              if (m.SavePrj() != prjErrOk) crashPoint::ChildFailed("save failed");
          },
          [this] { return project(u"Tour"); },
          [this] {
              expectOnly("ws", {"Tour/"});
              EXPECT_EQ(strings{}, tree.children("prog/ActiveProject"));
          });
}

TEST_F(CrashPointTest, SaveWithoutTheExchange) {
    FolderSwap_C::UseExchangeForTests(false);
    sweep([this](PrjWorkspaceMgr_C& m) { requireEdits(openWithEdits(m, "live")); },
          [](PrjWorkspaceMgr_C& m) {
              if (m.SavePrj() != prjErrOk) crashPoint::ChildFailed("save failed");
          },
          [this] { return project(u"Tour"); }, [this] { expectOnly("ws", {"Tour/"}); });
    FolderSwap_C::UseExchangeForTests(true);
}

TEST_F(CrashPointTest, SaveAs) {
    sweep([this](PrjWorkspaceMgr_C& m) { requireEdits(openWithEdits(m, "live")); },
          [](PrjWorkspaceMgr_C& m) {
              PrjErr err = -1;
              if (!m.SaveAsPrj(u"Copy", err) && err != prjErrOk) crashPoint::ChildFailed("save as failed");
          },
          [this] { return std::make_pair(project(u"Tour"), project(u"Copy")); },
          [this] { expectOnly("ws", {"Tour/", "Copy/"}); });
}

TEST_F(CrashPointTest, SaveAsTemplateOverAnExistingTemplate) {
    sweep([this](PrjWorkspaceMgr_C& m) { requireEdits(openWithEdits(m, "live")); },
          [](PrjWorkspaceMgr_C& m) {
              if (m.SavePrjAsTemplate(u"Base") != prjErrOk) crashPoint::ChildFailed("save as template failed");
          },
          [this] {
              PrjWorkspaceMgr_C next;
              recover(next);
              return prjsnap::ReadFolder(live("prog/Template/Base"));
          },
          [this] { expectOnly("prog/Template", {"Base/"}); });
}

TEST_F(CrashPointTest, RenameTheOpenProject) {
    sweep([](PrjWorkspaceMgr_C& m) {
              PrjErr err = -1;
              if (!m.OpenPrj(u"Tour", err) && err != prjErrOk) crashPoint::ChildFailed("open failed");
          },
          [](PrjWorkspaceMgr_C& m) {
              if (m.RenamePrj(u"Tour", u"Walk") != prjErrOk) crashPoint::ChildFailed("rename failed");
          },
          [this] { return std::make_pair(project(u"Tour"), project(u"Walk")); },
          [this] { expectOnly("ws", {"Tour/", "Walk/"}); });
}

TEST_F(CrashPointTest, ExportOverAnExistingArchive) {
    sweep([this](PrjWorkspaceMgr_C& m) { requireEdits(openWithEdits(m, "live")); },
          [this](PrjWorkspaceMgr_C& m) {
              std::u16string why;
              if (ExportPrj(m, u"Tour", u16(live("out/Tour.bwm")), nullptr, why) != prjErrOk)
                  crashPoint::ChildFailed("export failed");
          },
          [this] {
              PrjWorkspaceMgr_C next;
              recover(next);
              return prjsnap::ReadArchive(live("out/Tour.bwm"));
          },
          [this] {
              expectOnly("out", {"Tour.bwm"});
              EXPECT_EQ(strings{}, tree.children("prog/ActiveProject"));
          });
}

TEST_F(CrashPointTest, ImportReplacingTheProject) {
    prompts.answer = PrjPrompts_V::answerYes;
    sweep([](PrjWorkspaceMgr_C&) {},
          [this](PrjWorkspaceMgr_C& m) {
              PrjErr err = -1;
              std::u16string why;
              if (ImportPrj(m, u16(live("in/Tour.bwm")), err, nullptr, why).IsEmpty())
                  crashPoint::ChildFailed("import failed");
          },
          [this] { return project(u"Tour"); }, [this] { expectOnly("ws", {"Tour/"}); });
}

// A map picture missing from the project while its tiles are there, rebuilt into the saved
// project when it opens: no picture or the whole one.
TEST_F(CrashPointTest, RebuildAMissingMapPictureFromItsTiles) {
    std::u16string error;
    ASSERT_TRUE(ExportTilePyramid(u16(g("ws/Tour")), {}, error)) << u8(error);
    ASSERT_TRUE(fs::remove(g("ws/Tour/image/Old.jpg")));
    sweep(
        [](PrjWorkspaceMgr_C& m) {
            PrjErr err = -1;
            if (!m.OpenPrj(u"Tour", err)) crashPoint::ChildFailed("the project did not open");
        },
        [](PrjWorkspaceMgr_C& m) {
            std::vector<vuWString_C> rebuilt;
            if (m.RebuildMapImages(m.ListMapImagesToRebuild(), nullptr, rebuilt) != prjErrOk || rebuilt.size() != 1)
                crashPoint::ChildFailed("the picture was not rebuilt");
        },
        [this] { return project(u"Tour"); });
}

}  // namespace

namespace {

// A full disk: every new byte and every new file is refused with ENOSPC. The save reports it
// and the saved project is exactly as it was, also for the next start when the user quits.
TEST_F(CrashPointTest, SaveRefusedForLackOfSpaceLeavesTheOldProject) {
    reset();
    const snapshot_S before = project(u"Tour");
    {
        PrjWorkspaceMgr_C mgr;
        setUp(mgr, "live");
        ASSERT_TRUE(openWithEdits(mgr, "live"));
        {
            vuScopedFileFault_C full([](vuFileOp_E op, std::u16string_view) {
                if (op != vuFileOp_E::Write && op != vuFileOp_E::Open && op != vuFileOp_E::MakeFolder) return false;
                errno = ENOSPC;
                return true;
            });
            EXPECT_EQ(prjErrCopyFile, mgr.SavePrj());
        }
        EXPECT_NE(std::string::npos, u8(mgr.GetLastErrorText()).find(std::strerror(ENOSPC))) << u8(mgr.GetLastErrorText());
        EXPECT_TRUE(doc.modified);
        expectOnly("ws", {"Tour/", ".ravlet-lock-Tour"});
        EXPECT_EQ(before.files, prjsnap::ReadFolder(live("ws/Tour")).files);
    }  // the user quits without saving
    EXPECT_EQ(before, project(u"Tour"));
    expectOnly("ws", {"Tour/"});
}

// A second program on the same machine: refused with the text while the first one has the
// project open, never a second working copy; the first one's save is whole afterwards.
TEST_F(CrashPointTest, ASecondProgramIsRefusedAndTheFirstSaveIsIntact) {
    reset();
    int toChild[2], toParent[2];
    ASSERT_EQ(0, ::pipe(toChild));
    ASSERT_EQ(0, ::pipe(toParent));
    std::fflush(nullptr);
    const pid_t first = ::fork();
    if (first == 0) {
        ::alarm(60);
        PrjWorkspaceMgr_C mgr;
        setUp(mgr, "live");
        char c = openWithEdits(mgr, "live") ? 'o' : 'x';
        if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(2);
        c = mgr.SavePrj() == prjErrOk ? 's' : 'x';
        mgr.ClosePrj();
        if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(1, ::read(toParent[0], &c, 1));
    ASSERT_EQ('o', c);
    {
        PrjWorkspaceMgr_C second;
        setUp(second, "live");
        PrjErr err = -1;
        EXPECT_EQ(nullptr, second.OpenPrj(u"tour", err));
        EXPECT_EQ(prjErrPrjInUse, err);
        EXPECT_EQ(u"The project 'Tour' is open in another program. Close it there, then try again.",
                  prjErrMessage(err, u"Tour").Str());
        EXPECT_EQ(prjErrMessage(err, u"Tour").Str(), second.GetLastErrorText());
        EXPECT_EQ(1u, tree.children("prog/ActiveProject").size()) << "the first program's working copy only";
        EXPECT_EQ(prjErrPrjInUse, second.RenamePrj(u"Tour", u"Walk"));
        EXPECT_EQ(prjErrPrjInUse, second.DeletePrj(u"Tour"));
        std::u16string why;
        EXPECT_EQ(prjErrPrjInUse, ExportPrj(second, u"Tour", u16(live("out/Tour.bwm")), nullptr, why));
        EXPECT_EQ(u"The project 'Tour' is open in another program. Close it there, then try again.", why);
        prompts.answer = PrjPrompts_V::answerYes;
        PrjErr importErr = -1;
        EXPECT_EQ(u"Tour2", ImportPrj(second, u16(live("in/Tour.bwm")), importErr, nullptr, why).Str()) << "not replaced";
        EXPECT_EQ(std::vector<std::string>{"Can not delete project Tour. Files locked by other applications"},
                  prompts.shown);
    }
    ASSERT_EQ(1, ::write(toChild[1], "s", 1));
    ASSERT_EQ(1, ::read(toParent[0], &c, 1));
    EXPECT_EQ('s', c);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);

    // The first program's save is the whole edited project: what the imported archive (made
    // from the same edits) holds.
    const snapshot_S saved = project(u"Tour");
    EXPECT_TRUE(saved.opened);
    EXPECT_EQ((std::vector<std::string>{"New.jpg"}), saved.images);
    EXPECT_EQ((std::vector<std::string>{"new.txt"}), saved.attachments);
    EXPECT_EQ((std::vector<std::string>{"Bus.jpg"}), saved.icons);
    EXPECT_EQ(saved.db, project(u"Tour2").db);
}

}  // namespace
