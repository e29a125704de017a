// Pictures for people, not checks (scripts/screenshots/desktop.sh): the demo project's global
// map shown, with the calibrated map drawn in the Overview pane, and the frame made 800 x 600,
// where the panes give way to the map area. Skipped outside scripts/screenshots.
#include <gtest/gtest.h>

#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

using guitest::FrameScreenshots;
using guitest::settle;
using guitest::shot;

TEST_F(FrameScreenshots, TheGlobalMapsOverviewAndASmallFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    DocMapView_V* global = doc.OpenGlobalMapWnd();
    ASSERT_NE(nullptr, global) << "the demo's map is calibrated";
    doc.ActivateMapWnd(global);
    settle();
    EXPECT_TRUE(shot(dir, "46-overview-of-the-global-map"));
    frame->SetClientSize(800, 600);
    settle();
    EXPECT_TRUE(shot(dir, "47-frame-800x600"));
}

}  // namespace
