#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "base/geo/CalibTransform.h"

namespace {

void add(CalibTransform_C& t, const CalibPnt_S& p) { ASSERT_TRUE(t.AddPnt(p.x, p.y, p.longitude, p.latitude)); }

bool isFinite(const CalibGeo_S& g) { return std::isfinite(g.longitude) && std::isfinite(g.latitude); }

TEST(CalibTransform, TwoPointsFlatRotationIsDropped) {
    CalibTransform_C t;
    add(t, {0, 0, 120.0, 23.0});
    add(t, {1000, 1000, 121.0, 22.0});
    ASSERT_TRUE(t.Solve());
    EXPECT_NEAR(0.9238795325112867, t.GetCosMeanLat(), 1e-15);  // cos 22.5 degrees
    EXPECT_EQ(0.0, t.GetRotation()) << "-0.0395 rad lies inside the 3-degree band";
    EXPECT_NEAR(9.2677669529663688e-07, t.GetMeanSqScale(), 1e-20);  // (cm^2 + 1) / 2000000

    const CalibGeo_S origin = t.PixelToGeo(0, 0);
    EXPECT_EQ(120.0, origin.longitude);
    EXPECT_EQ(23.0, origin.latitude);
    // With two points every conversion starts from point 0, even right on point 1, so the
    // averaged scale shows there.
    const CalibGeo_S onSecond = t.PixelToGeo(1000, 1000);
    EXPECT_NEAR(121.04201076655997, onSecond.longitude, 1e-9);
    EXPECT_NEAR(22.037307580118842, onSecond.latitude, 1e-9);
    const CalibPixel_S back = t.GeoToPixel(120.0, 23.0);
    EXPECT_EQ(0, back.x);
    EXPECT_EQ(0, back.y);
}

TEST(CalibTransform, TwoPointsRotationBeyondThreeDegreesStays) {
    CalibTransform_C t;
    add(t, {0, 0, 120.0, 23.0});
    add(t, {1000, 1000, 121.3, 22.0});
    ASSERT_TRUE(t.Solve());
    EXPECT_NEAR(0.09108728763745355, t.GetRotation(), 1e-12);
    // A rotated similarity still maps point 0 onto itself and stays consistent both ways.
    const CalibPixel_S p = t.GeoToPixel(t.PixelToGeo(400, 300).longitude, t.PixelToGeo(400, 300).latitude);
    EXPECT_NEAR(400, p.x, 1);
    EXPECT_NEAR(300, p.y, 1);
}

TEST(CalibTransform, AddReplacesSamePixelOrSamePositionAndRemoveKeepsOrder) {
    CalibTransform_C t;
    EXPECT_FALSE(t.IsDirty());
    add(t, {10, 10, 1.0, 1.0});
    add(t, {20, 20, 2.0, 2.0});
    add(t, {30, 30, 3.0, 3.0});
    EXPECT_TRUE(t.IsDirty());

    add(t, {20, 20, 2.5, 2.5});  // same pixel
    ASSERT_EQ(3, t.GetCount());
    EXPECT_EQ(2.5, t.GetPnt(1).longitude);
    add(t, {35, 36, 3.0, 3.0});  // same longitude and latitude
    ASSERT_EQ(3, t.GetCount());
    EXPECT_EQ(35, t.GetPnt(2).x);
    EXPECT_EQ(36, t.GetPnt(2).y);
    add(t, {30, 36, 4.0, 3.0});  // same x only, same latitude only: a new point
    EXPECT_EQ(4, t.GetCount());

    EXPECT_FALSE(t.AddPnt(50, 50, std::nan(""), 1.0));
    EXPECT_FALSE(t.AddPnt(50, 50, 1.0, INFINITY));
    EXPECT_EQ(4, t.GetCount());

    EXPECT_TRUE(t.RemovePnt(20, 20));
    EXPECT_FALSE(t.RemovePnt(20, 20));
    ASSERT_EQ(3, t.GetCount());
    EXPECT_EQ(10, t.GetPnt(0).x);
    EXPECT_EQ(35, t.GetPnt(1).x);
    EXPECT_EQ(30, t.GetPnt(2).x);

    // Growth past the initial room keeps every point.
    for (int i = 0; i < 600; ++i) add(t, {1000 + i, 7 * i, 10.0 + i * 0.01, 50.0 - i * 0.003});
    EXPECT_EQ(603, t.GetCount());
    EXPECT_EQ(1599, t.GetPnt(602).x);
}

TEST(CalibTransform, HandheldTransformStartsDirty) {
    EXPECT_FALSE(CalibTransform_C(CalibOwner_E::Desktop).IsDirty());
    EXPECT_TRUE(CalibTransform_C(CalibOwner_E::Handheld).IsDirty());
}

TEST(CalibTransform, NoPointsOnePointAndFailedSolve) {
    CalibTransform_C t;
    const CalibGeo_S g = t.PixelToGeo(5, 5);
    EXPECT_EQ(0.0, g.longitude);
    EXPECT_EQ(0.0, g.latitude);
    const CalibPixel_S p = t.GeoToPixel(10.0, 10.0);
    EXPECT_EQ(0, p.x);
    EXPECT_EQ(0, p.y);

    add(t, {100, 200, 8.0, 47.0});
    EXPECT_FALSE(t.Solve());
    EXPECT_FALSE(t.IsDirty()) << "a failed solve still clears the flag";
    const CalibGeo_S own = t.PixelToGeo(300, 300);
    EXPECT_EQ(8.0, own.longitude);
    EXPECT_EQ(47.0, own.latitude);

    add(t, {300, 400, 9.0, 46.0});
    ASSERT_TRUE(t.Solve());
    const CalibGeo_S before = t.PixelToGeo(300, 400);
    ASSERT_TRUE(t.RemovePnt(300, 400));
    EXPECT_FALSE(t.Solve());
    // The last good coefficients stay in use.
    const CalibGeo_S after = t.PixelToGeo(300, 400);
    EXPECT_EQ(before.longitude, after.longitude);
    EXPECT_EQ(before.latitude, after.latitude);

    t.Free();
    EXPECT_EQ(0, t.GetCount());
    EXPECT_EQ(0.0, t.PixelToGeo(1, 1).longitude);
}

TEST(CalibTransform, ThreePointsAreExactAtTheirPixels) {
    const CalibPnt_S pts[] = {{12, 40, 13.3817, 52.5163}, {980, 75, 13.4500, 52.5201}, {400, 710, 13.4102, 52.4870}};
    CalibTransform_C t;
    for (const CalibPnt_S& p : pts) add(t, p);
    for (const CalibPnt_S& p : pts) {
        const CalibGeo_S g = t.PixelToGeo(p.x, p.y);
        EXPECT_EQ(p.longitude, g.longitude);
        EXPECT_EQ(p.latitude, g.latitude);
        const CalibPixel_S px = t.GeoToPixel(p.longitude, p.latitude);
        EXPECT_EQ(p.x, px.x);
        EXPECT_EQ(p.y, px.y);
    }
}

// An affine map fitted by least squares over all points (normal equations, Cramer's rule): on
// exactly affine data every method must agree with it.
struct affineFit_S {
    double lon[3], lat[3];  // value = c0 + c1 x + c2 y
    double lonAt(double x, double y) const { return lon[0] + lon[1] * x + lon[2] * y; }
    double latAt(double x, double y) const { return lat[0] + lat[1] * x + lat[2] * y; }
};

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void solveNormal(const std::vector<CalibPnt_S>& pts, bool latitude, double out[3]) {
    double a[3][3] = {}, b[3] = {};
    for (const CalibPnt_S& p : pts) {
        const double row[3] = {1.0, double(p.x), double(p.y)};
        const double v = latitude ? p.latitude : p.longitude;
        for (int i = 0; i < 3; ++i) {
            b[i] += row[i] * v;
            for (int j = 0; j < 3; ++j) a[i][j] += row[i] * row[j];
        }
    }
    const double d = det3(a);
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = j == k ? b[i] : a[i][j];
        out[k] = det3(m) / d;
    }
}

