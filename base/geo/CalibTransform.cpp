#include "base/geo/CalibTransform.h"

#include <climits>
#include <cmath>

namespace {

// The value both programs have always used; kept as written so results match theirs.
constexpr double pi = 3.141592653589793;
// Two-point rotations inside (-3, 3) degrees are taken as scanning noise, not a turned map.
constexpr double noRotationBand = 0.05235987755982988;

// A pair's rotation is a difference of two angles, each in [-pi, pi]: the same turn can come out
// a full turn apart depending on the order of the points. Reduced to (-pi, pi], the band and the
// mean see one value for one turn.
double reducedAngle(double d) {
    d = std::remainder(d, 2 * pi);
    return d <= -pi ? d + 2 * pi : d;
}
// A triple whose points lie on one line within this share of their spread (the sine of the
// angle at the base point) is left out of the mean: its affine map would divide by (almost)
// nothing. Rounding of decimal degrees stays far below it, real triangles far above.
constexpr double collinearSine = 1e-9;

// Truncates toward zero into an int; values beyond int's range stop at its ends, and a value
// that is not a number (only from input that is not one) gives 0.
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(v));
}

bool isOnOneLine(double cross, double ax, double ay, double bx, double by) {
    return std::fabs(cross) <= collinearSine * std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
}

}  // namespace

bool CalibTransform_C::coefficients_S::isFinite() const {
    for (double v : {gxLon, gyLon, gxLat, gyLat, pLonX, pLatX, pLonY, pLatY})
        if (!std::isfinite(v)) return false;
    return true;
}

CalibTransform_C::CalibTransform_C(CalibOwner_E owner) : dirty_(owner == CalibOwner_E::Handheld) {
    points_.reserve(256);
}

bool CalibTransform_C::AddPnt(int x, int y, double longitude, double latitude) {
    if (!std::isfinite(longitude) || !std::isfinite(latitude)) return false;
    const CalibPnt_S added{x, y, longitude, latitude};
    dirty_ = true;
    for (CalibPnt_S& p : points_) {
        if ((p.longitude == longitude && p.latitude == latitude) || (p.x == x && p.y == y)) {
            p = added;
            return true;
        }
    }
    points_.push_back(added);
    return true;
}

bool CalibTransform_C::RemovePnt(int x, int y) {
    dirty_ = true;
    for (auto it = points_.begin(); it != points_.end(); ++it) {
        if (it->x == x && it->y == y) {
            points_.erase(it);
            return true;
        }
    }
    return false;
}

void CalibTransform_C::Free() {
    std::vector<CalibPnt_S>().swap(points_);
    dirty_ = true;
}

bool CalibTransform_C::Solve() {
    if (!dirty_) return lastSolveOk_;
    dirty_ = false;
    if (points_.size() < 2) lastSolveOk_ = false;
    else if (points_.size() == 2) lastSolveOk_ = SolveTwoPoint();
    else lastSolveOk_ = SolveTriples() || SolveTwoPoint();
    return lastSolveOk_;
}

