/*
 * Builds a map extent from four corner longitude/latitude pairs, keeps its box in step with them,
 * and tests extents for finiteness, emptiness and overlap. The constructor and FromCorners both go
 * through Set, which is the only place the box is derived. IsEmpty builds on IsFinite, and
 * Overlaps builds on IsEmpty, so a non-finite extent is also empty and overlaps nothing.
 */
#include "base/projectdb/kwnGeometry.h"

#include <algorithm>
#include <cmath>
#include <ostream>

kwnMapExtent_S::kwnMapExtent_S(double lbLon_, double lbLat_, double luLon_, double luLat_,
                               double ruLon_, double ruLat_, double rbLon_, double rbLat_) {
    Set(lbLon_, lbLat_, luLon_, luLat_, ruLon_, ruLat_, rbLon_, rbLat_);
}

kwnMapExtent_S kwnMapExtent_S::FromCorners(kwnLonLat_S lb, kwnLonLat_S lu, kwnLonLat_S ru,
                                           kwnLonLat_S rb) {
    return kwnMapExtent_S(lb.lon, lb.lat, lu.lon, lu.lat, ru.lon, ru.lat, rb.lon, rb.lat);
}

void kwnMapExtent_S::Set(double lbLon_, double lbLat_, double luLon_, double luLat_,
                         double ruLon_, double ruLat_, double rbLon_, double rbLat_) {
    lbLon = lbLon_;
    lbLat = lbLat_;
    luLon = luLon_;
    luLat = luLat_;
    ruLon = ruLon_;
    ruLat = ruLat_;
    rbLon = rbLon_;
    rbLat = rbLat_;
    // The box is derived from the corners, so later reads never recompute it. For example, corner
    // longitudes 10, 10, 12, 12 give minLon 10 and maxLon 12.
    minLon = std::min({lbLon, luLon, ruLon, rbLon});
    maxLon = std::max({lbLon, luLon, ruLon, rbLon});
    minLat = std::min({lbLat, luLat, ruLat, rbLat});
    maxLat = std::max({lbLat, luLat, ruLat, rbLat});
}

bool kwnLonLat_S::IsFinite() const { return std::isfinite(lon) && std::isfinite(lat); }

bool kwnMapExtent_S::IsFinite() const {
    // std::min and std::max let a NaN corner slip past the box, so every value is checked.
    const double all[] = {lbLon, lbLat, luLon, luLat, ruLon, ruLat,
                          rbLon, rbLat, minLon, minLat, maxLon, maxLat};
    for (double v : all) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

bool kwnMapExtent_S::IsEmpty() const {
    // The default all-zero extent is empty because minLon equals maxLon. So is one whose corners
    // share a single longitude.
    return !IsFinite() || minLon == maxLon || minLat == maxLat;
}

bool kwnMapExtent_S::Overlaps(const kwnMapExtent_S& other) const {
    if (IsEmpty() || other.IsEmpty()) return false;
    // Both axes are closed-interval tests. For example, longitudes 0..1 against 2..3 fail on 2 <=
    // 1 and give false, whatever the latitudes.
    return minLon <= other.maxLon && other.minLon <= maxLon && minLat <= other.maxLat &&
           other.minLat <= maxLat;
}

// Writes the four corners and then the box on one line.
void PrintTo(const kwnMapExtent_S& e, std::ostream* os) {
    *os << "{LB(" << e.lbLon << ", " << e.lbLat << ") LU(" << e.luLon << ", " << e.luLat
        << ") RU(" << e.ruLon << ", " << e.ruLat << ") RB(" << e.rbLon << ", " << e.rbLat
        << ") box[" << e.minLon << ", " << e.minLat << ", " << e.maxLon << ", " << e.maxLat
        << "]}";
}