affineFit_S leastSquares(const std::vector<CalibPnt_S>& pts) {
    affineFit_S f;
    solveNormal(pts, false, f.lon);
    solveNormal(pts, true, f.lat);
    return f;
}

TEST(CalibTransform, AffineDataMatchesAnIndependentLeastSquaresFit) {
    // A turned, sheared map: 1 pixel is about 2e-5 degrees.
    auto lonOf = [](int x, int y) { return 7.25 + 2.1e-5 * x + 0.4e-5 * y; };
    auto latOf = [](int x, int y) { return 46.80 + 0.3e-5 * x - 1.6e-5 * y; };
    const int pixels[][2] = {{0, 0}, {2400, 130}, {150, 1800}, {2300, 1900}, {1200, 950}, {600, 1500}};
    for (size_t count : {3u, 4u, 6u}) {
        SCOPED_TRACE(count);
        std::vector<CalibPnt_S> pts;
        CalibTransform_C t;
        for (size_t i = 0; i < count; ++i) {
            const int x = pixels[i][0], y = pixels[i][1];
            pts.push_back({x, y, lonOf(x, y), latOf(x, y)});
            add(t, pts.back());
        }
        const affineFit_S fit = leastSquares(pts);
        for (const auto& q : {std::pair{10, 20}, std::pair{1999, 77}, std::pair{640, 1777}, std::pair{2500, 2500}}) {
            const CalibGeo_S g = t.PixelToGeo(q.first, q.second);
            EXPECT_NEAR(fit.lonAt(q.first, q.second), g.longitude, 1e-9);
            EXPECT_NEAR(fit.latAt(q.first, q.second), g.latitude, 1e-9);
            // The middle of the pixel, so truncation lands on the pixel itself.
            const CalibPixel_S p = t.GeoToPixel(fit.lonAt(q.first + 0.5, q.second + 0.5),
                                                fit.latAt(q.first + 0.5, q.second + 0.5));
            EXPECT_EQ(q.first, p.x);
            EXPECT_EQ(q.second, p.y);
        }
    }
}

