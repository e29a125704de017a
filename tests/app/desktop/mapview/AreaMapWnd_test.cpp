/*
 * Checks the rectangle mapping and the map view's behaviour through a test view that records what
 * the view reports: zoom steps, fit, scroll steps, the mouse modes for panning, selecting,
 * dragging, area zoom and click actions, the centring of a map smaller than the window, and the
 * global map's size. Each test builds its own pointView, gives it a client size with OnSize and
 * usually an image with GiveImage. It then drives the view by calls and reads back the viewport,
 * the mouse mode and the recorded counters. Mouse events come in the order a window sends them:
 * move, press, moves, release.
 */
#include "app/desktop/mapview/AreaMapWnd.h"

#include <gtest/gtest.h>

#include "tests/app/desktop/mapview/mapViewTestUtil.h"

using mvtest::pointView;

namespace {

// ---------------------------------------------------------------- the rectangle mapping

struct mapCase {
    // The point is mapped from the first rectangle into the second; want is the expected result
    // and why names the case in the failure trace.
    mvPoint_S p;
    mvRect_S from, to;
    mvPoint_S want;
    const char* why;
};

TEST(MapRectToRect, TruncatesTowardZero) {
    const mapCase cases[] = {
        {{1, 1}, {0, 0, 100, 100}, {-25, -25, 25, 25}, {-24, -24}, "-24.5 truncates to -24, not -25"},
        {{99, 99}, {0, 0, 100, 100}, {-25, -25, 25, 25}, {24, 24}, "24.5 truncates to 24"},
        {{-24, 3}, {-25, -25, 25, 25}, {0, 0, 100, 100}, {2, 56}, "negative offset of the source"},
        {{0, 0}, {0, 0, 400, 400}, {0, -400, 1600, 1200}, {0, -400}, "corner to corner"},
        {{3, 3}, {0, 0, 0, 10}, {5, 5, 50, 50}, {5, 18}, "no width: every x lands on to.left"},
        {{1, 2}, {0, 0, 3, 3}, {0, 0, 1, 1}, {0, 0}, "a third and two thirds both truncate to 0"},
    };
    for (const mapCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.want, MapRectToRect(c.p, c.from, c.to));
    }
    // The inverse name gives the same point for the third case's arguments: (-24 + 25) * 100 / 50
    // = 2 and (3 + 25) * 2 = 56.
    EXPECT_EQ((mvPoint_S{2, 56}), RectToMapRect({-24, 3}, {-25, -25, 25, 25}, {0, 0, 100, 100}));
}

// ---------------------------------------------------------------- zoom steps

TEST(AreaMapWnd, ZoomInWrapGoesFrom400To10AndKeepsTheCentre) {
    pointView v;
    v.OnSize(200, 100);
    v.Viewport().SetVisibleRect({400, 450, 600, 550});
    v.SetZoom(400);
    // The counter is read first so that a ZoomIn at the top step can be shown to report no change
    // at all.
    const int changes = v.zoomChanges;
    v.ZoomIn();
    EXPECT_EQ(400, v.Viewport().GetZoom());
    EXPECT_EQ(changes, v.zoomChanges) << "no zoom change at the top without wrap";
    // The wrap applies to this one call: it takes 400 to the bottom step 10 and leaves the visible
    // rectangle as it was, and the next ZoomIn climbs normally to 25.
    v.ZoomInWrap();
    EXPECT_EQ(10, v.Viewport().GetZoom());
    EXPECT_EQ((mvRect_S{400, 450, 600, 550}), v.Viewport().GetVisibleRect());
    v.ZoomIn();  // the wrap was only for that call
    EXPECT_EQ(25, v.Viewport().GetZoom());
}

// ---------------------------------------------------------------- fit

