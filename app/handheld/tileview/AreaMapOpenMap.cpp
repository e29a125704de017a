/*
 * Holds the map open in the view, with its name, tile folder and calibration, and answers
 * questions about the POIs on it. SetProject and Open both call Close first, so the name, the
 * folder and the calibration never outlast their map. A POI's place comes from its stored pixel or
 * from its longitude/latitude through the calibration (PoiPlace). QueryPois picks a geographic or
 * a pixel search by calibration. NearestPoi, Hits and FindPoiInDirection all measure the places
 * that these two give.
 */
#include "app/handheld/tileview/AreaMapOpenMap.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSearch.h"

namespace {

// The list is walked in query order, so a nearer POI past the thirtieth node is never measured.
constexpr int nearestCandidates = 30;  // the nearest POI is looked for among no more than this
constexpr int64_t nearestReach = 10000;  // squared image pixels: only POIs closer than 100 qualify

kwnPixelRect_S pixelRect(const pxRect_S& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void amOpenMap_C::SetProject(kwnPrjDB_S* prj) {
    Close();
    prj_ = prj;
}

void amOpenMap_C::Open(kwnMapRec_S* map, vuWString_C gridFolder) {
    Close();
    map_ = map;
    // A null map, or one without a name, leaves the name empty.
    name_ = map && map->fName ? std::u16string_view(map->fName) : std::u16string_view();
    gridFolder_ = std::move(gridFolder);
}

void amOpenMap_C::Close() {
    map_ = nullptr;
    name_ = vuWString_C();
    gridFolder_ = vuWString_C();
    calib_.Free();
}

bool amOpenMap_C::IsGlobal() const { return map_ && map_->fMapGlobal == 1; }
bool amOpenMap_C::IsCalibrated() const { return map_ && map_->fBeCal == 1; }

pxPoint_S amOpenMap_C::PoiPlace(kwnPoiRec_S* poi) {
    // Only a POI stored on this same map, and only when the map is not global, keeps its stored
    // pixel; every other POI is placed through the calibration.
    if (map_ && poi->fMapID == map_->id && !IsGlobal()) {
        const kwnPixel_S p = kwnGetPoiPixel(poi);
        return {p.x, p.y};
    }
    const kwnLonLat_S ll = kwnGetObjLatLong(poi);
    const CalibPixel_S p = calib_.GeoToPixel(ll.lon, ll.lat);
    return {p.x, p.y};
}

int amOpenMap_C::QueryPois(const pxRect_S& rect, kwnObjList_S* list) {
    if (!IsOpen()) return 0;
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    // On a calibrated map the rectangle's four corners become longitude/latitude and the project
    // is searched by that extent; otherwise the map is searched by pixel rectangle.
    if (IsCalibrated()) {
        auto geo = [this](int x, int y) {
            const CalibGeo_S g = calib_.PixelToGeo(x, y);
            return kwnLonLat_S{g.longitude, g.latitude};
        };
        const kwnMapExtent_S box =
            kwnMapExtent_S::FromCorners(geo(rect.left, rect.top), geo(rect.left, rect.bottom), geo(rect.right, rect.bottom),
                                        geo(rect.right, rect.top));
        return kwnSearchGeoObjs(box, prj_, nullptr, filter, list);
    }
    return kwnSearchMapObjs(map_, prj_, nullptr, pixelRect(rect), filter, list);
}

bool amOpenMap_C::NearestPoi(pxPoint_S p, int d, kwnPoiRec_S*& nearest) {
    nearest = nullptr;
    kwnObjList_S list;
    // The query square reaches d pixels on each side of p: d = 20 at (100,100) gives a square from
    // (80,80), 40 by 40. True means the query found POIs, even when none is within reach and
    // nearest stays null.
    if (QueryPois(pxRect_S::At(p.x - d, p.y - d, 2 * d, 2 * d), &list) == 0) return false;
    int64_t best = nearestReach;
    int seen = 0;
    for (const kwnObjNode_S* n = list.head; n && seen < nearestCandidates; n = n->next, ++seen) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        const pxPoint_S place = PoiPlace(poi);
        const int64_t dx = int64_t(place.x) - p.x, dy = int64_t(place.y) - p.y;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = poi;
        }
    }
    return true;
}

bool amOpenMap_C::Hits(kwnPoiRec_S* poi, pxPoint_S p, int halfSide) {
    const pxPoint_S place = PoiPlace(poi);
    // The test is strict: with halfSide 8, a point 7 pixels off in both axes hits and one 8 pixels
    // off misses.
    return std::abs(int64_t(p.x) - place.x) < halfSide && std::abs(int64_t(p.y) - place.y) < halfSide;
}

kwnPoiRec_S* amOpenMap_C::FindPoiInDirection(const pxRect_S& rect, pxPoint_S origin, kwnPoiRec_S* skip,
                                             amDirection_E direction) {
    kwnObjList_S list;
    QueryPois(rect, &list);
    kwnPoiRec_S* found = nullptr;
    double best = 0.0;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        if (skip && poi == skip) continue;
        const pxPoint_S place = PoiPlace(poi);
        const double dx = double(place.x) - origin.x, dy = double(place.y) - origin.y;
        const double slope = dy / dx;  // +-inf straight up or down; NaN on the origin
        switch (direction) {
        case amDirection_E::Left:
        case amDirection_E::Right:
            // A POI level with the origin (dx 0) passes this side test for both Left and Right.
            if (direction == amDirection_E::Left ? dx > 0 : dx < 0) continue;
            // Left and Right keep slopes from -5 to 5: dx -10, dy 3 gives -0.3 and passes. NaN
            // fails every comparison, so a POI on the origin passes too.
            if (slope > 5.0 || slope < -5.0) continue;
            break;
        case amDirection_E::Up:
        case amDirection_E::Down:
            if (direction == amDirection_E::Up ? dy > 0 : dy < 0) continue;
            // Up and Down drop nearly level POIs: dx 10, dy 1 gives slope 0.1 and is skipped.
            if (-0.2 < slope && slope < 0.2) continue;
            break;
        case amDirection_E::None:
            break;
        }
        const int64_t ix = int64_t(place.x) - origin.x, iy = int64_t(place.y) - origin.y;
        const double distance = double(ix * ix + iy * iy);
        // On equal distances the POI met first in query order stays.
        if (!found || distance < best) {
            found = poi;
            best = distance;
        }
    }
    return found;
}
