// Calibration of one map image: converts between image pixels and longitude/latitude through
// the map's calibration points.
//
// Two points give a similarity (scale, rotation, translation) whose longitude axis is corrected
// by the cosine of the points' mean latitude; a rotation under 3 degrees is taken as none.
// Three or more points give the mean of the exact affine maps of all point triples; triples
// that lie on one line (in pixels or in degrees) say nothing about the map and are left out,
// and when no triple is left the two-point solution over all pairs is used. Each conversion
// starts from the calibration point nearest to the position and averages in the second nearest
// when it lies almost as close. Pixel results are truncated toward zero.
//
// Both programs use this class; the handheld's transform starts dirty (CalibOwner_E::Handheld)
// and never removes points.
#pragma once

#include <cstddef>
#include <vector>

struct CalibPnt_S {
    int x = 0;               // pixels, rightwards from the image's left edge
    int y = 0;               // pixels, downwards from the image's top edge
    double longitude = 0.0;  // degrees, east positive
    double latitude = 0.0;   // degrees, north positive
};

struct CalibGeo_S {
    double longitude = 0.0;  // degrees, east positive
    double latitude = 0.0;   // degrees, north positive
};

struct CalibPixel_S {
    int x = 0;
    int y = 0;
};

enum class CalibOwner_E { Desktop, Handheld };

class CalibTransform_C {
public:
    explicit CalibTransform_C(CalibOwner_E owner = CalibOwner_E::Desktop);

    // Replaces the first point that has the same longitude and latitude or the same pixel;
    // otherwise appends. Marks the transform dirty. False (and nothing changes) for a longitude or latitude
    // that is not a finite number.
    bool AddPnt(int x, int y, double longitude, double latitude);
    // Removes the first point at that pixel, keeping the order of the others. False when none.
    bool RemovePnt(int x, int y);
    // Recomputes the coefficients when the points changed since the last solve. False when
    // there are fewer than two points or no usable pair; the coefficients then stay as they
    // were. Without a change it answers what the last solve answered.
    bool Solve();

    // With no points both answer 0. Before any successful solve they answer the nearest point's
    // own position. Results are always finite.
    CalibGeo_S PixelToGeo(int x, int y);
    CalibPixel_S GeoToPixel(double longitude, double latitude);

    // Frees the point array; the transform is then empty (and may be filled again).
    void Free();

    int GetCount() const { return static_cast<int>(points_.size()); }
    const CalibPnt_S& GetPnt(int index) const { return points_[static_cast<size_t>(index)]; }
    bool IsDirty() const { return dirty_; }
    double GetRotation() const { return rotation_; }
    double GetMeanSqScale() const { return meanSqScale_; }
    double GetCosMeanLat() const { return cosMeanLat_; }

private:
    struct coefficients_S {
        double gxLon = 0, gyLon = 0, gxLat = 0, gyLat = 0;  // pixels per degree
        double pLonX = 0, pLatX = 0, pLonY = 0, pLatY = 0;  // degrees per pixel
        bool isFinite() const;
    };
    struct nearest_S {
        size_t best = 0;
        size_t second = 0;
        bool useSecond = false;
    };

    bool SolveTwoPoint();
    bool SolveTriples();
    template <typename Distance>
    nearest_S PickNearest(Distance distanceOf) const;

    std::vector<CalibPnt_S> points_;  // order of adding; reserved for 256 points
    double rotation_ = 0.0;     // radians, found by the last solve
    double meanSqScale_ = 0.0;  // (degrees per pixel)^2, set by the two-point solve only
    bool dirty_ = false;        // points changed since the last solve
    bool lastSolveOk_ = false;  // result of the last solve
    coefficients_S c_;
    double cosMeanLat_ = 0.0;   // cos of the points' mean latitude, set by the two-point solve
};

// Great-circle distance in kilometres between two positions given in degrees.
double GeoDistanceKm(double longitude1, double latitude1, double longitude2, double latitude2);