TEST(AreaMapWnd, FitWithoutImageOrWithoutClientAreaDoesNothing) {
    pointView noImage;
    noImage.OnSize(400, 400);
    noImage.SetZoom(150);
    noImage.ZoomToFit();
    EXPECT_EQ(150, noImage.Viewport().GetZoom());

    // With an image but no client area, fit keeps the default zoom of 100 and reports no view
    // change.
    pointView noClient;
    noClient.GiveImage(1000, 1000);
    noClient.OnSize(0, 0);
    noClient.ZoomToFit();
    EXPECT_EQ(100, noClient.Viewport().GetZoom());
    EXPECT_EQ(0, noClient.viewChanges);
}

TEST(AreaMapWnd, ScrollCommandsStepATenthOfTheWindow) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(4000, 4000);
    // The step is a tenth of the host window's size, rounded down: 402 / 10 = 40 and 302 / 10 =
    // 30.
    v.host.windowSize = {402, 302};
    const mvRect_S start = v.Viewport().GetVisibleRect();
    v.ScrollStep(AreaMapWnd_V::scrollRight);
    v.OnKeyDown(AreaMapWnd_V::keyDown);
    EXPECT_EQ(start.Offset(40, 30), v.Viewport().GetVisibleRect());
    // At 50 % the same 40 client pixels are 80 image pixels, so x ends at 40 - 80.
    v.SetZoom(50);
    v.ScrollStep(AreaMapWnd_V::scrollLeft);
    EXPECT_EQ(start.Offset(40 - 80, 30), v.Viewport().GetVisibleRect()) << "at 50 % a client pixel is two image pixels";
    // 9 / 10 rounds down to 0, so the step moves nothing.
    v.host.windowSize = {9, 9};
    v.ScrollStep(AreaMapWnd_V::scrollUp);
    EXPECT_EQ(start.Offset(-40, 30), v.Viewport().GetVisibleRect()) << "a step of 0 scrolls nothing";
}

// ---------------------------------------------------------------- the mouse

TEST(AreaMapWnd, ClickOnNothingHidesTheTipAndSelectsNothing) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    // The tip is marked shown first so that the release on empty map can be seen to hide it.
    v.tipShown = true;
    v.Mouse().OnLButtonDown({50, 50});
    EXPECT_EQ(mousePanning, v.Mouse().GetMode());
    EXPECT_TRUE(v.host.captured);
    v.Mouse().OnLButtonUp({50, 50});
    EXPECT_FALSE(v.host.captured);
    EXPECT_FALSE(v.tipShown);
    EXPECT_EQ(-1, v.selected);
}

TEST(AreaMapWnd, ClickOnAnObjectSelectsItAndShowsTheTip) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    v.objects = {{100, 100}};
    // The pointer, two pixels off the object at (100, 100), must hover over it before the press
    // for the press to take the object.
    v.Mouse().OnMouseMove({102, 101});
    EXPECT_EQ(mouseObjectUnder, v.Mouse().GetMode());
    v.Mouse().OnLButtonDown({102, 101});
    EXPECT_EQ(mouseObjectPressed, v.Mouse().GetMode());
    // The press starts the drag timer; the release stops it when no drag began.
    EXPECT_EQ(mapMouse_C::dragTimerMs, v.host.timerMs);
    v.Mouse().OnLButtonUp({102, 101});
    EXPECT_EQ(0, v.selected);
    EXPECT_TRUE(v.tipShown);
    EXPECT_TRUE(v.moves.empty());
    EXPECT_EQ(0, v.host.timerMs) << "the timer ends with the button";
}

TEST(AreaMapWnd, PanMovesTheVisibleRectangleAgainstThePointer) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    const mvRect_S start = v.Viewport().GetVisibleRect();
    // The pan follows the pointer's net travel up to the release point: x from 200 to 160 is 40
    // left, y ends where it began, so the view moves 40 right at 100 %.
    v.Mouse().OnLButtonDown({200, 150});
    v.Mouse().OnMouseMove({190, 140});
    v.Mouse().OnMouseMove({170, 150});
    EXPECT_TRUE(v.Mouse().IsPanned());
    v.Mouse().OnLButtonUp({160, 150});
    EXPECT_EQ(start.Offset(40, 0), v.Viewport().GetVisibleRect());
    EXPECT_TRUE(v.clicks.empty());
}

