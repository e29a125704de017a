// Where a map view looks, as tables: the conversions at each zoom, the zoom steps, the fit
// zoom, the area zoom, scrolling at the image's edges and the centring of a small map.
#include "app/desktop/mapview/mapViewport.h"

#include <gtest/gtest.h>

namespace {

// A viewport of cw x ch client pixels on an image of w x h pixels.
mapViewport_C viewport(int cw, int ch, int w, int h) {
    // Resize comes before TakeImage, so the image opens centred in the client; with no client,
    // TakeImage shows the image itself. A size of 0 leaves the viewport without an image.
    mapViewport_C v;
    v.Resize(cw, ch);
    if (w > 0 && h > 0) v.TakeImage(w, h);
    return v;
}

// The centre of the visible rectangle in image pixels; the tests use it as the view's place.
mvPoint_S centre(const mapViewport_C& v) { return {v.GetVisibleRect().CenterX(), v.GetVisibleRect().CenterY()}; }

// ---------------------------------------------------------------- conversions

TEST(MapViewport, ClientAndImagePointsThroughTheShownArea) {
    // visible holds the view's centre in image pixels, and the shown area is the client size
    // divided by the zoom around that centre. At 25 % a 400 x 400 client shows 1600 x 1600 around
    // (800, 400), which is (0, -400)-(1600, 1200), so client (0, 0) is image (0, -400).
    struct row {
        int zoom;
        mvRect_S visible;
        int cw, ch;
        mvPoint_S client, image;  // ClientToImage(client) == image
        const char* why;
    };
    // At 200 % the 100 x 100 client shows 50 x 50 image pixels starting at -25. Client 1 is -25 +
    // 0.5 = -24.5, kept as -24, so negative values truncate toward zero and not down.
    const row rows[] = {
        {100, {0, 0, 400, 300}, 400, 300, {10, 20}, {10, 20}, "100 %: one to one"},
        {25, {600, 200, 1000, 600}, 400, 400, {200, 200}, {800, 400}, "client centre is the visible centre"},
        {25, {600, 200, 1000, 600}, 400, 400, {0, 0}, {0, -400}, "25 %: four image pixels a client pixel"},
        {200, {-50, -50, 50, 50}, 100, 100, {1, 1}, {-24, -24}, "negative image points truncate toward zero"},
        {200, {-50, -50, 50, 50}, 100, 100, {99, 99}, {24, 24}, "and positive ones too"},
        {37, {0, 0, 99, 99}, 99, 99, {0, 0}, {-84, -84}, "half of 99 / 0.37 truncated"},
        {3200, {0, 0, 640, 480}, 640, 480, {639, 479}, {329, 246}, "the largest zoom: 32 client pixels an image pixel"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        mapViewport_C v = viewport(r.cw, r.ch, 0, 0);
        v.SetVisibleRect(r.visible);
        v.SetZoom(r.zoom);
        EXPECT_EQ(r.image, v.ClientToImage(r.client));
    }

    mapViewport_C v = viewport(400, 400, 0, 0);
    v.SetVisibleRect({600, 200, 1000, 600});
    v.SetZoom(25);
    EXPECT_EQ((mvRect_S{0, -400, 1600, 1200}), v.ShownArea());
    // Image (0, 0) lies 400 image pixels below the shown area's top, which at 25 % is 100 client
    // pixels.
    EXPECT_EQ((mvPoint_S{0, 100}), v.ImageToClient({0, 0}));
    EXPECT_EQ((mvPoint_S{200, 200}), v.ImageToClient({800, 400}));
    EXPECT_EQ((mvRect_S{0, -400, 1600, 1200}), v.ClientRectToImageRect({0, 0, 400, 400}));
}

// ---------------------------------------------------------------- zoom

TEST(MapViewport, ZoomStepsAndTheirEnds) {
    // in and out are the steps from 'from'; inWrapped is NextZoomIn when it may wrap. The rows
    // show the steps 10, 25, 50, 75, 100, 125, 150, 200 and 400. A zoom between steps moves to a
    // neighbouring step (37 goes in to 50 and out to 25). Zooming out stays put at 10 or below,
    // zooming in stays put at 400 or above, and wrapping turns 400 or more into 10.
    struct row { int from, in, out, inWrapped; };
    const row rows[] = {
        {1, 10, 1, 10}, {9, 10, 9, 10}, {10, 25, 10, 25}, {25, 50, 10, 50}, {37, 50, 25, 50},
        {50, 75, 25, 75}, {75, 100, 50, 100}, {100, 125, 75, 125}, {125, 150, 100, 150},
        {150, 200, 125, 200}, {200, 400, 150, 400}, {399, 400, 200, 400}, {400, 400, 200, 10},
        {900, 900, 400, 10},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.from);
        // 0: no step, the zoom stays.
        const int in = mapViewport_C::NextZoomIn(r.from, false), out = mapViewport_C::NextZoomOut(r.from);
        EXPECT_EQ(r.in, in ? in : r.from);
        EXPECT_EQ(r.out, out ? out : r.from);
        EXPECT_EQ(r.inWrapped, mapViewport_C::NextZoomIn(r.from, true));
    }
}

TEST(MapViewport, AnyZoomIsHeldInRangeAndKeepsTheCentre) {
    struct row { int asked, held; };
    // Zooms are held between 1 and 3200; a request of zero, a negative or a huge one is held in
    // range, not refused.
    const row rows[] = {{0, 1}, {-5, 1}, {1, 1}, {3200, 3200}, {3201, 3200}, {1 << 30, 3200}, {137, 137}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.asked);
        // The image is so large that neither the edge limits nor the centring of a small map can
        // move the centre.
        mapViewport_C v = viewport(400, 300, 100000, 100000);  // larger than the window at any zoom
        v.CenterOn({1000, 900});
        v.SetZoom(r.asked);
        EXPECT_EQ(r.held, v.GetZoom());
        EXPECT_EQ((mvPoint_S{1000, 900}), centre(v));
        EXPECT_FALSE(v.ShownArea().IsEmpty());
    }
}

