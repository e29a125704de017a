// Pictures for people, not checks (scripts/screenshots/desktop.sh): the demo project's global
// map shown, with the calibrated map drawn in the Overview pane, the frame made 800 x 600,
// where the panes give way to the map area, and a calibration point chosen on the map with its
// rows in the Properties pane. Skipped outside scripts/screenshots.
#include <gtest/gtest.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/logic/FrameLayout.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnRecords.h"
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

TEST_F(FrameScreenshots, ACalibrationPointsProperties) {
    shots.options.showCalibPoint = true;
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    DocMapView_V* shown = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v != doc.GetGlobalMapWnd() && v->GetMapRec() && v->GetMapRec()->fBeCal == 1) shown = v;
    ASSERT_NE(nullptr, shown) << "the demo's map is calibrated";
    doc.Panes().ProjectTree().SelectProjectTreeItem(shown->GetMapRec());
    doc.ActivateMapWnd(shown);
    kwnObjList_S points;
    kwnGetMapCalibPnts(shown->GetMapRec(), &points);
    ASSERT_TRUE(points.head);
    ASSERT_TRUE(shown->SelectObj(points.head->rec));
    frame->BringPaneIntoView(paneProperties);
    settle();
    EXPECT_TRUE(shot(dir, "48-calibration-point-properties"));
}

}  // namespace