// Four points that no single affine map fits: the mean over the four triples gives
// lon = 0.015 x + 0.005 y + ... and x = 75 lon + 37.5 lat + ..., so the estimates from
// different points differ by known amounts (worked out by hand from the triples).
//   point 0: (0, 0) at 0, 0      point 1: (100, 0) at 1, 0
//   point 2: (0, 100) at 0, -1   point 3: (100, 100) at 2, -1
const CalibPnt_S square[] = {{0, 0, 0.0, 0.0}, {100, 0, 1.0, 0.0}, {0, 100, 0.0, -1.0}, {100, 100, 2.0, -1.0}};

TEST(CalibTransform, NearestAndSecondNearestRules) {
    CalibTransform_C t;
    for (const CalibPnt_S& p : square) add(t, p);

    // Point 1 is within 3 times point 0's distance, but while point 0 is the best it is its own
    // second: only point 0's estimate (0.6) counts, not the blend with point 1 (0.35).
    EXPECT_NEAR(0.6, t.PixelToGeo(40, 0).longitude, 1e-12);

    // (50, 50) is equally far from all four points: ties go to the later point, so the last two
    // added are used. Added in the order 1, 2, 0, 3 that is points 3 and 0 (estimates 1.0 and
    // 1.0); the first two (points 1 and 2) would give 0.5.
    CalibTransform_C reordered;
    for (int i : {1, 2, 0, 3}) add(reordered, square[i]);
    const CalibGeo_S tie = reordered.PixelToGeo(50, 50);
    EXPECT_NEAR(1.0, tie.longitude, 1e-12);
    EXPECT_NEAR(-0.5, tie.latitude, 1e-12);
}

TEST(CalibTransform, GeoToPixelHalvesTruncatedEstimatesTowardZero) {
    CalibTransform_C t;
    for (const CalibPnt_S& p : square) add(t, p);
    // Halfway between points 0 and 1: estimates 37.5 and 62.5 truncate to 37 and 62, and
    // (37 + 62) / 2 is 49 (averaging before truncating would give 50).
    CalibPixel_S p = t.GeoToPixel(0.5, 0.0);
    EXPECT_EQ(49, p.x);
    EXPECT_EQ(0, p.y);
    // Left of points 0 and 2: estimates -56.84 and -19.34 truncate to -56 and -19, and -75 / 2
    // cuts toward zero to -37 (not -38).
    p = t.GeoToPixel(-0.5, -0.515625);
    EXPECT_EQ(-37, p.x);
    EXPECT_EQ(51, p.y);
}