bool CalibTransform_C::SolveTwoPoint() {
    const size_t n = points_.size();
    double latSum = 0.0;
    for (const CalibPnt_S& p : points_) latSum += p.latitude;
    const double cm = std::cos(latSum / static_cast<double>(n) * pi / 180.0);

    double scaleSum = 0.0, lastTurn = 0.0, sinSum = 0.0, cosSum = 0.0;
    int pairs = 0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const CalibPnt_S& a = points_[i];
            const CalibPnt_S& b = points_[j];
            const double dx = static_cast<double>(b.x) - a.x;
            const double dy = static_cast<double>(b.y) - a.y;
            // The pixel rows count downward; the row difference is turned in integers, so a
            // pair on one row gives +0 and atan2(+0, -dx) is +pi. Negating the double would
            // give -0 and -pi: a rotation off by a full turn.
            const double up = static_cast<double>(static_cast<long long>(a.y) - b.y);
            const double gx = cm * (b.longitude - a.longitude);
            const double gy = b.latitude - a.latitude;
            if ((dx == 0 && dy == 0) || (gx == 0 && gy == 0)) continue;
            scaleSum += (gx * gx + gy * gy) / (dx * dx + dy * dy);
            lastTurn = reducedAngle(std::atan2(gy, gx) - std::atan2(up, dx));
            sinSum += std::sin(lastTurn);
            cosSum += std::cos(lastTurn);
            ++pairs;
        }
    }
    if (pairs == 0) return false;

    const double s2 = scaleSum / pairs;
    // Angles average as unit vectors: the mean of +179 and -179 degrees is 180, not 0. One pair
    // keeps its own angle exactly.
    double t = pairs == 1 ? lastTurn : reducedAngle(std::atan2(sinSum, cosSum));
    if (-noRotationBand < t && t < noRotationBand) t = 0.0;
    const double k = std::sqrt(s2);

    coefficients_S c;
    c.pLonX = k * std::cos(t) / cm;
    c.pLatX = k * std::sin(t);
    c.pLonY = k * std::cos(t - pi / 2) / cm;
    c.pLatY = k * std::sin(t - pi / 2);
    c.gxLon = cm * std::cos(-t) / k;
    c.gyLon = -cm * std::sin(-t) / k;
    c.gxLat = std::cos(pi / 2 - t) / k;
    c.gyLat = -std::sin(pi / 2 - t) / k;
    // Differences too small to square (or too large) leave no usable scale.
    if (!c.isFinite()) return false;

    c_ = c;
    cosMeanLat_ = cm;
    meanSqScale_ = s2;
    rotation_ = t;
    return true;
}

bool CalibTransform_C::SolveTriples() {
    const size_t n = points_.size();
    coefficients_S sum;
    double lastRotation = 0.0;
    long long used = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b) {
            for (size_t d = b + 1; d < n; ++d) {
                const CalibPnt_S& p0 = points_[a];
                const CalibPnt_S& p1 = points_[b];
                const CalibPnt_S& p2 = points_[d];
                const double dx1 = static_cast<double>(p1.x) - p0.x, dy1 = static_cast<double>(p1.y) - p0.y;
                const double dx2 = static_cast<double>(p2.x) - p0.x, dy2 = static_cast<double>(p2.y) - p0.y;
                const double dLon1 = p1.longitude - p0.longitude, dLat1 = p1.latitude - p0.latitude;
                const double dLon2 = p2.longitude - p0.longitude, dLat2 = p2.latitude - p0.latitude;
                const double w = dx1 * dy2 - dx2 * dy1;
                const double g = dLon1 * dLat2 - dLon2 * dLat1;
                if (isOnOneLine(w, dx1, dy1, dx2, dy2) || isOnOneLine(g, dLon1, dLat1, dLon2, dLat2))
                    continue;
                coefficients_S c;
                c.pLonX = (dy2 * dLon1 - dy1 * dLon2) / w;
                c.pLonY = (dx1 * dLon2 - dx2 * dLon1) / w;
                c.pLatX = (dy2 * dLat1 - dy1 * dLat2) / w;
                c.pLatY = (dx1 * dLat2 - dx2 * dLat1) / w;
                c.gxLon = (dx1 * dLat2 - dx2 * dLat1) / g;
                c.gyLon = (dy1 * dLat2 - dy2 * dLat1) / g;
                c.gxLat = (dx2 * dLon1 - dx1 * dLon2) / g;
                c.gyLat = (dy2 * dLon1 - dy1 * dLon2) / g;
                sum.pLonX += c.pLonX; sum.pLonY += c.pLonY; sum.pLatX += c.pLatX; sum.pLatY += c.pLatY;
                sum.gxLon += c.gxLon; sum.gyLon += c.gyLon; sum.gxLat += c.gxLat; sum.gyLat += c.gyLat;
                lastRotation = std::atan2(c.gyLat, c.gxLat) - std::atan2(-1.0, 0.0);
                ++used;
            }
        }
    }
    if (used == 0) return false;
    const double m = static_cast<double>(used);
    coefficients_S mean;
    mean.pLonX = sum.pLonX / m; mean.pLonY = sum.pLonY / m; mean.pLatX = sum.pLatX / m; mean.pLatY = sum.pLatY / m;
    mean.gxLon = sum.gxLon / m; mean.gyLon = sum.gyLon / m; mean.gxLat = sum.gxLat / m; mean.gyLat = sum.gyLat / m;
    if (!mean.isFinite()) return false;
    c_ = mean;
    rotation_ = lastRotation;
    return true;
}

