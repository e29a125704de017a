/*
 * Runs each fatal-exit case in a child process through runInChild and compares the child's
 * standard output and exit code with the row. A fatal call therefore ends only the child and not
 * the test binary, so later rows still run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/vusys/vuFatal.h"
#include "childRun.h"

TEST(vuFatal, WritesTheMessageToStandardOutputAndExitsWithOne) {
    struct fatalCase { std::function<void()> body; std::string out; const char* why; };
    const std::string longText(5000, 'x');
    const fatalCase cases[] = {
        {[] { vuFatalError("Cannot open %s (%d)", "bwuser.poi", 14); },
         "Cannot open bwuser.poi (14)\n", "formatted message and one line break"},
        {[] { vuAssertFailed("vuXml.cpp", 212); },
         "Assertion failed in file vuXml.cpp, line 212.\n\n", "assertion text ends with its own line break"},
        {[] { vuAssertFailed(nullptr, 7); }, "Assertion failed.\n\n", "no file name"},
        {[] { VU_ASSERT(1 + 1 == 2); std::fputs("still running", stdout); }, "still running",
         "a holding assertion does nothing"},
        {[] { std::fputs("pending ", stdout); vuFatalError("stop"); }, "pending stop\n",
         "output written before is flushed too"},
        {[&] { vuFatalError("%s", longText.c_str()); }, longText + "\n", "a long message is not cut"},
    };
    for (const fatalCase& c : cases) {
        const childResult r = runInChild(c.body);
        EXPECT_EQ(c.out, r.out) << c.why;
        // The expected exit code is keyed on the expected text. Only the "still running" row must
        // exit 0, and renaming that text would make this check expect exit 1 for it.
        EXPECT_EQ(c.out == "still running" ? 0 : 1, r.exitCode) << c.why;
    }
}