TEST(AreaMapWnd, SlowPanAbove100PercentStillMoves) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    v.SetZoom(400);
    const mvRect_S start = v.Viewport().GetVisibleRect();
    // Each move is a quarter image pixel at 400 %; 5 pixels after 20 moves hold only if the
    // quarters add up instead of each cutting to 0.
    v.Mouse().OnLButtonDown({200, 150});
    for (int x = 199; x >= 180; --x) v.Mouse().OnMouseMove({x, 150});  // one client pixel a move
    v.Mouse().OnLButtonUp({180, 150});
    EXPECT_EQ(start.Offset(5, 0), v.Viewport().GetVisibleRect()) << "20 client pixels at 400 % are 5 image pixels";
}

struct dragCase {
    std::vector<mvPoint_S> moves;  // after pressing at (100, 100)
    // When timerFires, the host reports pointerAtTimer as the pointer's place while OnDragTimer
    // runs.
    bool timerFires;
    mvPoint_S pointerAtTimer;
    bool dragged;
    const char* why;
};

// The threshold counts along one axis: 5 in y alone starts it, and 3 in x does not; below it the
// timer decides by where the pointer is when it fires, not by where it went.
TEST(AreaMapWnd, DragStartsAtFivePixelsOrWhenTheTimerFindsThePointerAway) {
    const dragCase cases[] = {
        {{{94, 100}}, false, {}, true, "6 pixels left start the drag at once"},
        {{{106, 100}}, false, {}, true, "6 pixels right too"},
        {{{100, 105}}, false, {}, true, "exactly 5 pixels starts it"},
        {{{103, 100}}, false, {}, false, "3 pixels without the timer: no drag"},
        {{{103, 100}}, true, {103, 100}, true, "3 pixels, timer fires while away: drag"},
        {{{103, 100}, {100, 100}}, true, {100, 100}, false, "back on the press point when it fires: no drag"},
    };
    for (const dragCase& c : cases) {
        SCOPED_TRACE(c.why);
        pointView v;
        v.OnSize(400, 300);
        v.GiveImage(1000, 1000);
        v.objects = {{100, 100}};
        v.Mouse().OnMouseMove({100, 100});
        v.Mouse().OnLButtonDown({100, 100});
        for (mvPoint_S p : c.moves) v.Mouse().OnMouseMove(p);
        if (c.timerFires) {
            v.host.pointer = c.pointerAtTimer;
            v.Mouse().OnDragTimer();
            EXPECT_EQ(0, v.host.timerMs) << "one-shot";
        }
        EXPECT_EQ(c.dragged, v.Mouse().IsDragStarted());
        // Every case has at least one move, so back() is defined; a finished drag reports release
        // minus press, e.g. (94, 100) gives (-6, 0).
        const mvPoint_S end = c.moves.back();
        v.Mouse().OnLButtonUp(end);
        if (c.dragged) {
            ASSERT_EQ(1u, v.moves.size());
            EXPECT_EQ((mvPoint_S{end.x - 100, end.y - 100}), v.moves[0]);
        } else {
            EXPECT_TRUE(v.moves.empty());
        }
        EXPECT_FALSE(v.Mouse().IsDragStarted());
        EXPECT_EQ(c.dragged ? mouseIdle : mouseObjectUnder, v.Mouse().GetMode()) << "a release without drag is a click";
    }
}

