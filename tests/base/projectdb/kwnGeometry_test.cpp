/*
 * Tests the two geometry value types. kwnMapExtent_S keeps four corners as given, derives a
 * min/max bounding box from them, and reports whether it is empty, finite or overlapping another
 * extent. kwnPixelRect_S reports whether it is in use. Most checks are table-driven, and
 * SCOPED_TRACE names the row that failed.
 */
#include "base/projectdb/kwnGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// An axis-aligned box given as corners LB, LU, RU, RB.
kwnMapExtent_S box(double minLon, double minLat, double maxLon, double maxLat) {
    // Corners are passed in the order LB, LU, RU, RB, so box(1, 2, 3, 4) stores (1,2), (1,4),
    // (3,4) and (3,2).
    return kwnMapExtent_S(minLon, minLat, minLon, maxLat, maxLon, maxLat, maxLon, minLat);
}

// NaN and infinity build corners that are not finite.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(kwnMapExtent, BoxIsTakenFromTheCornersOfARotatedMap) {
    // An ordinary map keeps its image corners: top-left, bottom-left, bottom-right, top-right,
    // which for a rotated image are not the box's corners.
    const kwnMapExtent_S e(120.2, 23.0, 120.0, 22.1, 121.0, 22.0, 121.1, 23.2);
    // The box takes its minimum and maximum over all four corners, not from any one corner: minLon
    // 120.0 comes from the second point and maxLat 23.2 from the fourth.
    EXPECT_EQ(120.0, e.minLon);
    EXPECT_EQ(22.0, e.minLat);
    EXPECT_EQ(121.1, e.maxLon);
    EXPECT_EQ(23.2, e.maxLat);
    // Each corner field keeps the point exactly as given, so lbLon is the first argument (120.2)
    // although it is not the box's minimum.
    EXPECT_EQ(120.2, e.lbLon);
    EXPECT_EQ(23.2, e.rbLat);

    const kwnMapExtent_S f = kwnMapExtent_S::FromCorners({120.2, 23.0}, {120.0, 22.1},
                                                         {121.0, 22.0}, {121.1, 23.2});
    // memcmp compares every byte, so FromCorners with the same four points must yield an identical
    // extent.
    EXPECT_EQ(0, std::memcmp(&e, &f, sizeof e));

    kwnMapExtent_S g;
    // Assignment must also reproduce the extent byte for byte.
    g = e;
    EXPECT_EQ(0, std::memcmp(&e, &g, sizeof e));
}

TEST(kwnMapExtent, EmptyExtents) {
    struct emptyCase { kwnMapExtent_S e; bool empty; const char* why; };
    const emptyCase cases[] = {
        {kwnMapExtent_S(), true, "all zero"},
        {kwnMapExtent_S(5, 1, 5, 2, 5, 3, 5, 4), true, "four corners on one longitude"},
        {kwnMapExtent_S(1, 7, 2, 7, 3, 7, 4, 7), true, "four corners on one latitude"},
        {box(1, 2, 3, 4), false, "ordinary box"},
        {box(nan, 2, 3, 4), true, "NaN corner: min/max would hide it"},
        {box(1, 2, inf, 4), true, "infinite corner"},
        {box(-inf, 2, 3, 4), true, "minus infinity"},
    };
    for (const emptyCase& c : cases) {
        SCOPED_TRACE(c.why);
        // An extent is empty when its box has no width or no height, as in 1,7 to 4,7, which spans
        // longitudes 1..4 on latitude 7 alone. It is also empty when any corner is NaN or
        // infinite, since a NaN would drop out of the min/max comparisons unseen.
        EXPECT_EQ(c.empty, c.e.IsEmpty());
    }
    // Finiteness is separate from emptiness: the all-zero extent is empty but finite.
    EXPECT_FALSE(box(nan, 2, 3, 4).IsFinite());
    EXPECT_TRUE(kwnMapExtent_S().IsFinite());
}

TEST(kwnMapExtent, Overlaps) {
    struct overlapCase { kwnMapExtent_S a, b; bool overlap; const char* why; };
    const overlapCase cases[] = {
        {box(0, 0, 2, 2), box(1, 1, 3, 3), true, "crossing boxes"},
        {box(0, 0, 2, 2), box(2, 0, 4, 2), true, "shared edge counts"},
        {box(0, 0, 2, 2), box(2, 2, 4, 4), true, "shared corner counts"},
        {box(0, 10, 1, 11), box(0, 20, 1, 21), false, "same longitudes, latitudes apart"},
        {box(0, 0, 1, 1), box(3, 0, 4, 1), false, "longitudes apart"},
        {box(0, 0, 4, 4), box(1, 1, 2, 2), true, "one inside the other"},
        {box(0, 0, 4, 4), kwnMapExtent_S(), false, "empty box overlaps nothing"},
        {box(0, 0, 4, 4), kwnMapExtent_S(1, 1, 1, 2, 1, 3, 1, 1), false,
         "line inside the box is still empty"},
        {box(0, 0, 4, 4), box(nan, 1, 2, 2), false, "NaN extent overlaps nothing"},
    };
    for (const overlapCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.overlap, c.a.Overlaps(c.b));
        // Each pair is checked both ways, so Overlaps must be symmetric. Touching edges and
        // corners count as overlap, but an empty or NaN extent overlaps nothing, even when it lies
        // inside the other box.
        EXPECT_EQ(c.overlap, c.b.Overlaps(c.a));
    }
}

TEST(kwnPixelRect, UsedOnlyWithWidthAndHeight) {
    EXPECT_FALSE((kwnPixelRect_S{}).IsUsed());
    EXPECT_FALSE((kwnPixelRect_S{5, 0, 5, 10}).IsUsed());
    EXPECT_FALSE((kwnPixelRect_S{0, 5, 10, 5}).IsUsed());
    EXPECT_TRUE((kwnPixelRect_S{0, 0, 10, 10}).IsUsed());
    // A rect counts as used when both of its coordinate pairs differ. Their order is not checked,
    // so a reversed rect is used although it matches nothing.
    EXPECT_TRUE((kwnPixelRect_S{10, 10, 0, 0}).IsUsed()) << "reversed: used, matches nothing";
}

}  // namespace
