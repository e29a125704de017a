#include "base/projectdb/kwnObjMaps.h"

#include <cstring>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnQuery.h"
#include "base/projectdb/kwnRecords.h"

namespace {

constexpr const char16_t* globalMapName = u"GLOBAL";

// The filter values of kwnQueryMaps.
constexpr int anyFlag = 0;
constexpr int flagClear = 1;
constexpr int flagSet = 2;

// Deleted records hold cleared fields and are no objects: nothing reads or writes them.
kwnDB_S* dbOf(const kwnRec_S* rec) { return rec ? kwnLiveRecDB(rec) : nullptr; }

kwnMapRec_S* asMap(kwnRec_S* rec) {
    return rec && rec->objType == kwnObjMap && !rec->deleted ? static_cast<kwnMapRec_S*>(rec)
                                                               : nullptr;
}

void setCorners(kwnMapRec_S* map, const kwnMapExtent_S& e) {
    map->fMapLBLong = e.lbLon;
    map->fMapLBLati = e.lbLat;
    map->fMapLULong = e.luLon;
    map->fMapLULati = e.luLat;
    map->fMapRULong = e.ruLon;
    map->fMapRULati = e.ruLat;
    map->fMapRBLong = e.rbLon;
    map->fMapRBLati = e.rbLat;
}

// What a map stores of its extent: the calibration flag and the eight corners.
struct mapBox_S {
    uint8_t beCal;
    double corners[8];
    bool operator!=(const mapBox_S& o) const {
        return beCal != o.beCal || std::memcmp(corners, o.corners, sizeof corners) != 0;
    }
};

mapBox_S boxOf(const kwnMapRec_S* m) {
    return {m->fBeCal,
            {m->fMapLBLong, m->fMapLBLati, m->fMapLULong, m->fMapLULati, m->fMapRULong, m->fMapRULati,
             m->fMapRBLong, m->fMapRBLati}};
}

// Widens the map's corners in memory to cover the extent's box (the map taken as a box); an
// uncalibrated map takes the box. True when anything changed. An empty extent has nothing to
// cover: maps of upgraded version-10 files are calibrated with all corners 0, and widening
// with them would stretch the box to longitude 0, latitude 0.
bool widenCorners(const kwnMapExtent_S& extent, kwnMapRec_S* map) {
    if (extent.IsEmpty()) return false;
    if (map->fBeCal != 1) {
        setCorners(map, kwnMapExtent_S(extent.minLon, extent.minLat, extent.minLon, extent.maxLat,
                                       extent.maxLon, extent.maxLat, extent.maxLon, extent.minLat));
        map->fBeCal = 1;
        return true;
    }
    bool changed = false;
    if (extent.minLon < map->fMapLBLong) {
        map->fMapLBLong = map->fMapLULong = extent.minLon;
        changed = true;
    }
    if (extent.minLat < map->fMapLBLati) {
        map->fMapLBLati = map->fMapRBLati = extent.minLat;
        changed = true;
    }
    if (extent.maxLon > map->fMapRULong) {
        map->fMapRULong = map->fMapRBLong = extent.maxLon;
        changed = true;
    }
    if (extent.maxLat > map->fMapRULati) {
        map->fMapRULati = map->fMapLULati = extent.maxLat;
        changed = true;
    }
    return changed;
}

// The first live global map of the database, in fOrder order.
kwnMapRec_S* firstGlobalMap(kwnDB_S* db) {
    kwnObjList_S list;
    kwnQueryMaps(db, &list, flagSet, anyFlag, 0);
    return asMap(list.GetHead());
}

// Live maps without parent (the global map among them), in fOrder order.
int topLevelMaps(kwnDB_S* db, kwnObjList_S* list) {
    return kwnGetChildObjs(db, kwnObjMap, list, kwnObjMap, 0);
}

// Sub-maps come from parent ids read from the file; a map that names itself or a descendant
// as its parent would make the recursion endless, so each map is deleted at most once. False at
// the first write that fails.
bool deleteMap(kwnMapRec_S* map, bool deleteContents, kwnVisited_C& visited) {
    if (!map || map->deleted || map->fMapGlobal == 1) return true;
    kwnDB_S* db = dbOf(map);
    if (!db) return true;
    if (!visited.Visit(map->id)) return true;
    kwnMapRec_S* global = firstGlobalMap(db);

    kwnObjList_S points;
    kwnGetMapCalibPnts(map, &points);
    while (kwnRec_S* rec = points.RemoveHead()) {
        if (!kwnDeleteObj(rec)) return false;
    }

    // POIs of a calibrated map keep their longitude and latitude and can live on in the global
    // map; on an uncalibrated map they have no place there. Deleted POIs take their values,
    // links and annotations with them, or the next POI given the same id would inherit them.
    const bool movePois = !deleteContents && map->fBeCal == 1 && global;
    kwnObjList_S poiList;
    kwnGetMapPois(map, &poiList);
    const std::vector<kwnPoiRec_S*> pois = kwnListRecs<kwnPoiRec_S>(poiList);
    if (!movePois) {
        if (!kwnDeletePois(pois)) return false;
    } else {
        for (kwnPoiRec_S* poi : pois) {
            if (poi->fMapID == global->id) continue;
            poi->fMapID = global->id;
            if (!kwnSaveObj(poi)) return false;
        }
    }

    kwnObjList_S subMaps;
    kwnGetSubMaps(map, &subMaps);
    while (kwnRec_S* rec = subMaps.RemoveHead()) {
        if (!deleteMap(static_cast<kwnMapRec_S*>(rec), deleteContents, visited)) return false;
    }
    return kwnDeleteObj(map);
}

}  // namespace

