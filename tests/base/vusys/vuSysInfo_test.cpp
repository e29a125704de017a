/*
 * Checks vuSysInfo_C inside a child process, because constructing a second instance ends the
 * process through a failed assertion. The child prints "first ok" only when every property of the
 * first instance holds. The parent then expects that line, the assertion text after it, and exit
 * code 1.
 */
#include <gtest/gtest.h>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuSysInfo.h"
#include "childRun.h"

TEST(vuSysInfo, KnowsTheProgramAndEndsTheProgramOnASecondOne) {
    // All in a child: the process-wide count must start at 0 and the second object ends it.
    const childResult r = runInChild([] {
        vuSysInfo_C info;
        const std::u16string folder = info.GetProgramFolder();
        const bool good = info.GetBuildDate() == u"2006/07/30" && !folder.empty() &&
                          folder.front() == u'/' && folder.back() == u'/' &&
                          info.GetProgramFile() == u"vusys_tests" &&
                          vuFileExists(folder + info.GetProgramFile()) &&
                          vuSysInfo_C::ConstructedCount() == 1;
        std::fputs(good ? "first ok\n" : "first wrong\n", stdout);
        vuSysInfo_C second;
        std::fputs("not reached\n", stdout);
    });
    EXPECT_EQ("first ok\nAssertion failed in file ..\\..\\vuSys\\sys, line 38.\n\n", r.out);
    EXPECT_EQ(1, r.exitCode);
}