TEST(AreaMapWnd, AreaZoomScript) {
    pointView v;
    v.OnSize(400, 200);
    v.GiveImage(2000, 2000);
    // With the view at the image's origin at 100 %, client and image pixels coincide, so the
    // band's numbers are image numbers too.
    v.Viewport().SetVisibleRect({0, 0, 400, 200});
    v.Mouse().ToggleAreaZoom();
    EXPECT_EQ(mouseAreaZoom, v.Mouse().GetMode());
    v.Mouse().OnLButtonDown({200, 100});
    // The band is kept normalised whatever the drag's direction: from (200, 100) back to (100, 50)
    // gives 100, 50, 200, 100.
    v.Mouse().OnMouseMove({100, 50});
    EXPECT_EQ((mvRect_S{100, 50, 200, 100}), v.Mouse().GetZoomBand());
    const int changes = v.zoomChanges;
    v.Mouse().OnLButtonUp({100, 50});
    // The band fills the client area: 400 / 100 = 4 and 200 / 50 = 4, so 400 %, centred on the
    // band's centre (150, 75).
    EXPECT_EQ(400, v.Viewport().GetZoom());
    EXPECT_EQ(150, v.Viewport().GetVisibleRect().CenterX());
    EXPECT_EQ(75, v.Viewport().GetVisibleRect().CenterY());
    EXPECT_FALSE(v.Mouse().IsAreaZoomArmed());
    EXPECT_TRUE(v.Mouse().GetZoomBand().IsEmpty());
    EXPECT_GT(v.zoomChanges, changes);
    EXPECT_EQ(mouseIdle, v.Mouse().GetMode());
}

TEST(AreaMapWnd, AreaZoomClickWithoutBandKeepsTheZoom) {
    pointView v;
    v.OnSize(400, 200);
    v.GiveImage(2000, 2000);
    v.Mouse().ToggleAreaZoom();
    v.Mouse().OnLButtonDown({200, 100});
    // A release at the press point makes no band; the zoom stays, but area zoom is disarmed all
    // the same.
    v.Mouse().OnLButtonUp({200, 100});
    EXPECT_EQ(100, v.Viewport().GetZoom());
    EXPECT_FALSE(v.Mouse().IsAreaZoomArmed());
}

TEST(AreaMapWnd, ClickActionRunsOnAClickAndSurvivesAPan) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    v.Mouse().ToggleClickAction();
    EXPECT_EQ(mouseClickArmed, v.Mouse().GetMode());
    // A press that turns into a pan runs no action and keeps it armed; only a release without
    // movement records the click at its client point and disarms.
    v.Mouse().OnLButtonDown({50, 50});
    v.Mouse().OnMouseMove({60, 50});
    v.Mouse().OnLButtonUp({70, 50});
    EXPECT_TRUE(v.clicks.empty()) << "a drag in between only pans";
    EXPECT_TRUE(v.Mouse().IsClickActionArmed());
    EXPECT_EQ(mouseClickArmed, v.Mouse().GetMode());
    v.Mouse().OnLButtonDown({30, 40});
    v.Mouse().OnLButtonUp({30, 40});
    ASSERT_EQ(1u, v.clicks.size());
    EXPECT_EQ((mvPoint_S{30, 40}), v.clicks[0]);
    EXPECT_FALSE(v.Mouse().IsClickActionArmed());
    EXPECT_EQ(mouseIdle, v.Mouse().GetMode());
}

TEST(AreaMapWnd, LostCaptureEndsTheDragWithoutMovingAnything) {
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(1000, 1000);
    v.objects = {{100, 100}};
    v.Mouse().OnMouseMove({100, 100});
    v.Mouse().OnLButtonDown({100, 100});
    v.Mouse().OnMouseMove({130, 100});
    ASSERT_TRUE(v.Mouse().IsDragStarted());
    // The host no longer holds the capture when OnCaptureLost runs; the later release finds no
    // drag to finish.
    v.host.captured = false;  // another window took it
    v.Mouse().OnCaptureLost();
    EXPECT_FALSE(v.Mouse().IsDragStarted());
    EXPECT_EQ(mouseIdle, v.Mouse().GetMode());
    EXPECT_EQ(0, v.host.timerMs);
    v.Mouse().OnLButtonUp({130, 100});
    EXPECT_TRUE(v.moves.empty());

    v.Mouse().ToggleAreaZoom();
    v.Mouse().OnLButtonDown({10, 10});
    v.Mouse().OnMouseMove({60, 60});
    v.host.captured = false;
    v.Mouse().OnCaptureLost();
    EXPECT_TRUE(v.Mouse().GetZoomBand().IsEmpty());
    EXPECT_EQ(mouseAreaZoom, v.Mouse().GetMode()) << "area zoom stays armed for the next try";
}

