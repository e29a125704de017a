/*
 * Checks how working folders are claimed under a root. ClaimWorkingFolder takes the first name of
 * the form base, base2, base3 and so on whose folder does not exist yet, and marks it with a
 * ravlet.lock file. IsWorkingFolderHeld and RemoveStaleWorkingFolders tell held folders apart from
 * ones left by ended programs. holdingChild forks a process that claims a folder, reports the name
 * through one pipe, and holds the claim until the parent closes the other pipe.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/files/WorkingCopy.h"
#include "tests/support/prjTestTree.h"

namespace {

using prjtest::tempTree;
using prjtest::u8;

// A child process that claims a working folder and holds it until released.
class holdingChild {
public:
    // If a pipe cannot be made, no child starts and name() returns an empty string.
    holdingChild(const std::u16string& root, const std::u16string& name) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        // Flushing before fork keeps buffered output from being written twice, once by each
        // process.
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(20);  // never outlives a broken test
            // Pipes of other children would keep them waiting for an end that never comes.
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != ready[1] && fd != release[0]) ::close(fd);
            }
            WorkingFolder_C folder;
            std::u16string why;
            const std::string got = ClaimWorkingFolder(root, name, 1001, folder, why) ? u8(folder.GetName()) : "";
            const std::string line = got + "\n";
            if (::write(ready[1], line.data(), line.size()) < 0) ::_exit(2);
            char c;
            // Blocks until the parent closes the write end, at which point read returns 0; the
            // claim is held all that time.
            while (::read(release[0], &c, 1) > 0) {}
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        // The parent keeps only the release writer and the ready reader; closing the other ends
        // above lets each side see end-of-file.
        release_ = release[1];
        ready_ = ready[0];
    }
    ~holdingChild() { finish(); }
    // What the child claimed; waits until it has.
    const std::string& name() {
        char c;
        while (ready_ >= 0 && ::read(ready_, &c, 1) == 1 && c != '\n') name_.push_back(c);
        if (ready_ >= 0) ::close(ready_);
        ready_ = -1;
        return name_;
    }
    void finish() {
        // Waiting for the name first keeps a child from being released before it has claimed.
        name();
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    int ready_ = -1;
    std::string name_;
};

TEST(WorkingCopyClaim, TakesTheNextFreeNameAndHoldsOnlyTheLock) {
    tempTree t;
    const std::u16string root = t.folder("root");
    ::mkdir(t.p("root").c_str(), 0755);
    // Tour3 exists as a plain folder with no lock file, so the claim passes over it.
    t.write("root/Tour3/bwuser.poi", "left by someone");

    WorkingFolder_C a, b, c;
    std::u16string why;
    ASSERT_TRUE(ClaimWorkingFolder(root, u"Tour", 1001, a, why)) << u8(why);
    ASSERT_TRUE(ClaimWorkingFolder(root, u"Tour", 1001, b, why)) << u8(why);
    ASSERT_TRUE(ClaimWorkingFolder(root, u"Tour", 1001, c, why)) << u8(why);
    EXPECT_EQ(u"Tour", a.GetName().Str());
    EXPECT_EQ(u"Tour2", b.GetName().Str());
    EXPECT_EQ(u"Tour4", c.GetName().Str());  // Tour3 is taken by another folder
    EXPECT_EQ(t.folder("root/Tour"), a.GetFolder().Str());
    // The claim creates the folder and puts only the lock file in it.
    EXPECT_EQ((std::set<std::string>{"ravlet.lock"}), t.list("root/Tour"));
    EXPECT_TRUE(IsWorkingFolderHeld(a.GetFolder()));
    // No half-made claim folders are left behind.
    EXPECT_EQ((std::set<std::string>{"Tour/", "Tour/ravlet.lock", "Tour2/", "Tour2/ravlet.lock", "Tour3/",
                                     "Tour3/bwuser.poi", "Tour4/", "Tour4/ravlet.lock"}),
              t.list("root"));
}

TEST(WorkingCopyClaim, FailsWhenEveryNameIsTaken) {
    tempTree t;
    ::mkdir(t.p("root").c_str(), 0755);
    for (const char* n : {"Tour", "Tour2", "Tour3"}) ::mkdir(t.p(std::string("root/") + n).c_str(), 0755);
    WorkingFolder_C w;
    std::u16string why;
    // With 3 as the third argument and Tour, Tour2 and Tour3 already present, no name is free, so
    // the claim must fail and give a reason.
    EXPECT_FALSE(ClaimWorkingFolder(t.folder("root"), u"Tour", 3, w, why));
    EXPECT_FALSE(w.IsHeld());
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(3u, t.list("root").size());  // nothing made, nothing left
}

// Invariant 2: processes claiming at the same moment never share a name.
TEST(WorkingCopyClaim, ConcurrentProgramsGetDistinctNames) {
    tempTree t;
    ::mkdir(t.p("root").c_str(), 0755);
    std::vector<std::unique_ptr<holdingChild>> children;
    // All six children start before any name is read, so their claims overlap in time. Each child
    // keeps its claim until it is destroyed at the end of the test.
    for (int i = 0; i < 6; ++i) children.push_back(std::make_unique<holdingChild>(t.folder("root"), u"Tour"));
    std::set<std::string> names;
    for (auto& c : children) names.insert(c->name());
    EXPECT_EQ((std::set<std::string>{"Tour", "Tour2", "Tour3", "Tour4", "Tour5", "Tour6"}), names);
}

// Invariants 1, 3 and 5: the clean-up spares what a running program holds and removes the rest.
TEST(WorkingCopyCleanUp, SparesHeldCopiesAndRemovesStaleOnes) {
    tempTree t;
    ::mkdir(t.p("root").c_str(), 0755);
    const std::u16string root = t.folder("root");
    holdingChild other(root, u"Held");
    ASSERT_EQ("Held", other.name());
    t.write("root/Held/bwuser.poi", "being edited");

    {   // A copy whose program ended: lock file present, nobody holds it.
        WorkingFolder_C crashed;
        std::u16string why;
        ASSERT_TRUE(ClaimWorkingFolder(root, u"Crashed", 1001, crashed, why));
        t.write("root/Crashed/bwuser.poi", "lost");
        // Release here leaves the folder on disk with its lock file, which makes it a stale copy
        // for the clean-up.
        crashed.Release();
    }
    t.write("root/Old/bwuser.poi", "a copy without lock file");
    ::mkdir(t.p("root/Empty").c_str(), 0755);
    t.write("root/notes.txt", "a file in the root stays");
    t.write("outside/keep.txt", "behind a link");
    ::symlink(t.p("outside").c_str(), t.p("root/link").c_str());

    // Crashed, Old and Empty are removed. The held copy, the file in the root and the link itself
    // remain.
    EXPECT_EQ(3, RemoveStaleWorkingFolders(root));
    EXPECT_EQ((std::set<std::string>{"Held/", "Held/bwuser.poi", "Held/ravlet.lock", "link", "notes.txt"}),
              t.list("root"));
    EXPECT_EQ("behind a link", t.read("outside/keep.txt"));

    other.finish();  // the other program ends: its copy is stale now
    EXPECT_EQ(1, RemoveStaleWorkingFolders(root));
    EXPECT_FALSE(t.exists("root/Held"));
}

TEST(WorkingCopyCleanUp, SparesOurOwnStagingFolderAndRemoveDeletesIt) {
    tempTree t;
    ::mkdir(t.p("root").c_str(), 0755);
    WorkingFolder_C staging;
    std::u16string why;
    ASSERT_TRUE(MakeStagingFolder(t.folder("root"), staging, why)) << u8(why);
    EXPECT_EQ(u'.', staging.GetName().Str()[0]);  // invariant 4
    t.write("root/" + u8(staging.GetName()) + "/project/bwuser.poi", "x");
    // The staging folder is held by this process, so the clean-up spares it and the file inside
    // it.
    EXPECT_EQ(0, RemoveStaleWorkingFolders(t.folder("root")));
    EXPECT_TRUE(t.exists("root/" + u8(staging.GetName()) + "/project/bwuser.poi"));

    const std::string name = u8(staging.GetName());
    EXPECT_TRUE(staging.Remove(why)) << u8(why);
    EXPECT_FALSE(staging.IsHeld());
    EXPECT_FALSE(t.exists("root/" + name));
}

TEST(WorkingCopyCleanUp, FailedRemoveKeepsTheFolderHeld) {
    tempTree t;
    ::mkdir(t.p("root").c_str(), 0755);
    WorkingFolder_C w;
    std::u16string why;
    ASSERT_TRUE(ClaimWorkingFolder(t.folder("root"), u"Tour", 1001, w, why));
    t.write("root/Tour/bwuser.poi", "x");
    {
        // Only the removal of bwuser.poi fails while this guard lives.
        vuScopedFileFault_C fault(prjtest::failOn(vuFileOp_E::Remove, "bwuser.poi"));
        why.clear();
        EXPECT_FALSE(w.Remove(why));
        EXPECT_NE(std::string::npos, u8(why).find("bwuser.poi")) << u8(why);
    }
    EXPECT_TRUE(w.IsHeld());
    EXPECT_TRUE(IsWorkingFolderHeld(t.folder("root/Tour")));  // the lock file is still there
    // With the fault gone, the same object removes the folder and its lock file, leaving the root
    // empty.
    EXPECT_TRUE(w.Remove(why)) << u8(why);
    EXPECT_EQ(0u, t.list("root").size());
}

}  // namespace