bool kwnIsOpen(const kwnPrjDB_S* prjDB) { return prjDB && prjDB->state == 1 && kwnIsOpen(prjDB->db.get()); }

// Out of line, where the database handle's type is complete.
kwnPrjDB_S::kwnPrjDB_S() = default;
kwnPrjDB_S::~kwnPrjDB_S() { kwnClosePrjDB(this); }

bool kwnOpenPrjDB(kwnPrjDB_S* prjDB, const char16_t* path) {
    if (!prjDB) return false;
    if (prjDB->db) kwnClosePrjDB(prjDB);
    prjDB->globalMap = nullptr;
    if (!path || !*path) {
        prjDB->state = 2;
        return false;
    }
    prjDB->db = std::make_unique<kwnDB_S>();
    if (!kwnOpenDB(prjDB->db.get(), path)) {
        prjDB->state = 2;
        return false;
    }
    prjDB->state = 1;
    kwnDB_S* db = prjDB->db.get();
    kwnDBStartOp(db);
    kwnMapRec_S* found = kwnFindGlobalMap(prjDB);
    if (!found && !db->lastError.empty()) {
        // The query failed: a project whose global map cannot be looked for must not get a
        // second one.
        prjDB->state = 2;
        return false;
    }
    if (kwnMapRec_S* global = found) {
        prjDB->globalMap = global;
        kwnUpdateGlobalMapExtent(prjDB);
    } else {
        prjDB->globalMap = kwnCreateMapRec(prjDB->db.get(), globalMapName, nullptr, true);
    }
    if (!prjDB->globalMap) {
        prjDB->state = 2;
        return false;
    }
    return true;
}

void kwnClosePrjDB(kwnPrjDB_S* prjDB) {
    if (!prjDB) return;
    if (prjDB->db) {
        kwnCloseDB(prjDB->db.get());
        prjDB->db.reset();
    }
    prjDB->globalMap = nullptr;
    prjDB->state = 0;
}

kwnMapRec_S* kwnFindGlobalMap(kwnPrjDB_S* prjDB) {
    return kwnIsOpen(prjDB) ? firstGlobalMap(prjDB->db.get()) : nullptr;
}