// A map smaller than the window sits in its middle along each axis where it fits, after a zoom,
// a drag, a scroll step and a resize alike, and stays movable along an axis where it does not.
TEST(AreaMapWnd, AMapSmallerThanTheWindowIsCentredAndStaysThere) {
    // centreAfterDrag is the visible rectangle's centre in image pixels after the pointer moves 40
    // left and 30 up.
    struct row { int w, h, zoom; mvPoint_S centreAfterDrag; const char* why; };
    const row rows[] = {
        {600, 400, 50, {300, 200}, "both axes fit at 50 %: the drag moves nothing"},
        {1000, 400, 50, {200 + 2 * 40, 200}, "only the height fits: the drag moves along x alone"},
        {600, 400, 100, {200 + 40, 150 + 30}, "neither fits at 100 %: the drag moves both ways"},
    };
    // At 50 % a 600 x 400 map is 300 x 200 client pixels, within 400 x 300, so it stays centred at
    // (300, 200); 1000 x 400 becomes 500 wide, so x moves by 40 * 2 = 80.
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        pointView v;
        v.OnSize(400, 300);
        v.GiveImage(r.w, r.h);
        v.Viewport().SetVisibleRect(mvCenteredRect(200, 150, 400, 300));  // the top-left corner shown
        v.SetZoom(r.zoom);
        v.Mouse().OnLButtonDown({200, 150});
        v.Mouse().OnMouseMove({160, 120});
        v.Mouse().OnLButtonUp({160, 120});
        EXPECT_EQ(r.centreAfterDrag.x, v.Viewport().GetVisibleRect().CenterX());
        EXPECT_EQ(r.centreAfterDrag.y, v.Viewport().GetVisibleRect().CenterY());
    }
    pointView v;
    v.OnSize(400, 300);
    v.GiveImage(600, 400);
    v.SetZoom(50);
    // A scroll step along an axis where the map fits leaves it centred.
    v.ScrollStep(AreaMapWnd_V::scrollRight);
    EXPECT_EQ((mvPoint_S{300, 200}), (mvPoint_S{v.Viewport().GetVisibleRect().CenterX(), v.Viewport().GetVisibleRect().CenterY()}));
    // At 100 % the map is larger than the window, so the top-left rectangle can be set; the resize
    // then makes it fit and must centre it.
    v.SetZoom(100);
    v.Viewport().SetVisibleRect(mvCenteredRect(200, 150, 400, 300));
    v.OnSize(800, 500);  // the window grows past the image
    EXPECT_EQ((mvPoint_S{300, 200}), (mvPoint_S{v.Viewport().GetVisibleRect().CenterX(), v.Viewport().GetVisibleRect().CenterY()}));
}

// ---------------------------------------------------------------- sizes and the global map

TEST(GlobalMapSize, ShortSideIs1000AndTheLongSideIsBounded) {
    const kwnMapExtent_S equator(0, 0, 0, 1, 2, 1, 2, 0);  // 2 degrees wide, 1 high
    const mvSize_S s = mvGlobalMapSize(equator);
    // The short side is 1000 and the long side follows the extent's proportions; NEAR allows for
    // rounding.
    EXPECT_EQ(1000, s.height);
    EXPECT_NEAR(2000, s.width, 2);

    const kwnMapExtent_S thin(0, 0, 0, 1e-4, 100, 1e-4, 100, 0);  // 11 m high, 11000 km wide
    // A very thin extent would give a huge long side, so it is held at maxGlobalSide.
    EXPECT_EQ((mvSize_S{AreaMapWnd_V::maxGlobalSide, 1000}), mvGlobalMapSize(thin)) << "no 40 GB bitmap";
    // An empty extent and a degenerate one both fall back to 1000 x 1000.
    EXPECT_EQ((mvSize_S{1000, 1000}), mvGlobalMapSize(kwnMapExtent_S())) << "no division by zero";
    const kwnMapExtent_S line(5, 5, 5, 5, 9, 5, 9, 5);
    EXPECT_EQ((mvSize_S{1000, 1000}), mvGlobalMapSize(line));
}

}  // namespace
