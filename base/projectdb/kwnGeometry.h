// Small geometric values of the object interface: pixel points, sizes and rectangles on a map
// image, longitude/latitude pairs, and a map's geographic extent.
//
// kwnMapExtent_S, twelve doubles in degrees:
//   index  value                  meaning
//   0, 1   LB longitude, latitude  ordinary map: image top-left; global map: south-west
//   2, 3   LU longitude, latitude  ordinary map: image bottom-left; global map: north-west
//   4, 5   RU longitude, latitude  ordinary map: image bottom-right; global map: north-east
//   6, 7   RB longitude, latitude  ordinary map: image top-right; global map: south-east
//   8..11  box: minimum longitude, minimum latitude, maximum longitude, maximum latitude
// The box is always the minimum and maximum of the four corners. An extent is empty (not
// valid) when its box has no width or no height, and also when any value is not finite: such
// values come from broken calibrations or hostile files and would be stored as NULL by SQLite
// and read back as 0.
#pragma once

#include <cstdint>
#include <iosfwd>

// A pixel position on a map image.
struct kwnPixel_S {
    int32_t x = 0;
    int32_t y = 0;
};

// A pixel size of a map image.
struct kwnPixelSize_S {
    int32_t width = 0;
    int32_t height = 0;
};

// A pixel rectangle on a map image; the edges are inclusive.
struct kwnPixelRect_S {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // A rectangle with no width or no height stands for "no rectangle": it filters nothing.
    // A reversed one (left above right) is used, and then matches nothing.
    bool IsUsed() const { return right != left && bottom != top; }
};

// Longitude and latitude in degrees.
struct kwnLonLat_S {
    double lon = 0.0;
    double lat = 0.0;
    // Both numbers finite: a calibration that does not solve gives NaN or infinity.
    bool IsFinite() const;
};

struct kwnMapExtent_S {
    double lbLon = 0.0, lbLat = 0.0;  // corner LB
    double luLon = 0.0, luLat = 0.0;  // corner LU
    double ruLon = 0.0, ruLat = 0.0;  // corner RU
    double rbLon = 0.0, rbLat = 0.0;  // corner RB
    double minLon = 0.0;              // box, from the corners
    double minLat = 0.0;
    double maxLon = 0.0;
    double maxLat = 0.0;

    kwnMapExtent_S() = default;  // the all-zero extent, which is empty
    kwnMapExtent_S(double lbLon, double lbLat, double luLon, double luLat, double ruLon,
                   double ruLat, double rbLon, double rbLat);
    kwnMapExtent_S(const kwnMapExtent_S&) = default;
    kwnMapExtent_S& operator=(const kwnMapExtent_S&) = default;

    static kwnMapExtent_S FromCorners(kwnLonLat_S lb, kwnLonLat_S lu, kwnLonLat_S ru,
                                      kwnLonLat_S rb);
    // Stores the corners and computes the box from them.
    void Set(double lbLon, double lbLat, double luLon, double luLat, double ruLon, double ruLat,
             double rbLon, double rbLat);

    // Every value is finite.
    bool IsFinite() const;
    // No width, no height, or a value that is not finite.
    bool IsEmpty() const;
    // False when either extent is empty; otherwise whether the boxes meet in longitude and in
    // latitude, touching edges included.
    bool Overlaps(const kwnMapExtent_S& other) const;
};

void PrintTo(const kwnMapExtent_S& e, std::ostream* os);
