/*
 * Unit tests for AreaMapModel_C: first geometry on a bare model built from fakes, then behaviour
 * against the areaMapProject_C fixture, which supplies prj_, the maps a_, b_ and global_, the Poi
 * helper and Reread. The tests drive the model through its pen, key, timer and command entry
 * points. They then read its state, its PaintPlan, or the strings that the fake host and dialogs
 * record in calls. The expected numbers show a 240 x 268 client, so client (120, 134) is the view
 * centre and sits on the model's Centre; tests put POIs there to hit them. Edits go to the project
 * database, and Reread shows what reached the file.
 */
#include "app/handheld/tileview/AreaMapModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "base/vusys/vuFileFault.h"
#include "tests/app/handheld/tileview/areaMapTestProject.h"

namespace {

// --- geometry without a project -----------------------------------------------------------

class geometryModel_C : public ::testing::Test {
protected:
    fakeHost_C host_;
    fakeDialogs_C dialogs_;
    fakeLoader_C loader_;
    AreaMapModel_C model_{host_, dialogs_, loader_, false};
};

// Client to image is centre + (client - (120, 134)) x zoom, truncated toward zero. For example,
// client (1, 1) at zoom 1.5 gives -178.5 and -199.5, truncated to -178 and -199, so image (-78,
// -99).
TEST_F(geometryModel_C, ConversionsTruncateTowardZeroWithNegativeOffsets) {
    model_.SetClientSize(240, 268);
    struct row { float zoom; pxPoint_S centre, client, image; const char* why; };
    const row toImage[] = {
        {1.5f, {100, 100}, {1, 1}, {-78, -99}, "-178.5 truncates to -178, not -179"},
        {1.5f, {100, 100}, {239, 267}, {278, 299}, "positive halves truncate down"},
        {0.5f, {-50, -30}, {0, 0}, {-110, -97}, "negative centre"},
        {0.3f, {0, 0}, {117, 131}, {0, 0}, "-0.9 truncates to 0"},
    };
    for (const row& r : toImage) {
        model_.SetZoom(r.zoom);
        model_.SetCentre(r.centre);
        EXPECT_EQ(r.image, model_.ClientToImage(r.client)) << r.why;
    }
    // The inverse divides by the zoom. Image (-76, 100) from centre (100, 100) at zoom 1.5 gives
    // -176 / 1.5 = -117.3, truncated to -117, so client x is 120 - 117 = 3.
    const row toClient[] = {
        {1.5f, {100, 100}, {3, 134}, {-76, 100}, "-117.3 truncates to -117"},
        {0.5f, {-50, -30}, {118, 132}, {-51, -31}, "negative offsets"},
        {3.0f, {0, 0}, {120, 134}, {-1, 1}, "a third of a pixel either way is 0"},
    };
    for (const row& r : toClient) {
        model_.SetZoom(r.zoom);
        model_.SetCentre(r.centre);
        EXPECT_EQ(r.client, model_.ImageToClient(r.image)) << r.why;
    }
    model_.SetZoom(1.5f);
    model_.SetCentre({100, 100});
    // The visible rectangle is the client size times the zoom, 360 x 402, placed around the
    // centre: 100 - 180 = -80 and 100 - 201 = -101.
    EXPECT_EQ((pxRect_S::At(-80, -101, 360, 402)), model_.VisibleRect());
}

TEST_F(geometryModel_C, LabelBoxesAndText) {
    const amMetrics_S m = amMetrics_S::For(false);
    // A 40 x 12 text gets a 46-pixel box centred on x 100 (77 + 23).
    EXPECT_EQ((pxRect_S::At(77, 109, 46, 13)), amLabelBox({100, 100}, 40, 12, 7, m, false));
    EXPECT_EQ((pxRect_S::At(77, 113, 46, 12)), amLabelBox({100, 100}, 40, 12, 7, m, true))
        << "the selected label is a pixel lower and 4 pixels down";
    // Each ampersand is doubled, and a null name gives an empty text.
    EXPECT_EQ(u"Fish && Chips &&&&", amLabelText(u"Fish & Chips &&"));
    EXPECT_EQ(u"", amLabelText(nullptr));
    EXPECT_EQ(32, amMetrics_S::For(true).iconSize);
}

// With no map open the events are still consumed, but the zoom stays 1 and the plan paints only
// the background.
TEST_F(geometryModel_C, WithoutAMapNothingVisibleChanges) {
    model_.SetClientSize(240, 268);
    model_.OnPenDown({10, 10});
    model_.OnTimer(amTimerHold);
    model_.OnPenUp({10, 10});
    EXPECT_TRUE(model_.OnKeyDown(amKey_E::Left));
    EXPECT_TRUE(model_.Command(hhCmdZoomOut));
    EXPECT_TRUE(model_.Command(hhCmdFit));
    EXPECT_EQ(1.0f, model_.Zoom());
    EXPECT_TRUE(model_.PaintPlan().background);
    // The only host calls are the start and stop around the pen-down and pen-up; the hold timer
    // produces no menu.
    EXPECT_EQ((std::vector<std::string>{"start 2 500", "stop 2"}), host_.calls) << "no menu without a map";
    // An unknown command id is reported as not handled.
    EXPECT_FALSE(model_.Command(12345));
}

// --- with a project ---------------------------------------------------------------------

class AreaMapModel : public areaMapProject_C {};

TEST_F(AreaMapModel, OpenMapReadsTheIndexThroughTheStore) {
    // The record of b_ is 4800 x 2400, and opening it centres the view at zoom 1.
    model_.OpenMap(b_);
    EXPECT_EQ(4800, model_.ImageWidth());
    EXPECT_EQ(2400, model_.ImageHeight());
    EXPECT_EQ(5, model_.Tiles().Levels());
    EXPECT_EQ(u"B", model_.MapName().Str());
    EXPECT_EQ((pxPoint_S{2400, 1200}), model_.Centre());
    EXPECT_EQ(1.0f, model_.Zoom());

    // The global map has no tiles; its plane is 1000 pixels wide and opens at zoom 5.
    model_.OpenMap(global_);
    EXPECT_EQ(1000, model_.ImageWidth());
    EXPECT_EQ(5.0f, model_.Zoom());
    EXPECT_TRUE(model_.Tiles().IsEmpty());
    // Pixel (250, 750) maps to 10 + 250 / 1000 and 50 - 750 / 1000.
    const CalibGeo_S g = model_.Calibration().PixelToGeo(250, 750);
    EXPECT_NEAR(10.25, g.longitude, 1e-9);
    EXPECT_NEAR(49.25, g.latitude, 1e-9);
}

TEST_F(AreaMapModel, MissingOrBadIndexDrawsTheBackgroundNotThePreviousMap) {
    // Read as bytes from the test data folder; an empty string would mean the file is missing, so
    // that is asserted first.
    std::ifstream hostileFile(std::string(RAVLET_TEST_DATA_DIR) + "/tiles/hostile-index/index", std::ios::binary);
    const std::string hostile{std::istreambuf_iterator<char>(hostileFile), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(hostile.empty());
    struct row { const char* index; const char* why; };
    const row rows[] = {{nullptr, "no index file"}, {"2\r\n1 1 240 300 200", "version 2"},
                        {"1\r\n1 1 240 0 200", "width 0"},
                        {hostile.c_str(), "one level of one-pixel tiles: 268 million tiles at Fit"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Each row starts from no index file, then writes its own index if the row has one.
        std::filesystem::remove(folder_.Native("grid/b.jpg/index"));
        if (r.index) folder_.WriteBytes("grid/b.jpg/index", r.index);
        // Opening a_ first loads real tiles, so an empty tile set on b_ shows the old tiles were
        // dropped and not reused.
        model_.OpenMap(a_);
        ASSERT_FALSE(model_.Tiles().IsEmpty());
        model_.OpenMap(b_);
        EXPECT_TRUE(model_.Tiles().IsEmpty());
        EXPECT_EQ(4800, model_.ImageWidth()) << "the map record's size";
        recordingCanvas_C canvas;
        const amPaintPlan_S plan = model_.PaintPlan();
        model_.Tiles().Draw(canvas, 0, 0, 240, 268, plan.visible.left, plan.visible.top, plan.visible.Width(),
                            plan.visible.Height(), true);
        // The only drawing is one fill of the whole client in the background colour.
        EXPECT_EQ((std::vector<std::string>{"fill 0 0 240 268 #c6d6fd"}), canvas.ops);
    }
    // With the record's size cleared as well, the model falls back to a 1000-pixel plane.
    EXPECT_TRUE(kwnSetMapSize(b_, {0, 0}));
    model_.OpenMap(b_);
    EXPECT_EQ(1000, model_.ImageWidth()) << "no size anywhere: a 1000-pixel plane";
}

TEST_F(AreaMapModel, ZoomCommandsAndClamp) {
    struct row { float start; int command; float zoom; const char* why; };
    // Zoom counts image pixels per client pixel, so Zoom In halves it and Zoom Out doubles it, and
    // a result near 1 snaps to 1 (0.6 x 2 = 1.2). The top is 1.2 times the fit zoom. For b_ the
    // fit is max(4800 / 240, 2400 / 268) = 20, so the top is 24.
    const row rows[] = {
        {1.0f, hhCmdZoomIn, 0.5f, "0.5 is not inside the snapping range"},
        {0.5f, hhCmdZoomOut, 1.0f, "back to one to one"},
        {0.6f, hhCmdZoomOut, 1.0f, "1.2 snaps to 1.0"},
        {0.25f, hhCmdZoomOut, 0.5f, "0.5 stays"},
        {20.0f, hhCmdZoomOut, 24.0f, "1.2 times the fit of 4800 x 2400 in 240 x 268"},
        {3.0f, hhCmdOneToOne, 1.0f, "one to one"},
        {7.0f, hhCmdFit, 20.0f, "fit without the factor"},
    };
    model_.OpenMap(b_);
    for (const row& r : rows) {
        model_.SetZoom(r.start);
        EXPECT_TRUE(model_.Command(r.command));
        EXPECT_FLOAT_EQ(r.zoom, model_.Zoom()) << r.why;
    }
    EXPECT_EQ((pxPoint_S{2400, 1200}), model_.Centre()) << "fit centres the image";

    model_.SetZoom(1.0f);
    model_.ClampView(false);
    // At zoom 1 the centre may move until the 240 x 268 window reaches 1000 pixels past the image.
    // That gives x from -1000 + 120 = -880 to 4800 + 1000 - 120 = 5680, and y from -866 to 3266.
    EXPECT_EQ((pxRect_S{-880, -866, 5680, 3266}), model_.PanLimits()) << "margins of at least 1000";
    model_.SetCentre({-5000, 9000});
    model_.ClampView(false);
    // A centre far outside is clamped onto those limits on each axis.
    EXPECT_EQ((pxPoint_S{-880, 3266}), model_.Centre());
}

TEST_F(AreaMapModel, TapSelectionRadius) {
    model_.OpenMap(b_);
    struct row { float zoom; int dx, dy; bool found, selected; const char* why; };
    const row rows[] = {
        {20.0f, 99, 0, true, true, "99 image pixels away: selected"},
        {20.0f, 100, 0, true, false, "100 away: found by the query, but not closer than 100"},
        {20.0f, 0, 193, false, false, "outside the 192-pixel query"},
        {1.0f, 9, 9, true, true, "the corner of the 9-pixel square"},
        {1.0f, 10, 0, false, false, "just outside"},
        {0.05f, 1, 0, true, true, "far zoomed in: still a 1-pixel reach"},
        {0.05f, 2, 0, false, false, "a zero distance must not search the whole map"},
    };
    // Each row puts one POI at an offset from image (2000, 1000), the point under the client
    // centre, and taps the centre. It then deletes the POI and notifies the model, so the next row
    // starts with no POI.
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        model_.SetZoom(r.zoom);
        model_.SetCentre({2000, 1000});
        kwnPoiRec_S* poi = Poi(b_, 2000 + r.dx, 1000 + r.dy);
        // SelectPOIAt reports whether the area query found anything, while Selected is set only
        // for a POI strictly inside the reach.
        EXPECT_EQ(r.found, model_.SelectPOIAt({120, 134}));
        EXPECT_EQ(r.selected ? poi : nullptr, model_.Selected());
        kwnDeletePoi(poi);
        model_.OnUpdateAllViews();
    }
}

// The pen state machine, one script a row: events and the state after each.
TEST_F(AreaMapModel, PenScripts) {
    using enum amPenState_E;
    // Event letters: D, M and U are pen down, move and up; H and R fire the hold and redraw
    // timers; Z issues the zoom-rectangle command. x and y are client points.
    struct step { char event; int x, y; amPenState_E state; };
    struct script { std::vector<step> steps; std::vector<std::string> calls; const char* why; };
    const script scripts[] = {
        {{{'D', 100, 100, TapPending}, {'U', 100, 100, Idle}}, {"start 2 500", "stop 2"}, "tap"},
        {{{'D', 100, 100, TapPending}, {'M', 101, 101, TapPending}, {'M', 110, 100, Panning}, {'U', 110, 100, Idle}},
         {"start 2 500", "start 1 180", "stop 1", "stop 2", "start 1 180", "stop 1"},
         "pan: a small move pans without leaving the tap, a larger one stops the hold timer"},
        {{{'D', 50, 60, TapPending}, {'H', 0, 0, MenuShown}, {'U', 50, 60, Idle}},
         {"start 2 500", "stop 2", "menu 169 50,60"},
         "hold on empty map: the map menu, the release does nothing"},
        {{{'Z', 0, 0, ZoomRect}, {'D', 20, 20, ZoomRect}, {'M', 120, 120, ZoomRect}, {'U', 120, 120, Idle}},
         {"start 2 500", "stop 2"}, "zoom rectangle"},
        {{{'Z', 0, 0, ZoomRect}, {'D', 20, 20, ZoomRect}, {'U', 24, 60, ZoomRect}, {'Z', 0, 0, Idle}},
         {"start 2 500", "stop 2"}, "a 4 x 40 rectangle keeps the mode"},
        {{{'D', 100, 100, TapPending}, {'M', 130, 100, Panning}, {'R', 0, 0, Panning}, {'U', 130, 100, Idle}},
         {"start 2 500", "stop 2", "start 1 180", "stop 1"},
         "the redraw timer fires while panning"},
    };
    for (const script& s : scripts) {
        SCOPED_TRACE(s.why);
        // Reopening b_ resets the pen state between scripts, and the log is cleared afterwards so
        // that only the script's own calls count.
        model_.OpenMap(b_);
        host_.calls.clear();
        for (const step& st : s.steps) {
            switch (st.event) {
            case 'D': model_.OnPenDown({st.x, st.y}); break;
            case 'M': model_.OnPenMove({st.x, st.y}); break;
            case 'U': model_.OnPenUp({st.x, st.y}); break;
            case 'H': model_.OnTimer(amTimerHold); break;
            case 'R': model_.OnTimer(amTimerRedraw); break;
            case 'Z': model_.Command(hhCmdZoomRect); break;
            }
            EXPECT_EQ(st.state, model_.State()) << "after " << st.event << " " << st.x << "," << st.y;
        }
        EXPECT_EQ(s.calls, host_.calls);
        // Every script ends with a full draw and no selection, whatever modes it passed through.
        EXPECT_TRUE(model_.FullDraw());
        EXPECT_EQ(nullptr, model_.Selected());
    }
}

TEST_F(AreaMapModel, PanAndZoomRectangleResults) {
    model_.OpenMap(b_);
    model_.OnPenDown({100, 100});
    model_.OnPenMove({110, 95});
    EXPECT_FALSE(model_.FullDraw()) << "panning draws cached tiles only";
    // The pen moved (10, -5) and the centre moved (-20, +10): against the pen and twice as far.
    EXPECT_EQ((pxPoint_S{2380, 1210}), model_.Centre()) << "the map moves twice as far as the pen";
    model_.OnPenUp({110, 95});
    EXPECT_TRUE(model_.FullDraw());

    model_.OpenMap(b_);
    model_.Command(hhCmdZoomRect);
    model_.OnPenDown({20, 20});
    model_.OnPenUp({24, 60});
    // The 4 x 40 drag is too small to zoom, so its middle, client (22, 40), becomes the centre:
    // 2400 - 98 = 2302 and 1200 - 94 = 1106.
    EXPECT_EQ((pxPoint_S{2302, 1106}), model_.Centre()) << "a small rectangle recentres";
    EXPECT_EQ(1.0f, model_.Zoom());
    model_.OnPenDown({20, 20});
    model_.OnPenMove({120, 120});
    const amPaintPlan_S plan = model_.PaintPlan();
    EXPECT_TRUE(plan.zoomHint);
    EXPECT_TRUE(plan.dragFrame);
    EXPECT_EQ((pxRect_S::At(20, 20, 100, 100)), plan.frame);
    model_.OnPenUp({120, 120});
    // A 100 x 100 rectangle at zoom 1 covers 100 image pixels, which are spread over the 240-pixel
    // width, so the zoom becomes 100 / 240.
    EXPECT_FLOAT_EQ(100.0f / 240.0f, model_.Zoom());
}

// The toolkit's menu takes the release that follows a hold, so the model hears no pen-up:
// the overview raised by the pen-down must not stay on the map (it showed under the menu and
// on every later paint until the next tap).
TEST_F(AreaMapModel, AHoldMenuLeavesNoOverviewBehind) {
    // Lets the fake host allow the overview, so a pen-down raises it.
    host_.overview = true;
    // A POI at the middle of b_, which lies under client (120, 134) once the map opens.
    Poi(b_, 2400, 1200);
    const struct { pxPoint_S at; const char* menu; const char* why; } rows[] = {
        {{120, 134}, "menu 177 120,134", "on a POI: the POI menu, drawn over a redraw"},
        {{20, 30}, "menu 169 20,30", "on empty map: the map menu"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        model_.OpenMap(b_);
        model_.OnPenDown(r.at);
        ASSERT_TRUE(model_.OverviewVisible()) << "a pen-down on the map raises the overview";
        // The hold fires with the pen still down, and no pen-up follows, just as when the real
        // menu takes the release.
        model_.OnTimer(amTimerHold);
        EXPECT_EQ(r.menu, host_.calls.back());
        EXPECT_FALSE(model_.OverviewVisible());
        EXPECT_FALSE(model_.PaintPlan().overview);
    }
}

TEST_F(AreaMapModel, HoldOnAPoiShowsThePoiMenuAndAddPoiUsesTheHeldPoint) {
    model_.OpenMap(b_);
    kwnPoiRec_S* poi = Poi(b_, 2400, 1200);
    model_.OnPenDown({120, 134});
    model_.OnTimer(amTimerHold);
    EXPECT_EQ(poi, model_.Selected());
    // The hold selects the POI under the pen before showing the POI menu.
    EXPECT_EQ("menu 177 120,134", host_.calls.back());
    model_.OnPenUp({120, 134});
    EXPECT_EQ(amPenState_E::Idle, model_.State());
    model_.OnContextMenu({20, 30});
    EXPECT_EQ("menu 169 20,30", host_.calls.back()) << "a right click shows the menu at once";
    model_.Command(hhCmdAddPoiOnMap);
    // The held point (20, 30) is 100 left of and 104 above the centre, giving image (2300, 1096).
    // b_ has no calibration, so the position is 0, 0.
    EXPECT_EQ("add " + std::to_string(b_->id) + " 2300,1096 0.000,0.000", dialogs_.calls.back());
    model_.OpenMap(a_);
    // On a_ the client centre sits on pixel (500, 500), whose calibrated position is (10.5, 49.5).
    model_.OnContextMenu({120, 134});
    model_.Command(hhCmdAddPoiOnMap);
    EXPECT_EQ("add " + std::to_string(a_->id) + " 500,500 10.500,49.500", dialogs_.calls.back())
        << "on a calibrated map with its longitude and latitude";
}

TEST_F(AreaMapModel, DirectionSlopes) {
    model_.OpenMap(b_);
    struct row { int dx, dy; amDirection_E dir; bool found; const char* why; };
    using D = amDirection_E;
    // Each row puts one POI at an offset from (2000, 1000), and the rows mark the cone edges. Left
    // and right accept slopes up to 5 in size (4.8 in; 5.02 and 5.2 out). Up and down need at
    // least 0.2 (0.21 in; 0.19 out).
    const row rows[] = {
        {-50, 240, D::Left, true, "slope -4.8"},   {-50, 260, D::Left, false, "slope -5.2"},
        {10, 0, D::Left, false, "to the right"},  {50, -240, D::Right, true, "slope -4.8"},
        {50, 251, D::Right, false, "slope 5.02"}, {-1, 0, D::Right, false, "to the left"},
        {100, -21, D::Up, true, "slope -0.21"},   {100, -19, D::Up, false, "slope -0.19: too flat"},
        {0, -30, D::Up, true, "straight up"},     {0, 30, D::Up, false, "below"},
        {-100, 21, D::Down, true, "slope -0.21"}, {-100, 19, D::Down, false, "too flat"},
        {700, 700, D::None, true, "no direction: no test"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        kwnPoiRec_S* poi = Poi(b_, 2000 + r.dx, 1000 + r.dy);
        // The search rectangle covers all of b_, and None accepts a POI in any direction.
        EXPECT_EQ(r.found ? poi : nullptr, model_.FindPOIInDirection({0, 0, 4800, 2400}, {2000, 1000}, false, r.dir));
        kwnDeletePoi(poi);
    }
    kwnPoiRec_S* far = Poi(b_, 1800, 1000);
    kwnPoiRec_S* near = Poi(b_, 1900, 1010);
    Poi(b_, 1900, 990);  // as near as the one before: the first one stays
    // Among the POIs to the left the nearest wins. The one at 1800 is 200 away, while the two at
    // 1900 are equally near, and of those the first one is kept.
    EXPECT_EQ(near, model_.FindPOIInDirection({0, 0, 4800, 2400}, {2000, 1000}, false, D::Left));
    (void)far;
}

TEST_F(AreaMapModel, ArrowKeysMoveTheSelectionOrTheView) {
    model_.OpenMap(b_);
    kwnPoiRec_S* left = Poi(b_, 2350, 1200);
    kwnPoiRec_S* start = Poi(b_, 2400, 1200);
    model_.ShowPOI(start);
    EXPECT_TRUE(model_.OnKeyDown(amKey_E::Left));
    EXPECT_EQ(left, model_.Selected());
    // The left POI is 50 away and inside the left cone, so the key moves the selection instead of
    // the view.
    EXPECT_EQ((pxPoint_S{2400, 1200}), model_.Centre()) << "the step was used by the selection";
    EXPECT_TRUE(model_.OnKeyDown(amKey_E::Left));
    EXPECT_EQ(left, model_.Selected());
    // With no POI further left, the key pans the view by 40 pixels.
    EXPECT_EQ((pxPoint_S{2360, 1200}), model_.Centre()) << "nothing further left: the view pans";
    // Releasing the key ends the repeat, so the next Up counts as a first press and shows no
    // overview.
    model_.OnKeyUp();

    host_.overview = true;
    model_.OnKeyDown(amKey_E::Up);
    EXPECT_FALSE(model_.OverviewVisible());
    model_.OnKeyDown(amKey_E::Up);
    EXPECT_TRUE(model_.OverviewVisible()) << "a repeated key shows the overview";
    model_.OnKeyUp();
    EXPECT_FALSE(model_.OverviewVisible());

    EXPECT_FALSE(model_.OnKeyDown(amKey_E::Return)) << "Return opens the page, then default handling";
    EXPECT_EQ("page " + std::to_string(left->id) + " 0", dialogs_.calls.back());
}

TEST_F(AreaMapModel, DragOnTheOpenCalibratedMapWritesPixelAndPosition) {
    model_.OpenMap(a_);
    // A POI under the centre of a_, selected by ShowPOI, so the pen-down is a tap on the
    // selection.
    kwnPoiRec_S* poi = Poi(a_, 500, 500);
    model_.SetCentre({500, 500});
    model_.ShowPOI(poi);
    model_.OnPenDown({120, 134});
    EXPECT_EQ(amPenState_E::TapOnSelection, model_.State());
    model_.OnPenMove({150, 134});
    EXPECT_EQ(amPenState_E::DraggingPoi, model_.State());
    EXPECT_TRUE(model_.PaintPlan().dragFrame);
    // A 30-pixel drag at zoom 1 moves the POI to pixel (530, 500), which a_'s calibration turns
    // into (10.53, 49.5).
    model_.OnPenUp({150, 134});
    const int32_t id = poi->id;
    kwnPoiRec_S* back = Reread(id);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(530, back->fLongitude);
    EXPECT_EQ(500, back->fLatitude);
    EXPECT_NEAR(10.53, back->fRealLong, 1e-9);
    EXPECT_NEAR(49.5, back->fRealLati, 1e-9);
}

TEST_F(AreaMapModel, DragOnTheGlobalMapGoesBackToTheOwnMap) {
    kwnPoiRec_S* onA = Poi(a_, 200, 300);
    // A POI on uncalibrated b_; its stored position (10.5, 49.5) puts it at (500, 500) on the
    // global plane.
    kwnPoiRec_S* onB = kwnNewPoi(prj_.db.get(), u"b", nullptr, b_, {3000, 2000}, {10.5, 49.5});
    model_.OpenMap(global_);
    model_.SetZoom(1.0f);
    struct row { kwnPoiRec_S* poi; pxPoint_S centre; int pixelX, pixelY; double lon, lat; const char* why; };
    const row rows[] = {
        {onA, {200, 300}, 210, 310, 10.21, 49.69, "a calibrated own map takes the new pixel"},
        {onB, {500, 500}, 3000, 2000, 10.51, 49.49, "an uncalibrated own map keeps its pixel"},
    };
    std::vector<int32_t> ids;
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        model_.SetCentre(r.centre);
        ASSERT_TRUE(model_.SelectPOIAt({120, 134}));
        ASSERT_EQ(r.poi, model_.Selected());
        model_.OnPenDown({120, 134});
        // Each drag moves the POI by (10, 10) global pixels, which is +0.01 in longitude and -0.01
        // in latitude.
        model_.OnPenMove({130, 144});
        ASSERT_EQ(amPenState_E::DraggingPoi, model_.State());
        model_.OnPenUp({130, 144});
        ids.push_back(r.poi->id);
    }
    // The records are read back only after both drags, so each drag must have been written by its
    // own pen-up.
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(rows[i].why);
        kwnPoiRec_S* back = Reread(ids[i]);
        ASSERT_NE(nullptr, back);
        EXPECT_NEAR(rows[i].pixelX, back->fLongitude, 1);
        EXPECT_NEAR(rows[i].pixelY, back->fLatitude, 1);
        EXPECT_NEAR(rows[i].lon, back->fRealLong, 1e-9);
        EXPECT_NEAR(rows[i].lat, back->fRealLati, 1e-9);
    }
}

TEST_F(AreaMapModel, AFailedWriteChangesNothingAndShowsTheStoreText) {
    model_.OpenMap(a_);
    kwnPoiRec_S* poi = Poi(a_, 500, 500);
    // A fingerprint of everything an edit could change, in the record and in the selection,
    // compared before and after each edit.
    auto state = [&] {
        return std::to_string(poi->deleted) + " " + std::to_string(poi->fLongitude) + "," +
               std::to_string(poi->fLatitude) + " " + std::to_string(poi->fRealLong) + "," +
               std::to_string(poi->fRealLati) + " selected " + std::to_string(model_.Selected() == poi);
    };
    struct edit { const char* what; std::function<void()> run; };
    const edit edits[] = {
        {"drag the POI", [&] {
             model_.OnPenDown({120, 134});
             model_.OnPenMove({150, 134});
             model_.OnPenUp({150, 134});
         }},
        {"delete the POI", [&] { model_.Command(hhCmdDeletePoi); }},
    };
    for (const edit& e : edits) {
        SCOPED_TRACE(e.what);
        model_.SetCentre({500, 500});
        model_.ShowPOI(poi);
        host_.prompts.errors.clear();
        const std::string before = state();
        {
            // While this object lives, every file operation fails, so the edit cannot be written.
            vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
            e.run();
        }
        // A failed write leaves both the record and the selection as they were.
        EXPECT_EQ(before, state());
        ASSERT_EQ(1u, host_.prompts.errors.size()) << "the failure is shown once";
        EXPECT_EQ(std::u16string::npos, host_.prompts.errors[0].find(u"could not be written to the project"))
            << "the store's own text: " << vuUtf16ToUtf8(host_.prompts.errors[0]);
    }
    const int32_t id = poi->id;
    kwnPoiRec_S* back = Reread(id);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(500, back->fLongitude) << "the file holds the POI as it was";
}

TEST_F(AreaMapModel, TheSelectedPoiIsHitWhereItIsDrawn) {
    model_.OpenMap(a_);
    // Its pixel and its longitude/latitude disagree (A's calibration puts the latter at 540, 540,
    // still in view).
    kwnPoiRec_S* poi = kwnNewPoi(prj_.db.get(), u"p", nullptr, a_, {500, 500}, {10.54, 49.46});
    model_.ShowPOI(poi);
    ASSERT_EQ(poi, model_.Selected());
    const amPaintPlan_S plan = model_.PaintPlan();
    ASSERT_FALSE(plan.pois.empty());
    const pxPoint_S drawn = plan.pois.back().client;
    EXPECT_EQ((pxPoint_S{120, 134}), drawn) << "drawn at its pixel";
    // A tap where the icon is drawn must hit the selection, so hit tests use the same pixel as
    // drawing and not the position.
    model_.OnPenDown(drawn);
    EXPECT_EQ(amPenState_E::TapOnSelection, model_.State()) << "a tap on its icon is a tap on the selection";
    model_.OnPenUp(drawn);
}

TEST_F(AreaMapModel, ShowPoi) {
    kwnPoiRec_S* onA = Poi(a_, 200, 300);
    model_.OpenMap(b_);
    // A POI on another map makes ShowPOI open that map and centre on the POI's pixel.
    model_.ShowPOI(onA);
    EXPECT_EQ(a_, model_.OpenMapRec()) << "its own map opens";
    EXPECT_EQ(onA, model_.Selected());
    EXPECT_EQ((pxPoint_S{200, 300}), model_.Centre());

    model_.OpenMap(global_);
    model_.ShowPOI(onA);
    EXPECT_EQ(global_, model_.OpenMapRec()) << "inside the global map: it stays";
    // a_ and the global plane both use longitude 10 + x / 1000, so the centre stays near x 200.
    EXPECT_NEAR(200, model_.Centre().x, 1);

    kwnMapRec_S* gone = kwnNewMap(prj_.db.get(), u"C", u"c.jpg");
    kwnPoiRec_S* orphan = Poi(gone, 5, 5);
    // The POI's map is deleted while the POI record stays.
    ASSERT_TRUE(kwnDeleteObj(gone));
    model_.OpenMap(b_);
    model_.ShowPOI(orphan);
    EXPECT_EQ(b_, model_.OpenMapRec()) << "a POI whose map is gone shows nothing";
    EXPECT_EQ(nullptr, model_.Selected());
}

TEST_F(AreaMapModel, ForgetsDeletedPoisAndTheClosedProject) {
    model_.OpenMap(b_);
    kwnPoiRec_S* poi = Poi(b_, 2400, 1200);
    model_.ShowPOI(poi);
    // The details page deletes the POI it is showing.
    dialogs_.onPage = [](kwnPoiRec_S* p) { kwnDeletePoi(p); };  // deleted from its page
    model_.Command(hhCmdDetails);
    EXPECT_EQ(nullptr, model_.Selected());

    kwnPoiRec_S* second = Poi(b_, 2400, 1200);
    model_.ShowPOI(second);
    kwnDeletePoi(second);  // deleted elsewhere; the program tells every view
    // The POI is deleted outside the model, which learns of it only through this notification.
    model_.OnUpdateAllViews();
    EXPECT_EQ(nullptr, model_.Selected());

    kwnPoiRec_S* third = Poi(b_, 2400, 1200);
    const int32_t id = third->id, mapId = b_->id;
    model_.ShowPOI(third);
    model_.Command(hhCmdDeletePoi);
    EXPECT_EQ(nullptr, model_.Selected());
    EXPECT_EQ(nullptr, Reread(id)) << "Delete POI writes at once";

    // The project is attached again and the map reopened by id; closing the project must then drop
    // the map, the project and the tiles.
    model_.SetProject(&prj_);
    model_.OpenMap(kwnGetLive<kwnMapRec_S>(prj_.db.get(), kwnObjMap, mapId));
    ASSERT_NE(nullptr, model_.OpenMapRec());
    model_.OnPrjClosed();
    EXPECT_EQ(nullptr, model_.OpenMapRec());
    EXPECT_EQ(nullptr, model_.Project());
    EXPECT_TRUE(model_.Tiles().IsEmpty());
    EXPECT_TRUE(model_.PaintPlan().background);
    // After the close, pen input and commands find nothing to act on and leave no selection.
    model_.OnPenDown({1, 1});
    model_.OnPenUp({1, 1});
    model_.Command(hhCmdDeletePoi);
    EXPECT_EQ(nullptr, model_.Selected());
}

TEST_F(AreaMapModel, PaintPlanLabelsAndOrder) {
    model_.OpenMap(b_);
    kwnPoiRec_S* selected = Poi(b_, 2400, 1200, u"Fish & Chips");
    // 28 more POIs near (2300, 1150), all in view together with the selected one.
    for (int i = 0; i < 28; ++i) Poi(b_, 2300 + i, 1150);
    model_.ShowPOI(selected);
    amPaintPlan_S plan = model_.PaintPlan();
    ASSERT_EQ(29u, plan.pois.size());
    EXPECT_TRUE(plan.labels) << "29 POIs in view";
    EXPECT_TRUE(plan.buttons);
    EXPECT_TRUE(plan.pois.back().selected) << "the selected POI is drawn last";
    EXPECT_EQ(u"Fish && Chips", plan.pois.back().label);
    EXPECT_EQ((pxPoint_S{120, 134}), plan.pois.back().client);
    Poi(b_, 2350, 1150);
    plan = model_.PaintPlan();
    EXPECT_FALSE(plan.labels) << "30 POIs in view: only the selection is labelled";
    // After this command the labels item reads unchecked.
    model_.Command(hhCmdLabels);
    EXPECT_FALSE(model_.IsCommandChecked(hhCmdLabels));
}

}  // namespace