// Ties go to the later point, and while point 0 stays the best it is its own second; with one
// or two points only point 0 is used. The programs' placements depend on exactly this.
template <typename Distance>
CalibTransform_C::nearest_S CalibTransform_C::PickNearest(Distance distanceOf) const {
    nearest_S r;
    const size_t n = points_.size();
    if (n <= 2) return r;
    auto best = distanceOf(points_[0]);
    auto second = best;
    for (size_t i = 1; i < n; ++i) {
        const auto q = distanceOf(points_[i]);
        if (q <= second) {
            r.second = i;
            second = q;
            if (q <= best) {
                r.second = r.best;
                second = best;
                r.best = i;
                best = q;
            }
        }
    }
    r.useSecond = second < 3 * best;
    return r;
}

CalibGeo_S CalibTransform_C::PixelToGeo(int x, int y) {
    if (points_.empty()) return {};
    Solve();
    // Exact in integers for any pair of int positions.
    const nearest_S near = PickNearest([x, y](const CalibPnt_S& p) {
        const __int128 dx = static_cast<long long>(x) - p.x;
        const __int128 dy = static_cast<long long>(y) - p.y;
        return dx * dx + dy * dy;
    });
    auto estimate = [&](const CalibPnt_S& p) {
        const double dx = static_cast<double>(x) - p.x;
        const double dy = static_cast<double>(y) - p.y;
        return CalibGeo_S{dx * c_.pLonX + p.longitude + dy * c_.pLonY,
                          dx * c_.pLatX + p.latitude + dy * c_.pLatY};
    };
    const CalibPnt_S& best = points_[near.best];
    CalibGeo_S r = estimate(best);
    if (near.useSecond) {
        const CalibGeo_S q = estimate(points_[near.second]);
        r.longitude = (q.longitude + r.longitude) / 2;
        r.latitude = (q.latitude + r.latitude) / 2;
    }
    // Coefficients are finite, but a far-off point with an old solution could still overflow.
    if (!std::isfinite(r.longitude) || !std::isfinite(r.latitude)) return {best.longitude, best.latitude};
    return r;
}

CalibPixel_S CalibTransform_C::GeoToPixel(double longitude, double latitude) {
    if (points_.empty()) return {};
    Solve();
    const nearest_S near = PickNearest([longitude, latitude](const CalibPnt_S& p) {
        const double dLat = latitude - p.latitude;
        const double dLon = longitude - p.longitude;
        return dLat * dLat + dLon * dLon;
    });
    auto estimate = [&](const CalibPnt_S& p) {
        const double dLon = longitude - p.longitude;
        const double dLat = latitude - p.latitude;
        return CalibPixel_S{truncToInt(dLon * c_.gxLon + p.x + dLat * c_.gxLat),
                            truncToInt(dLon * c_.gyLon + p.y + dLat * c_.gyLat)};
    };
    CalibPixel_S r = estimate(points_[near.best]);
    if (near.useSecond) {
        const CalibPixel_S q = estimate(points_[near.second]);
        // Integer halving that cuts toward zero, as both programs always placed points.
        r.x = static_cast<int>((static_cast<long long>(r.x) + q.x) / 2);
        r.y = static_cast<int>((static_cast<long long>(r.y) + q.y) / 2);
    }
    return r;
}

double GeoDistanceKm(double longitude1, double latitude1, double longitude2, double latitude2) {
    const double toRad = pi / 180.0;
    const double lat1 = latitude1 * toRad, lat2 = latitude2 * toRad;
    double cosAngle = std::sin(lat1) * std::sin(lat2) +
                      std::cos(lat1) * std::cos(lat2) * std::cos((longitude1 - longitude2) * toRad);
    // Rounding can push the cosine of two equal positions a hair past 1.
    if (cosAngle > 1.0) cosAngle = 1.0;
    if (cosAngle < -1.0) cosAngle = -1.0;
    const double angleDeg = std::acos(cosAngle) * 180.0 / pi;
    return angleDeg * 60.0 * 1.1515 * 1.609344;
}