void kwnUpdateGlobalMapExtent(kwnPrjDB_S* prjDB) {
    if (!prjDB || !prjDB->globalMap) return;
    kwnMapRec_S* global = prjDB->globalMap;
    if (!kwnIsOpen(prjDB)) {
        kwnClearMapExtent(global);
        return;
    }
    kwnDB_S* db = prjDB->db.get();
    kwnObjList_S maps;
    kwnDBStartOp(db);
    kwnQueryMaps(db, &maps, flagClear, flagSet, 0);
    // A query that failed gives no maps to cover: the stored box stays as it is.
    if (!db->lastError.empty()) return;
    const mapBox_S before = boxOf(global);
    kwnClearMapExtent(global);
    for (kwnObjNode_S* n = maps.head; n; n = n->next) {
        widenCorners(kwnGetMapExtent(static_cast<kwnMapRec_S*>(n->rec)), global);
    }
    // Opening a project writes only a box that differs from the stored one; the handheld
    // changes nothing in a file that the user only looks at.
    if (boxOf(global) != before) kwnSaveObj(global);
}

kwnMapRec_S* kwnNewMap(kwnDB_S* db, const char16_t* name, const char16_t* file) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    if (!name || !file) return kwnRefuse(db, u"A map needs a name and a file."), nullptr;
    kwnChange_C change(db);
    if (!change.Begin()) return nullptr;
    kwnObjList_S topLevel;
    const int n = topLevelMaps(db, &topLevel);
    kwnMapRec_S* map = kwnCreateMapRec(db, name, file, false);
    if (!map) return nullptr;
    map->fOrder = n + 1;
    kwnSaveObj(map);
    return change.Commit() ? map : nullptr;
}

kwnMapRec_S* kwnCreateMapRec(kwnDB_S* db, const char16_t* name, const char16_t* file,
                             bool global) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    return kwnCreateRec<kwnMapRec_S>(db, kwnObjMap, [&](kwnMapRec_S* map) {
        map->fName = name ? kwnDBInternText(db, name) : nullptr;
        map->fFile = file ? kwnDBInternText(db, file) : nullptr;
        map->fMapGlobal = global ? 1 : 0;
    });
}

bool kwnDeleteMap(kwnMapRec_S* map, bool deleteContents) {
    kwnDB_S* db = dbOf(map);
    if (!db) return false;
    if (map->fMapGlobal == 1) return kwnRefuse(db, u"The global map cannot be deleted.");
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnVisited_C visited;
    return deleteMap(map, deleteContents, visited) && change.Commit();
}

bool kwnMoveMap(kwnMapRec_S* map, kwnMapRec_S* after) {
    kwnDB_S* db = dbOf(map);
    if (!db) return false;
    if (map == after) return kwnRefuse(db, u"A map cannot be placed after itself.");
    kwnMapRec_S* parent = kwnGetParentMap(map);
    if (after && (dbOf(after) != db || kwnGetParentMap(after) != parent))
        return kwnRefuse(db, u"A map can be placed only after another map of the same parent.");
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnObjList_S siblings;
    kwnGetChildObjs(db, kwnObjMap, &siblings, kwnObjMap, parent ? parent->id : 0);
    kwnPlaceAmongSiblings(kwnListRecs<kwnMapRec_S>(siblings), map, after);
    return change.Commit();
}

int kwnQueryMaps(kwnDB_S* db, kwnObjList_S* list, int globalFilter, int calibratedFilter,
                 int32_t parentId) {
    if (!kwnIsOpen(db) || !list) return 0;
    return kwnDBWhereMap(db->schema, list, globalFilter, calibratedFilter, parentId);
}

kwnMapRec_S* kwnGetParentMap(kwnMapRec_S* map) {
    kwnDB_S* db = dbOf(map);
    if (!db || map->fParentID == 0) return nullptr;
    return asMap(kwnGetObj(db, kwnObjMap, map->fParentID));
}

int kwnGetSubMaps(kwnMapRec_S* map, kwnObjList_S* list) {
    kwnDB_S* db = dbOf(map);
    return db ? kwnGetChildObjs(db, kwnObjMap, list, kwnObjMap, map->id) : 0;
}