// Points on one pixel row, the right one first: the row difference is zero, and its angle is
// +pi, never -pi, or the rotation is off by a full turn. With three or more points on the row
// every triple is left out and the pairs' mean rotation decides.
TEST(CalibTransform, PairsOnOnePixelRowKeepTheirRotation) {
    struct rowCase {
        std::vector<CalibPnt_S> pts;
        double lon, lat;
        CalibPixel_S expected;
    };
    const rowCase cases[] = {
        {{{1000, 500, 121.0, 23.0}, {0, 500, 120.0, 23.001}}, 118.0, 20.0, {-1999, 3759}},
        {{{1000, 500, 121.0, 23.0}, {0, 500, 120.0, 23.0}, {2000, 500, 122.0, 23.0}}, 121.5, 22.0, {1500, 1586}},
        {{{1000, 500, 121.0, 23.0}, {0, 500, 120.0, 23.0}, {2000, 500, 122.0, 23.0}}, 120.5, 23.0, {500, 500}},
        {{{1000, 500, 121.0, 23.0}, {0, 500, 120.0, 23.0}, {2000, 500, 122.0, 23.0}, {3000, 500, 123.0, 23.0}},
         121.5, 22.0, {1500, 1586}},
    };
    for (const rowCase& c : cases) {
        SCOPED_TRACE(c.pts.size());
        CalibTransform_C t;
        for (const CalibPnt_S& p : c.pts) add(t, p);
        ASSERT_TRUE(t.Solve());
        EXPECT_EQ(0.0, t.GetRotation()) << "a turn of far less than 3 degrees";
        const CalibPixel_S p = t.GeoToPixel(c.lon, c.lat);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
    }
}

TEST(CalibTransform, PointsOnOneLineGiveFiniteResults) {
    struct lineCase {
        std::vector<CalibPnt_S> pts;
        const char* why;
    };
    const lineCase cases[] = {
        {{{0, 0, 120.0, 23.0}, {100, 100, 120.5, 22.8}, {200, 200, 121.0, 22.1}}, "pixels on one line"},
        {{{0, 0, 120.0, 23.0}, {300, 40, 121.0, 22.0}, {90, 250, 122.0, 21.0}}, "positions on one line"},
        {{{0, 0, 13.1, 52.3}, {300, 40, 13.2, 52.2}, {90, 250, 13.3, 52.1}},
         "positions on one line but for decimal rounding (determinant -5e-16)"},
        {{{0, 0, 0.0, 0.0}, {1, 1, 1e-9, 2e-9}, {2, 2, 2e-9, 5e-9}}, "pixels on one line, tiny spread"},
    };
    for (const lineCase& c : cases) {
        SCOPED_TRACE(c.why);
        CalibTransform_C t;
        for (const CalibPnt_S& p : c.pts) add(t, p);
        EXPECT_TRUE(t.Solve()) << "falls back to the two-point solution";
        EXPECT_GT(t.GetMeanSqScale(), 0.0);
        for (const auto& q : {std::pair{0, 0}, std::pair{150, 90}, std::pair{-40, 500}}) {
            EXPECT_TRUE(isFinite(t.PixelToGeo(q.first, q.second)));
        }
        // The middle of the points lands near them, not at the far end of the int range.
        double lonSum = 0, latSum = 0;
        for (const CalibPnt_S& p : c.pts) {
            lonSum += p.longitude;
            latSum += p.latitude;
        }
        const CalibPixel_S mid = t.GeoToPixel(lonSum / 3, latSum / 3);
        EXPECT_LT(std::abs(mid.x), 2000);
        EXPECT_LT(std::abs(mid.y), 2000);
        const CalibPnt_S& first = c.pts.front();
        const CalibPixel_S p = t.GeoToPixel(first.longitude, first.latitude);
        EXPECT_EQ(first.x, p.x);
        EXPECT_EQ(first.y, p.y);
    }
}

