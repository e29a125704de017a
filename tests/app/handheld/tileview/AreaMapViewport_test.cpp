/*
 * Checks the viewport's arithmetic between client and image pixels. Zoom counts image pixels per
 * client pixel around a centre, fractions truncate toward zero, and results too large for an int
 * saturate. A dragged rectangle recentres the view and may change the zoom. Each test sets the
 * client size first and then the zoom and centre, so every conversion is read against the middle,
 * (120, 134), of a 240 x 268 client area.
 */
#include "app/handheld/tileview/AreaMapViewport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(amViewport, ConversionsTruncateTowardZeroWithNegativeOffsets) {
    amViewport_C view;
    view.SetClientSize(240, 268);
    struct row { float zoom; pxPoint_S centre, client, image; const char* why; };
    // Image = centre + truncate((client - middle) * zoom). For the first row, x gives (1 - 120) *
    // 1.5 = -178.5, truncated to -178, plus 100 is -78; y gives -199.5, so -99.
    const row toImage[] = {
        {1.5f, {100, 100}, {1, 1}, {-78, -99}, "-178.5 truncates to -178, not -179"},
        {1.5f, {100, 100}, {239, 267}, {278, 299}, "positive halves truncate down"},
        {0.5f, {-50, -30}, {0, 0}, {-110, -97}, "negative centre"},
        {0.3f, {0, 0}, {117, 131}, {0, 0}, "-0.9 truncates to 0"},
    };
    for (const row& r : toImage) {
        view.SetZoom(r.zoom);
        view.SetCentre(r.centre);
        EXPECT_EQ(r.image, view.ClientToImage(r.client)) << r.why;
    }
    // The inverse is client = middle + truncate((image - centre) / zoom). For the first row, (-76
    // - 100) / 1.5 = -117.33, so x is 120 - 117 = 3, and y is 134 + 0.
    const row toClient[] = {
        {1.5f, {100, 100}, {3, 134}, {-76, 100}, "-117.3 truncates to -117"},
        {0.5f, {-50, -30}, {118, 132}, {-51, -31}, "negative offsets"},
        {3.0f, {0, 0}, {120, 134}, {-1, 1}, "a third of a pixel either way is 0"},
    };
    for (const row& r : toClient) {
        view.SetZoom(r.zoom);
        view.SetCentre(r.centre);
        EXPECT_EQ(r.client, view.ImageToClient(r.image)) << r.why;
    }
    view.SetZoom(1.5f);
    view.SetCentre({100, 100});
    // At zoom 1.5 the client area covers 360 x 402 image pixels, which is 240 and 268 times 1.5.
    // It starts half of that before the centre: 100 - 180 = -80 and 100 - 201 = -101.
    EXPECT_EQ((pxRect_S::At(-80, -101, 360, 402)), view.VisibleRect());
}

// A zoom that has run away (set from outside, or grown without an image to fit) gives
// saturated numbers, never the toolkit's undefined float-to-int conversion.
TEST(amViewport, ARunawayZoomSaturates) {
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct row { double value; int truncated; const char* why; };
    const row rows[] = {
        {-2.9, -2, "toward zero"},
        {1e30, most, "too large"},
        {-1e30, least, "too small"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "not a number"},
    };
    for (const row& r : rows) EXPECT_EQ(r.truncated, amTruncInt(r.value)) << r.why;

    amViewport_C view;
    view.SetClientSize(240, 268);
    view.SetZoom(1e30f);
    // (239 - 120) * 1e30 is far past the int range, so x saturates instead of wrapping.
    EXPECT_EQ(most, view.ClientToImage({239, 267}).x);
    EXPECT_EQ(most, view.ImageSpan(16, 0.5));
    // With no image size set, Clamp has nothing to fit to, so it leaves the zoom alone.
    view.Clamp(false);
    EXPECT_EQ(1e30f, view.Zoom()) << "no image: nothing to fit, the zoom stays";
}

// The rectangle's middle becomes the centre whatever its size; only one of at least the
// minimum on both sides zooms, so that the larger side fills the client area.
TEST(amViewport, ZoomToRectangle) {
    struct row { pxPoint_S a, b; bool zooms; float zoom; pxPoint_S centre; const char* why; };
    const row rows[] = {
        {{20, 20}, {24, 60}, false, 1.0f, {902, 906}, "4 wide: recentred, not zoomed"},
        {{20, 20}, {25, 25}, true, 5.0f / 240.0f, {902, 888}, "5 x 5: the narrower client side decides"},
        {{120, 120}, {20, 20}, true, 100.0f / 240.0f, {950, 936}, "drawn backwards"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        amViewport_C view;
        view.SetClientSize(240, 268);
        view.SetImageSize(2000, 2000);
        view.SetCentre({1000, 1000});
        // Each row starts at zoom 1 about (1000, 1000); every expected centre below assumes this.
        view.Clamp(false);
        // The middle of the two client points, found by integer halving, is converted at the old
        // zoom. For 5 x 5 the middle is (22, 22), so y = 1000 + 22 - 134 = 888. The new zoom is
        // the larger rectangle side over the narrower client side, 5 / 240. The 4-wide rectangle
        // is under the minimum of 5 on one side, so only the centre moves.
        EXPECT_EQ(r.zooms, view.ZoomToRectangle(r.a, r.b, 5));
        EXPECT_FLOAT_EQ(r.zoom, view.Zoom());
        EXPECT_EQ(r.centre, view.Centre());
    }
}

}  // namespace
