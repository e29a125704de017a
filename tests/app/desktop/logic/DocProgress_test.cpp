// The adapter between the store's progress and the progress window: the window opens with the
// run, gets each report, and closes exactly once whichever way the work ends.
#include "app/desktop/logic/DocProgress.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using dtest::recordingProgress;

TEST(DocProgressRun, TheWindowClosesOnceHoweverTheWorkEnds) {
    struct row {
        const char* what;
        std::function<void(vuProgress_C&)> work;
        std::vector<int> percents;  // what the window showed
    };
    const row rows[] = {
        {"finished", [](vuProgress_C& p) { p.SetTotal(4); p.SetDone(1); p.Finish(); }, {0, 25, 100}},
        {"failed half way", [](vuProgress_C& p) { p.SetTotal(2); p.SetDone(1); p.End(); }, {0, 50, 50}},
        // Reports after the end (a careless caller) reach no closed window.
        {"reported after the end", [](vuProgress_C& p) { p.SetTotal(2); p.End(); p.SetDone(2); p.Finish(); }, {0, 0}},
        {"never reported", [](vuProgress_C&) {}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        recordingProgress window;
        {
            DocProgressRun_C run(&window, u"Export Project", u"/tmp/x.bwm");
            EXPECT_TRUE(window.IsOpen());
            ASSERT_NE(nullptr, run.Get());
            r.work(*run.Get());
        }
        EXPECT_EQ(1, window.opened);
        EXPECT_EQ(1, window.closed);
        EXPECT_EQ(r.percents, window.percents);
        EXPECT_EQ(u"Export Project", window.title);
    }
    DocProgressRun_C none(nullptr, u"Import Project", u"/tmp/x.bwm");
    EXPECT_EQ(nullptr, none.Get()) << "without a window the store reports nowhere";
}

}  // namespace