TEST(MapViewport, FitShowsTheWholeImageCentred) {
    struct row { int w, h, cw, ch, zoom; const char* why; };
    // The fit zoom is the smaller of the width and height ratios in percent, truncated and held in
    // range. For 'odd sizes', 97 * 100 / 1001 is 9 and 61 * 100 / 333 is 18, so 9. For 'a third',
    // 33 beats 100.
    const row rows[] = {
        {1600, 800, 400, 400, 25, "client aspect below the image's: width decides"},
        {800, 1600, 400, 400, 25, "height decides"},
        {300, 200, 600, 400, 200, "equal aspects: height; small images are enlarged"},
        {1001, 333, 97, 61, 9, "odd sizes truncate"},
        {3000, 1000, 1000, 1000, 33, "a third: below 100 %, truncated"},
        {10000, 10000, 99, 99, 1, "would be 0: held at the smallest zoom"},
        {1, 1, 9999, 9999, mapViewport_C::maxZoom, "would be 999900: held at the largest zoom"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        mapViewport_C v = viewport(r.cw, r.ch, r.w, r.h);
        // Moves away from the image's centre first, so the test sees ZoomToFit centre the view
        // again.
        v.CenterOn({5, 5});
        ASSERT_TRUE(v.ZoomToFit());
        EXPECT_EQ(r.zoom, v.GetZoom());
        EXPECT_EQ((mvPoint_S{r.w / 2, r.h / 2}), centre(v));
        // The visible width is twice the truncated half of the client width: 96 for a 97-pixel
        // client.
        EXPECT_EQ(r.cw / 2 * 2, v.GetVisibleRect().Width()) << "halves truncated";
    }

    // Without an image, ZoomToFit fails and leaves the zoom as it was.
    mapViewport_C noImage = viewport(400, 400, 0, 0);
    noImage.SetZoom(150);
    EXPECT_FALSE(noImage.ZoomToFit());
    EXPECT_EQ(150, noImage.GetZoom());
    // Without a client it fails too, and the default zoom of 100 stays.
    mapViewport_C noClient = viewport(0, 0, 1000, 1000);
    EXPECT_FALSE(noClient.ZoomToFit()) << "no division by a client size of 0";
    EXPECT_EQ(100, noClient.GetZoom());
}

TEST(MapViewport, AreaZoomShowsTheBandAsLargeAsTheClientAllows) {
    struct row { mvRect_S r; int cw, ch; bool done; int zoom; mvRect_S visible; const char* why; };
    const mvRect_S start = {800, 850, 1200, 1150};  // 400 x 300 around the image's centre
    // For the tall 200 x 400 band in a 400 x 200 client the ratios are 200 % and 50 %, so 50 %.
    // The visible rectangle is then the client size around the band's centre (200, 300), which is
    // (0, 200)-(400, 400). Bands with no area or with reversed corners return false and change
    // nothing.
    const row rows[] = {
        {{0, 0, 200, 100}, 400, 200, true, 200, {-100, -50, 300, 150}, "same aspect: twice the size"},
        {{100, 100, 300, 500}, 400, 200, true, 50, {0, 200, 400, 400}, "tall band: height decides"},
        {{10, 10, 11, 11}, 1280, 800, true, mapViewport_C::maxZoom, {-630, -390, 650, 410},
         "a one-pixel band: zoom held, the client size around the band's centre"},
        {{50, 50, 50, 90}, 400, 300, false, 100, start, "no width: ignored"},
        {{50, 50, 90, 50}, 400, 300, false, 100, start, "no height: ignored"},
        {{90, 90, 50, 50}, 400, 300, false, 100, start, "reversed corners: ignored"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // The one-pixel band would need 128000 %, so it is held at the largest zoom. The centre
        // (10, 10) with 640 and 400 on each side gives (-630, -390)-(650, 410).
        mapViewport_C v = viewport(r.cw, r.ch, 2000, 2000);
        v.SetVisibleRect(start);
        EXPECT_EQ(r.done, v.ZoomToImageRect(r.r));
        EXPECT_EQ(r.zoom, v.GetZoom());
        EXPECT_EQ(r.visible, v.GetVisibleRect());
    }

    // A band drawn in client points: at 50 % the client band (100, 50)-(300, 150) is the image
    // band twice its size.
    mapViewport_C v = viewport(400, 200, 2000, 2000);
    v.SetVisibleRect({0, 0, 400, 200});
    v.SetZoom(50);
    // At 50 % the view shows 800 x 400 image pixels starting at (-200, -100), so the client band
    // is image band (0, 0)-(400, 200). That band fills the 400 x 200 client at 100 % around (200,
    // 100).
    ASSERT_TRUE(v.ZoomToClientRect({100, 50, 300, 150}));
    EXPECT_EQ(100, v.GetZoom());
    EXPECT_EQ((mvPoint_S{200, 100}), centre(v));
}

// ---------------------------------------------------------------- scrolling

TEST(MapViewport, ScrollingStopsAtTheImageEdgeAxisByAxis) {
    // The starting visible rectangle has its centre at (10, 500), and every row keeps the centre
    // inside the image. On an axis where a move would take it out, the move is refused whole
    // rather than clipped to the edge, while the other axis still moves. Up 500 brings the centre
    // to row 0; up 501 would pass it, so y stays at 400.
    struct row { mvPoint_S delta; mvRect_S after; const char* why; };
    // 200 x 200 client at 100 % on 1000 x 1000, centre at column 10: half the shown area is
    // already left of the image.
    const row rows[] = {
        {{-20, 10}, {-90, 410, 110, 610}, "further left is refused, down is taken"},
        {{20, 0}, {-70, 400, 130, 600}, "back right is taken"},
        {{0, -500}, {-90, -100, 110, 100}, "up to half the shown area above the top"},
        {{0, -501}, {-90, 400, 110, 600}, "and not a pixel more"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        mapViewport_C v = viewport(200, 200, 1000, 1000);
        v.SetVisibleRect({-90, 400, 110, 600});
        v.ScrollBy(r.delta);
        EXPECT_EQ(r.after, v.GetVisibleRect());
    }
}

TEST(MapViewport, SlowScrollingAbove100PercentAddsUpItsParts) {
    struct row { int zoom, moves, step, moved; const char* why; };
    // At 400 % a client pixel is a quarter of an image pixel. The fractions are kept between
    // calls, so twenty one-pixel moves add up to 5 image pixels and not to 0.
    const row rows[] = {
        {400, 20, 1, 5, "20 client pixels at 400 % are 5 image pixels"},
        {300, 3, 1, 1, "a third three times is one"},
        {100, 7, 1, 7, "100 %: pixel for pixel"},
        {50, 3, 1, 6, "50 %: two image pixels a client pixel"},
        {400, 8, -1, -2, "the other way too"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        mapViewport_C v = viewport(400, 300, 10000, 10000);
        v.SetZoom(r.zoom);
        const mvRect_S start = v.GetVisibleRect();
        for (int i = 0; i < r.moves; ++i) v.ScrollBy({r.step, 0});
        EXPECT_EQ(start.Offset(r.moved, 0), v.GetVisibleRect());
    }
    mapViewport_C v = viewport(400, 300, 10000, 10000);
    v.SetZoom(400);
    const mvRect_S start = v.GetVisibleRect();
    // 3 client pixels at 400 % are three quarters of an image pixel, so nothing moves and a rest
    // is kept. ForgetScrollRest drops that rest, so the next 3 move nothing either; kept, the two
    // would make 1.5 and move one pixel.
    v.ScrollBy({3, 0});
    v.ForgetScrollRest();
    v.ScrollBy({3, 0});
    EXPECT_EQ(start, v.GetVisibleRect()) << "a forgotten rest does not add up with the next move";
}

// ---------------------------------------------------------------- sizes

TEST(MapViewport, ANewImageOpensCentredAndAResizeKeepsTheCentre) {
    // The 1000 x 800 image opens with its centre (500, 400) in the middle of the 400 x 300 client.
    mapViewport_C v = viewport(400, 300, 1000, 800);
    EXPECT_EQ((mvRect_S{300, 250, 700, 550}), v.GetVisibleRect());
    // Resize keeps the centre and truncates the halves: 101 and 51 give 50 and 25 on each side.
    v.Resize(101, 51);
    EXPECT_EQ((mvRect_S{450, 375, 550, 425}), v.GetVisibleRect());
    v.CenterOn({10, 20});
    EXPECT_EQ((mvRect_S{-40, -5, 60, 45}), v.GetVisibleRect());

    mapViewport_C noClient;
    noClient.TakeImage(640, 480);
    EXPECT_EQ((mvRect_S{0, 0, 640, 480}), noClient.GetVisibleRect()) << "no client yet: the image itself";

    // Reset returns the zoom to 100 and drops both the image and the client size.
    v.SetZoom(250);
    v.Reset();
    EXPECT_EQ(100, v.GetZoom());
    EXPECT_FALSE(v.HasImage());
    EXPECT_TRUE(v.GetClientRect().IsEmpty());
}

// Along each axis where the whole map fits into the window it sits in the middle, whatever the
// place was; along an axis where it does not, the place stays.
TEST(MapViewport, AMapSmallerThanTheWindowIsCentred) {
    struct row { int w, h, zoom; mvPoint_S centre; const char* why; };
    // A map fits along an axis when its zoomed size is no more than the client's. 600 x 400 at 50
    // % is 300 x 200 inside 400 x 300, so both axes go to the image's middle (300, 200). 1000 at
    // 50 % is 500 wide, so only y is centred.
    const row rows[] = {
        {600, 400, 50, {300, 200}, "both axes fit at 50 %"},
        {1000, 400, 50, {200, 200}, "only the height fits"},
        {600, 400, 100, {200, 150}, "neither fits at 100 %"},
        {800, 600, 50, {400, 300}, "exactly the window's size at 50 % counts as fitting"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        mapViewport_C v = viewport(400, 300, r.w, r.h);
        v.SetVisibleRect(mvCenteredRect(200, 150, 400, 300));  // the top-left corner shown
        v.SetZoom(r.zoom);
        EXPECT_EQ(r.centre, centre(v)) << "after the zoom";
        v.ScrollBy({40, 30});
        // A scroll does not move it along an axis where it fits.
        const mvPoint_S after = centre(v);
        // Each axis must sit at the image's middle after the scroll exactly when it did after the
        // zoom.
        EXPECT_EQ(r.centre.x == r.w / 2, after.x == r.w / 2);
        EXPECT_EQ(r.centre.y == r.h / 2, after.y == r.h / 2);
    }
    mapViewport_C v = viewport(400, 300, 600, 400);
    v.SetVisibleRect(mvCenteredRect(200, 150, 400, 300));
    // At 100 % the 600 x 400 image now fits the 800 x 500 window on both axes, so the resize
    // centres it at (300, 200).
    v.Resize(800, 500);  // the window grows past the image
    EXPECT_EQ((mvPoint_S{300, 200}), centre(v));
}

}  // namespace
