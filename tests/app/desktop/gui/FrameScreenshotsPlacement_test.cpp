// A picture for people, not a check: with a window manager on the display (scripts/screenshots/
// desktop.sh runs this one under one), the main frame maximised and the Project Manager opened
// with no placement stored: it opens centred on the frame. Skipped outside scripts/screenshots.
#include <gtest/gtest.h>

#include "app/desktop/gui/ProjectDlgs.h"
#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

TEST(FramePlacementScreenshots, TheProjectManagerOverTheMaximisedFrame) {
    const guitest::screenshotDirs_S dirs = guitest::screenshotDirs();
    if (dirs.out.empty()) GTEST_SKIP() << "pictures only for scripts/screenshots";
    guitest::screenshotEnv<> shots;
    ASSERT_NO_FATAL_FAILURE(shots.open(dirs.demo));
    CMainFrame* frame = shots.env.frame;
    frame->Maximize();
    guitest::settle();
    CPrjMgrDlg manager(frame, shots.env.doc);
    manager.PlaceAsStored();
    manager.Show();
    guitest::settle();
    EXPECT_TRUE(guitest::shot(dirs.out, "30-project-manager-maximised-frame"));
    manager.Hide();
}

}  // namespace
