// The main of every GUI test program: wx starts once, then the tests build real windows.
// Messages go to standard error: the default log target would turn a warning into a modal box
// at the next idle, and a modal loop under a virtual display waits for ever. For the same reason
// a failed wx check fails the running test at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/support/storeReset.h"
#include "tests/support/wxTestAsserts.h"

int main(int argc, char** argv) {
    // Each line goes out as it is printed: a test that dies keeps what it said up to then.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testing::InitGoogleTest(&argc, argv);
    // One process runs every test: each starts from a clean store.
    testing::UnitTest::GetInstance()->listeners().Append(new storeResetListener_C);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxApp);
    // Standard error before wx starts: why it could not (no display) is a message of its own
    // start-up, which the default target keeps for a window that never comes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "wx did not start on the display \"%s\": no test ran\n", display ? display : "");
        return 2;
    }
    // wx put a target of its own in place as it started.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    FailTestsOnWxAsserts();
    wxInitAllImageHandlers();
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
