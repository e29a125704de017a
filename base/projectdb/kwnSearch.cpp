/*
 * Runs the POI and calibration point searches. The two search entry points check the project
 * database and the filter, then pass the name to the per-type queries, with either a pixel
 * rectangle or a longitude/latitude box. They pass a default-built value for the shape they do not
 * use. The per-type queries need a database with its schema and hand every filter to the schema's
 * where-queries, which append matches to the caller's list. kwnGetPoisInRect instead fetches a
 * map's POIs, or all POIs, and tests each position itself.
 */
#include "base/projectdb/kwnSearch.h"

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnQuery.h"
#include "base/projectdb/kwnRecords.h"

namespace {

// Both an open database and its schema are needed; without the schema a query finds nothing
// instead of using it.
bool isOpen(const kwnDB_S* db) { return kwnIsOpen(db) && db->schema; }

}  // namespace

kwnObjFilter_S kwnObjFilter_S::All() {
    kwnObjFilter_S f;
    for (uint8_t& flag : f.include) flag = 1;
    return f;
}

bool kwnObjFilter_S::Includes(uint8_t objType) const {
    // Type id 0 and ids above typeCount are never included; a POI (9) reads include[8].
    return objType >= 1 && objType <= typeCount && include[objType - 1] != 0;
}

void kwnObjFilter_S::Set(uint8_t objType, bool on) {
    // An id out of range is ignored and changes no flag.
    if (objType >= 1 && objType <= typeCount) include[objType - 1] = on ? 1 : 0;
}

int kwnSearchMapObjs(kwnMapRec_S* map, kwnPrjDB_S* prjDB, const char16_t* name,
                     const kwnPixelRect_S& rect, const kwnObjFilter_S& filter,
                     kwnObjList_S* list) {
    if (!kwnIsOpen(prjDB) || !list) return 0;
    // mapId 0 means all maps, so a null map searches every map.
    const int32_t mapId = map ? map->id : 0;
    const kwnMapExtent_S noBox;
    int found = 0;
    // POIs are appended before calibration points, and found is the sum of both counts.
    if (filter.Includes(kwnObjPOI)) found += kwnQueryPois(prjDB->db.get(), name, rect, noBox, mapId, list);
    if (filter.Includes(kwnObjCP)) {
        found += kwnQueryCalibPnts(prjDB->db.get(), name, rect, noBox, mapId, list);
    }
    return found;
}

int kwnSearchGeoObjs(const kwnMapExtent_S& box, kwnPrjDB_S* prjDB, const char16_t* name,
                     const kwnObjFilter_S& filter, kwnObjList_S* list) {
    if (!kwnIsOpen(prjDB) || !list) return 0;
    const kwnPixelRect_S noRect;
    int found = 0;
    // The geographic box spans maps, so the map id is always 0 here.
    if (filter.Includes(kwnObjPOI)) found += kwnQueryPois(prjDB->db.get(), name, noRect, box, 0, list);
    if (filter.Includes(kwnObjCP)) found += kwnQueryCalibPnts(prjDB->db.get(), name, noRect, box, 0, list);
    return found;
}

int kwnQueryPois(kwnDB_S* db, const char16_t* name, const kwnPixelRect_S& rect,
                 const kwnMapExtent_S& box, int32_t mapId, kwnObjList_S* list) {
    if (!isOpen(db) || !list) return 0;
    return kwnDBWherePoi(db->schema, list, mapId, name, &rect, &box);
}

int kwnQueryCalibPnts(kwnDB_S* db, const char16_t* name, const kwnPixelRect_S& rect,
                      const kwnMapExtent_S& box, int32_t mapId, kwnObjList_S* list) {
    if (!isOpen(db) || !list) return 0;
    return kwnDBWhereCalibPnt(db->schema, list, mapId, name, &rect, &box);
}

int kwnGetPoisInRect(kwnPrjDB_S* prjDB, kwnObjList_S* list, kwnMapRec_S* map,
                     const kwnPixelRect_S& rect) {
    if (!kwnIsOpen(prjDB) || !list) return 0;
    kwnObjList_S pois;
    if (map) {
        kwnGetMapPois(map, &pois);
    } else {
        kwnListAllObjs(prjDB->db.get(), kwnObjPOI, &pois);
    }
    const bool useRect = rect.IsUsed();
    int count = 0;
    // Each record is taken off the local list; only those inside the rectangle are appended to the
    // caller's list.
    while (kwnRec_S* rec = pois.RemoveHead()) {
        const kwnPoiRec_S* poi = static_cast<const kwnPoiRec_S*>(rec);
        // Edges count as inside: with left 10 and right 20, a longitude of 20 is kept. x is read
        // from fLongitude and y from fLatitude.
        if (useRect && !(rect.left <= poi->fLongitude && poi->fLongitude <= rect.right &&
                         rect.top <= poi->fLatitude && poi->fLatitude <= rect.bottom)) {
            continue;
        }
        list->AddTail(rec);
        ++count;
    }
    return count;
}
