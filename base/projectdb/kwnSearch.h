// Searches over POIs and calibration points: the map views' drawing and hit tests, the
// overview, the POI list, and the handheld's POIs in a rectangle.
//
// Filters, each applied only when given:
//   map id      non-zero: the object's map (POI fMapID, calibration point fParentID)
//   name        non-null, non-empty: fName is LIKE "%" + text + "%" (ASCII letters without
//               case). The text is bound as a parameter, so a quote is an ordinary character;
//               "%" and "_" keep their LIKE meaning, as they always had for users
//   rectangle   used (kwnPixelRect_S::IsUsed): left <= x <= right and top <= y <= bottom on
//               the pixel position; a reversed rectangle matches nothing
//   box         not empty (kwnMapExtent_S::IsEmpty): minimum <= longitude <= maximum and
//               minimum <= latitude <= maximum
// Deleted rows are never found. A search whose statement fails finds nothing.
#pragma once

#include <cstdint>

#include "base/projectdb/kwnGeometry.h"

struct kwnDB_S;
struct kwnMapRec_S;
struct kwnObjList_S;
struct kwnPrjDB_S;

// One include flag per object type id; the flag of type id t is include[t - 1]. The searches
// read only those of calibration points (8) and POIs (9).
struct kwnObjFilter_S {
    static constexpr int typeCount = 15;
    uint8_t include[typeCount] = {};  // 1 include, 0 leave out

    // Every type included.
    static kwnObjFilter_S All();
    bool Includes(uint8_t objType) const;
    void Set(uint8_t objType, bool on);
};

// POIs (when the filter includes them), then calibration points (likewise), of one map or of
// all maps when map is none, by name and pixel rectangle. Needs prjDB state 1.
int kwnSearchMapObjs(kwnMapRec_S* map, kwnPrjDB_S* prjDB, const char16_t* name,
                     const kwnPixelRect_S& rect, const kwnObjFilter_S& filter,
                     kwnObjList_S* list);
// The same over all maps by name and the longitude/latitude box of an extent.
int kwnSearchGeoObjs(const kwnMapExtent_S& box, kwnPrjDB_S* prjDB, const char16_t* name,
                     const kwnObjFilter_S& filter, kwnObjList_S* list);

// Live POIs by the filters above; mapId 0 for all maps.
int kwnQueryPois(kwnDB_S* db, const char16_t* name, const kwnPixelRect_S& rect,
                 const kwnMapExtent_S& box, int32_t mapId, kwnObjList_S* list);
// Live calibration points by the filters above; mapId 0 for all maps.
int kwnQueryCalibPnts(kwnDB_S* db, const char16_t* name, const kwnPixelRect_S& rect,
                      const kwnMapExtent_S& box, int32_t mapId, kwnObjList_S* list);

// The handheld's POIs of one map (or of all maps when map is none) whose pixel position lies
// in the rectangle, edges included; every POI found when the rectangle is not used. Needs
// prjDB state 1.
int kwnGetPoisInRect(kwnPrjDB_S* prjDB, kwnObjList_S* list, kwnMapRec_S* map,
                     const kwnPixelRect_S& rect);
