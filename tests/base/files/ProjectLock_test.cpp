/*
 * Checks ProjectLock_C, which claims a project by name inside a workspace folder through a file
 * named ".ravlet-lock-" plus the name, placed beside the project folder rather than in it. The
 * tests acquire and release claims in one process. They then fork a child that holds a claim while
 * the parent is refused, kill it, and let RemoveStaleLocks clear the file it leaves. MoveTo claims
 * the new name before dropping the old one, and over-long names are hashed to fit.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "base/files/ProjectLock.h"
#include "tests/support/prjTestTree.h"

namespace {

using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;
using strings = std::set<std::string>;

// Invariants 1, 3 and 4: one holder at a time, the refusal names the project, release deletes
// the file and the next acquire gets a fresh one.
TEST(ProjectLock, OneHolderAtATimeAndReleaseLeavesNothing) {
    tempTree t;
    t.write("ws/Tour/bwuser.poi", "db");
    ProjectLock_C first, second;
    std::u16string why;
    // The root is passed with and without a trailing slash across these calls, and both forms must
    // name the same lock.
    ASSERT_EQ(ProjectLock_C::acquired, first.Acquire(t.w("ws"), u"Tour", why)) << u8(why);
    EXPECT_TRUE(ProjectLock_C::IsHeld(t.w("ws/"), u"Tour"));
    EXPECT_EQ((strings{".ravlet-lock-Tour", "Tour/"}), t.children("ws"));
    // A second object in the same process is refused too, so the claim does not depend on which
    // process asks.
    EXPECT_EQ(ProjectLock_C::heldElsewhere, second.Acquire(t.w("ws/"), u"Tour", why));
    EXPECT_EQ(u"The project 'Tour' is open in another program. Close it there, then try again.", why);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(ProjectLock_C::acquired, second.Acquire(t.w("ws"), u"Walk", why)) << "other names are free";

    first.Release();
    EXPECT_EQ((strings{".ravlet-lock-Walk", "Tour/"}), t.children("ws"));
    EXPECT_FALSE(ProjectLock_C::IsHeld(t.w("ws"), u"Tour"));
    EXPECT_EQ(ProjectLock_C::acquired, first.Acquire(t.w("ws"), u"Tour", why));
}

// Invariant 2: the claim of a killed program ends with it; its file is stale and is removed.
TEST(ProjectLock, TheClaimDiesWithTheProcess) {
    tempTree t;
    t.write("ws/Tour/bwuser.poi", "db");
    // The pipe makes the parent wait until the child reports 'y' (claimed) or 'n', so the refusal
    // checked below is not a race.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        ProjectLock_C lock;
        std::u16string why;
        const char c = lock.Acquire(t.w("ws"), u"Tour", why) == ProjectLock_C::acquired ? 'y' : 'n';
        // _exit skips the exit handlers and static destructors of the forked copy of the test
        // runner.
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(1, ::read(ready[0], &c, 1));
    ASSERT_EQ('y', c);
    ProjectLock_C lock;
    std::u16string why;
    EXPECT_EQ(ProjectLock_C::heldElsewhere, lock.Acquire(t.w("ws"), u"Tour", why));
    EXPECT_EQ(0, ProjectLock_C::RemoveStaleLocks(t.w("ws"))) << "a held lock is not stale";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(t.exists("ws/.ravlet-lock-Tour")) << "the killed program could not delete it";
    EXPECT_EQ(1, ProjectLock_C::RemoveStaleLocks(t.w("ws")));
    EXPECT_EQ(ProjectLock_C::acquired, lock.Acquire(t.w("ws"), u"Tour", why));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(ProjectLock, MoveToTakesTheNewNameFirstAndLongNamesAreHashed) {
    tempTree t;
    t.write("ws/Tour/bwuser.poi", "db");
    ProjectLock_C lock, other;
    std::u16string why;
    ASSERT_EQ(ProjectLock_C::acquired, lock.Acquire(t.w("ws"), u"Tour", why));
    ASSERT_EQ(ProjectLock_C::acquired, other.Acquire(t.w("ws"), u"Busy", why));
    EXPECT_EQ(ProjectLock_C::heldElsewhere, lock.MoveTo(u"Busy", why));
    EXPECT_NE(std::u16string::npos, why.find(u"'Busy'")) << u8(why);
    EXPECT_EQ(u"Tour", lock.GetName().Str()) << "the old claim stays on failure";
    EXPECT_EQ(ProjectLock_C::acquired, lock.MoveTo(u"Walk", why));
    EXPECT_FALSE(ProjectLock_C::IsHeld(t.w("ws"), u"Tour"));
    EXPECT_TRUE(ProjectLock_C::IsHeld(t.w("ws"), u"Walk"));

    // With the 13-character prefix the plain file name would be 263 bytes, past the 255 checked
    // below.
    const std::u16string longName(250, u'n');  // a legal project name; with the prefix too long
    const vuWString_C file = ProjectLock_C::LockFileName(longName);
    EXPECT_LE(u8(file).size(), 255u);
    EXPECT_EQ(file, ProjectLock_C::LockFileName(longName));
    // Names that differ only in their last character must still give different files.
    EXPECT_NE(file, ProjectLock_C::LockFileName(std::u16string(249, u'n') + u"m"));
    EXPECT_EQ(ProjectLock_C::acquired, other.Acquire(t.w("ws"), longName, why)) << u8(why);
}

}  // namespace
