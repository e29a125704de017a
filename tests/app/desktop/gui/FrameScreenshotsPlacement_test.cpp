// A picture for people, not a check: with a window manager on the display (scripts/screenshots/
// desktop.sh runs this one under one), the main frame maximised and the Project Manager opened
// with no placement stored: it opens centred on the frame. Skipped outside scripts/screenshots.
#include <gtest/gtest.h>

#include "app/desktop/gui/ProjectDlgs.h"
#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

using guitest::FramePlacementScreenshots;

TEST_F(FramePlacementScreenshots, TheProjectManagerOverTheMaximisedFrame) {
    frame->Maximize();
    guitest::settle();
    CPrjMgrDlg manager(frame, doc);
    manager.PlaceAsStored();
    manager.Show();
    guitest::settle();
    EXPECT_TRUE(guitest::shot(dir, "30-project-manager-maximised-frame"));
    manager.Hide();
}

}  // namespace