TEST(CalibTransform, CollinearTripleIsLeftOutOfTheMean) {
    // Exactly affine data (x = 100 lon, y = -100 lat) where points 0, 1 and 2 lie on one line:
    // the other triples still give the exact map.
    const CalibPnt_S pts[] = {{0, 0, 0.0, 0.0}, {100, 100, 1.0, -1.0}, {200, 200, 2.0, -2.0}, {0, 200, 0.0, -2.0}};
    CalibTransform_C t;
    for (const CalibPnt_S& p : pts) add(t, p);
    const CalibGeo_S g = t.PixelToGeo(150, 30);
    EXPECT_NEAR(1.5, g.longitude, 1e-12);
    EXPECT_NEAR(-0.3, g.latitude, 1e-12);
    const CalibPixel_S p = t.GeoToPixel(0.505, -1.255);
    EXPECT_EQ(50, p.x);
    EXPECT_EQ(125, p.y);
}

TEST(CalibTransform, GeoDistanceKm) {
    EXPECT_NEAR(111.18957696, GeoDistanceKm(0.0, 0.0, 0.0, 1.0), 1e-8);
    EXPECT_NEAR(111.18957696, GeoDistanceKm(0.0, 0.0, 1.0, 0.0), 1e-8) << "a degree along the equator";
    EXPECT_NEAR(180 * 60 * 1.1515 * 1.609344, GeoDistanceKm(0.0, 90.0, 0.0, -90.0), 1e-6);
    // sin^2 + cos^2 of these latitudes rounds above 1; the distance must still be 0.
    for (double lat : {0.08, 2.5, 41.346080887241186, -14.328262366171288}) {
        SCOPED_TRACE(lat);
        EXPECT_EQ(0.0, GeoDistanceKm(25.0, lat, 25.0, lat));
    }
}

// A pair's turn is reduced to (-pi, pi] before the 3-degree band and the mean: the same two
// points in either order are one calibration, and points on one pixel line that are entered
// going east, then west average to the map's real turn.
TEST(CalibTransform, ThePairsTurnDoesNotDependOnTheOrderOfThePoints) {
    const CalibPnt_S a{0, 500, 120.0, 23.0}, b{1000, 500, 121.0, 23.01};
    CalibTransform_C ab, ba;
    add(ab, a);
    add(ab, b);
    add(ba, b);
    add(ba, a);
    ASSERT_TRUE(ab.Solve());
    ASSERT_TRUE(ba.Solve());
    EXPECT_EQ(0.0, ab.GetRotation()) << "a turn of about 0.6 degrees lies inside the band";
    EXPECT_EQ(0.0, ba.GetRotation()) << "the same turn seen from the other point";
    const CalibGeo_S g1 = ab.PixelToGeo(700, 900), g2 = ba.PixelToGeo(700, 900);
    EXPECT_NEAR(g1.latitude, g2.latitude, 0.02);
    EXPECT_NEAR(g1.longitude, g2.longitude, 0.02);
}

TEST(CalibTransform, PointsOnOneLineEnteredBothWaysAverageToTheirTurn) {
    // Thirty degrees of turn, one degree per thousand pixels; pixels on one row, so no triple
    // is usable and the pairs decide. The third point lies back to the west of the second.
    const double turn = 30.0 * 3.141592653589793 / 180.0;
    const double cm = std::cos(23.0 * 3.141592653589793 / 180.0);
    auto at = [&](int x) {
        const double d = x / 1000.0;
        return CalibPnt_S{x, 500, 120.0 + d * std::cos(turn) / cm, 23.0 + d * std::sin(turn)};
    };
    CalibTransform_C t;
    add(t, at(0));
    add(t, at(1000));
    add(t, at(500));
    ASSERT_TRUE(t.Solve());
    EXPECT_NEAR(turn, t.GetRotation(), 1e-3);
    const CalibPnt_S east = at(2000);
    const CalibPixel_S p = t.GeoToPixel(east.longitude, east.latitude);
    EXPECT_NEAR(2000, p.x, 5);
    EXPECT_NEAR(500, p.y, 5);
}

}  // namespace
