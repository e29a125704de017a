// Crash-point harness: runs an operation of the store in a child process that is killed right
// after its n-th disk-changing call, for every n, so that a test can check what the next start
// of the program finds.
//
// How the calls are counted: every store function asks the file fault seam (vuFileFault.h)
// right before each call that creates, writes, flushes, renames, links or deletes something on
// disk. In the child a seam handler counts the questions; when question n + 1 comes, the n-th
// call has returned and the next one has not started, and the child kills itself with SIGKILL
// (no destructors, no atexit, no flushing of anything: what a crash leaves). n = 0 kills before
// the first call; the last n lets the operation run to its end.
//
// What stays true in the child: the page cache keeps what was written, as after a program
// crash (not a power cut; the order of flushes is checked by reading the code's comments and by
// the fallback path without the exchange).
//
// Use (see tests/base/workspace/CrashPoint_test.cpp):
//
//     crashPoint::Sweep({
//         .reset   = [&] { /* parent: put the fixture on disk afresh */ },
//         .prepare = [&] { /* child, not counted: open the project, make the edits */ },
//         .run     = [&] { /* child, counted: the operation */ },
//         .check   = [&](int n, bool finished) { /* parent: recover as the next start and
//                                                   compare with the old and the new state */ },
//     });
//
// prepare and run must not use gtest assertions (the child's results are not reported): a
// failed step calls crashPoint::ChildFailed("why"), which ends the child with exit code 3, and
// the sweep reports it. Each child has a 60-second alarm.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/vusys/vuFileFault.h"

namespace crashPoint {

struct sweep_S {
    std::function<void()> reset;                       // parent, before every run
    std::function<void()> prepare;                     // child, before counting starts
    std::function<void()> run;                         // child, counted
    std::function<void(int n, bool finished)> check;   // parent, after every run
    int stride = 1;                                    // >1 samples every stride-th n (slow ops)
};

// Ends the child: a prepare or run step that did not do what the test needs.
[[noreturn]] inline void ChildFailed(const char* why) {
    std::fprintf(stderr, "crash-point child: %s\n", why);
    std::fflush(stderr);
    ::_exit(3);
}

namespace detail {

constexpr int childExitOk = 0;

// Runs prepare, then run with the counter armed; kills the child when call killAfter + 1 comes
// (killAfter < 0: never). The count reached is written to countFd. Never returns.
[[noreturn]] inline void child(const sweep_S& s, int killAfter, int countFd) {
    ::alarm(60);
    s.prepare();
    static int calls = 0;
    static int limit = 0;
    calls = 0;
    limit = killAfter;
    vuSetFileFault([](vuFileOp_E, std::u16string_view) {
        if (limit >= 0 && calls == limit) ::kill(::getpid(), SIGKILL);
        ++calls;
        return false;
    });
    s.run();
    vuSetFileFault({});
    const std::string text = std::to_string(calls);
    if (::write(countFd, text.data(), text.size()) < 0) ::_exit(4);
    ::_exit(childExitOk);
}

struct outcome_S {
    bool killed = false;   // died by SIGKILL at the crash point
    bool ok = false;       // exited normally with code 0
    int exitCode = -1;     // when it exited
    int calls = -1;        // disk-changing calls counted, when it ran to the end
};

inline outcome_S runChild(const sweep_S& s, int killAfter) {
    outcome_S out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return out;
    if (pid == 0) {
        ::close(fds[0]);
        child(s, killAfter, fds[1]);
    }
    ::close(fds[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) {
        out.exitCode = WEXITSTATUS(status);
        out.ok = out.exitCode == childExitOk;
    }
    if (out.ok && !text.empty()) out.calls = std::stoi(text);
    return out;
}

}  // namespace detail

// The number of disk-changing calls the operation makes when it runs to its end (the fixture
// is reset before and after). -1 when the child failed.
inline int CountCalls(const sweep_S& s) {
    s.reset();
    const detail::outcome_S out = detail::runChild(s, -1);
    return out.ok ? out.calls : -1;
}

// Runs the operation once killed after its n-th disk-changing call for every n from 0 to the
// total (the last run finishes), with reset before and check after each. Returns the total.
inline int Sweep(const sweep_S& s) {
    const int total = CountCalls(s);
    EXPECT_GT(total, 0) << "the operation failed in its child, or changed nothing";
    if (total <= 0) return total;
    std::vector<int> points;
    for (int n = 0; n < total; n += s.stride > 0 ? s.stride : 1) points.push_back(n);
    points.push_back(total);
    for (const int n : points) {
        SCOPED_TRACE("killed after disk-changing call " + std::to_string(n) + " of " + std::to_string(total));
        s.reset();
        const detail::outcome_S out = detail::runChild(s, n);
        const bool finished = out.ok;
        EXPECT_TRUE(out.killed || out.ok) << "the child failed (exit code " << out.exitCode << ")";
        if (n < total) {
            EXPECT_TRUE(out.killed) << "the operation made fewer calls than counted";
        }
        s.check(n, finished);
        if (::testing::Test::HasFatalFailure()) break;
    }
    return total;
}

}  // namespace crashPoint
