/*
 * Tests the overview pane's model against a test view of a 2000 x 1000 image: fitting the image
 * into the pane, the marker for the view's visible area, dragging or clicking to recentre the
 * view, hover cursors, arrow-key scrolling and the state after Reset. SetUp sizes and centres the
 * view before the model follows it, so the marker is known before any paint. Client pixels map to
 * image pixels at the fit scale of 10, with the image's 100-pixel height centred 50 pixels down
 * the pane.
 */
#include "app/desktop/panes/overview/OverviewModel.h"

#include <gtest/gtest.h>

#include "tests/app/desktop/mapview/mapViewTestUtil.h"

namespace {

using mvtest::pointView;

// A 2000 x 1000 image in a 200 x 200 overview; the view shows 400 x 300 image pixels around the
// image's centre at 100 %.
class OverviewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.OnSize(400, 300);
        view.GiveImage(2000, 1000);
        view.CenterOn({1000, 500});
        ov.OnSize(200, 200);
        // Follow comes last so the model reads the view's final size, image and centre.
        ov.Follow(&view);
    }
    pointView view;
    overviewModel_C ov;
};

TEST_F(OverviewModelTest, FitsTheImageAndShowsTheMarkerFromTheFirstPaint) {
    // The wider side decides the fit: 2000 / 200 = 10 against 1000 / 200 = 5.
    EXPECT_FLOAT_EQ(10.0f, ov.Scale());
    EXPECT_EQ(10, ov.Zoom());
    EXPECT_TRUE(ov.NeedsRefresh());
    // The marker is taken when the view is followed, before the view paints again.
    EXPECT_EQ((mvRect_S{800, 350, 1200, 650}), ov.Marker());
    // Image centre (1000, 500) maps to client (1000 / 10, 50 + 500 / 10) = (100, 100), and the 400
    // x 300 view becomes 40 x 30.
    const mvRect_S m = ov.MarkerClientRect();
    EXPECT_EQ(40, m.Width());
    EXPECT_EQ(30, m.Height());
    EXPECT_EQ((mvPoint_S{100, 100}), (mvPoint_S{m.CenterX(), m.CenterY()})) << "centred in the pane";
    const mvRect_S f = ov.MarkerFrameRect();
    EXPECT_EQ(40 + 2 * overviewModel_C::frameBorder, f.Width());
}

TEST_F(OverviewModelTest, DraggingTheMarkerMovesItAndCentresTheViewOnRelease) {
    const mvPoint_S inside{100, 100};
    ov.LeftDown(inside);
    EXPECT_EQ(stateDragging, ov.State());
    EXPECT_TRUE(ov.WantsCapture());
    EXPECT_TRUE(ov.MouseMove({110, 100}, true));
    EXPECT_EQ((mvRect_S{900, 350, 1300, 650}), ov.Marker()) << "10 client pixels at zoom 10";
    // Released 3 pixels further than the last move: the marker takes that too, same direction.
    EXPECT_TRUE(ov.LeftUp({113, 100}, true, &view));
    // The release adds 30 image pixels to the 900..1300 marker, so the view's centre becomes 1100
    // + 30 = 1130.
    EXPECT_EQ((mvRect_S{930, 350, 1330, 650}), ov.Marker());
    EXPECT_EQ(1130, view.Viewport().GetVisibleRect().CenterX()) << "the view is centred on the marker";
    EXPECT_EQ(500, view.Viewport().GetVisibleRect().CenterY());
    EXPECT_EQ(stateNone, ov.State());
}

TEST_F(OverviewModelTest, ClickBesideTheMarkerCentresTheViewEvenOutsideTheImage) {
    struct row { mvPoint_S at; mvPoint_S centre; const char* why; };
    // Expected centres: (20 × 10, (100 − 50) × 10) = (200, 500) and (100 × 10, (5 − 50) × 10) =
    // (1000, −450).
    const row cases[] = {
        {{20, 100}, {200, 500}, "left part of the image"},
        {{100, 5}, {1000, -450}, "above the image: not clamped"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        ov.LeftDown(c.at);
        EXPECT_EQ(statePressed, ov.State());
        EXPECT_FALSE(ov.MouseMove({c.at.x + 1, c.at.y}, false)) << "no drag beside the marker";
        ov.LeftUp(c.at, false, &view);
        EXPECT_EQ(stateOutside, ov.State());
        EXPECT_EQ(c.centre, (mvPoint_S{view.Viewport().GetVisibleRect().CenterX(), view.Viewport().GetVisibleRect().CenterY()}));
        // Re-taking the marker from the recentred view keeps it in step before the next row.
        ov.Follow(&view);  // the marker follows the view again
    }
}

TEST_F(OverviewModelTest, HoverStatesAndKeys) {
    ov.MouseMove({100, 100}, false);
    EXPECT_EQ(cursorOverMarker, ov.Cursor());
    ov.MouseMove({10, 10}, false);
    EXPECT_EQ(cursorOutside, ov.Cursor());
    const mvRect_S before = ov.VisibleRect();
    // The expected shift of 20 is a tenth of the pane's 200-pixel width.
    EXPECT_TRUE(ov.ScrollKey(1, 0));
    EXPECT_EQ(before.left + 20, ov.VisibleRect().left) << "a tenth of the width";
    // After Reset no view is followed, so hovering changes nothing, a press starts no drag and
    // there is no marker.
    ov.Reset();
    ov.MouseMove({100, 100}, false);
    EXPECT_EQ(stateNone, ov.State());
    EXPECT_EQ(cursorArrow, ov.Cursor());
    ov.LeftDown({100, 100});
    EXPECT_FALSE(ov.WantsCapture()) << "no view: drags are ignored";
    EXPECT_TRUE(ov.MarkerClientRect().IsEmpty());
}

}  // namespace