int kwnGetMapCalibPnts(kwnMapRec_S* map, kwnObjList_S* list) {
    kwnDB_S* db = dbOf(map);
    return db ? kwnGetChildObjs(db, kwnObjCP, list, kwnObjMap, map->id) : 0;
}

int kwnGetMapPois(kwnMapRec_S* map, kwnObjList_S* list) {
    kwnDB_S* db = dbOf(map);
    return db ? kwnGetChildObjs(db, kwnObjPOI, list, kwnObjMap, map->id) : 0;
}

bool kwnSetMapSize(kwnMapRec_S* map, kwnPixelSize_S size) {
    if (!dbOf(map)) return kwnRefuse(map ? kwnRecDB(map) : nullptr, u"The map is not in the open project.");
    if (map->fMapWidth == size.width && map->fMapHeight == size.height) return true;
    const kwnPixelSize_S old{map->fMapWidth, map->fMapHeight};
    map->fMapWidth = size.width;
    map->fMapHeight = size.height;
    if (kwnSaveObj(map)) return true;
    map->fMapWidth = old.width;
    map->fMapHeight = old.height;
    return false;
}

kwnPixelSize_S kwnGetMapSize(kwnMapRec_S* map) {
    if (!map) return {};
    return {map->fMapWidth, map->fMapHeight};
}

kwnMapExtent_S kwnGetMapExtent(kwnMapRec_S* map) {
    if (!map || map->fBeCal != 1) return {};
    return kwnMapExtent_S(map->fMapLBLong, map->fMapLBLati, map->fMapLULong, map->fMapLULati,
                          map->fMapRULong, map->fMapRULati, map->fMapRBLong, map->fMapRBLati);
}

bool kwnSetMapExtent(kwnMapRec_S* map, const kwnMapExtent_S& extent) {
    kwnDB_S* db = dbOf(map);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnMapRec_S* global = firstGlobalMap(db);
    const mapBox_S before = boxOf(map);
    if (extent.IsEmpty()) {
        kwnClearMapExtent(map);
    } else {
        setCorners(map, extent);
        map->fBeCal = 1;
    }
    if (boxOf(map) != before) kwnSaveObj(map);
    if (!extent.IsEmpty() && global && global != map && !kwnWidenMapExtent(extent, global)) return false;
    return change.Commit();
}

bool kwnSetMapCalibration(kwnMapRec_S* map, const std::vector<kwnPoiLonLat_S>& positions,
                          const kwnMapExtent_S& extent) {
    kwnDB_S* db = dbOf(map);
    if (!db) return false;
    for (const kwnPoiLonLat_S& p : positions) {
        if (!p.poi || kwnLiveRecDB(p.poi) != db || p.poi->objType != kwnObjPOI || p.poi->fMapID != map->id)
            return kwnRefuse(db, u"A position of the calibration names no POI of the map.");
    }
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    for (const kwnPoiLonLat_S& p : positions) {
        if (p.poi->fRealLong == p.lonLat.lon && p.poi->fRealLati == p.lonLat.lat) continue;
        p.poi->fRealLong = p.lonLat.lon;
        p.poi->fRealLati = p.lonLat.lat;
        if (!kwnSaveObj(p.poi)) break;
    }
    return kwnSetMapExtent(map, extent) && change.Commit();
}

void kwnClearMapExtent(kwnMapRec_S* map) {
    if (!map) return;
    setCorners(map, kwnMapExtent_S());
    map->fBeCal = 0;
}

bool kwnWidenMapExtent(const kwnMapExtent_S& extent, kwnMapRec_S* map) {
    if (!dbOf(map)) return kwnRefuse(map ? kwnRecDB(map) : nullptr, u"The map is not in the open project.");
    const mapBox_S before = boxOf(map);
    if (!widenCorners(extent, map) || kwnSaveObj(map)) return true;
    map->fBeCal = before.beCal;
    setCorners(map, kwnMapExtent_S(before.corners[0], before.corners[1], before.corners[2], before.corners[3],
                                   before.corners[4], before.corners[5], before.corners[6], before.corners[7]));
    return false;
}
