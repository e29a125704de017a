/*
 * Creates, moves, reads and deletes POIs and calibration points on a project's maps. New rows are
 * filled in a lambda passed to kwnCreateRec. Moves and deletions open a kwnChange_C, write, and
 * return false before Commit at the first failure. Deletion first gathers every value, tag link
 * and file-tag link that starts at each POI, together with all annotation props in the database.
 * deletePoiWith then removes those dependents before the POI itself. Readers get the database from
 * the record through dbOf and return empty results when it yields none.
 */
#include "base/projectdb/kwnObjPois.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnQuery.h"
#include "base/projectdb/kwnRecords.h"

namespace {

// Deleted records hold cleared fields and are no objects: nothing reads or writes them.
kwnDB_S* dbOf(const kwnRec_S* rec) { return rec ? kwnLiveRecDB(rec) : nullptr; }

// Yields null both when no map has this id and when the map row is flagged deleted, so a POI or
// point on a removed map reports no map.
kwnMapRec_S* liveMap(kwnDB_S* db, int32_t id) {
    kwnRec_S* rec = kwnGetObj(db, kwnObjMap, id);
    return rec && !rec->deleted ? static_cast<kwnMapRec_S*>(rec) : nullptr;
}

// SQLite stores a NaN as NULL, which loads as 0; infinities would survive the file but break
// every box and search. Neither is ever written.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The link rows of one table that start at a POI.
int linksFrom(kwnDB_S* db, uint8_t linkType, const kwnPoiRec_S* poi, kwnObjList_S* list) {
    // The trailing 0, 0 leave the end of the link unfiltered, as kwnGetPoiValues does for all of a
    // POI's values.
    return kwnDBSelectLinkIDs(db->schema, list, linkType, kwnObjPOI, poi->id, 0, 0);
}

// The annotations of many objects, gathered with one query: deleting thousands of POIs and
// values must not ask for each one's annotation on its own.
class annotations_C {
public:
    // Reads every text prop of the database in one query and keeps those named as annotations,
    // grouped by owner. fName is compared by pointer, so the match depends on both names coming
    // from kwnDBInternText.
    void Load(kwnDB_S* db) {
        kwnObjList_S props;
        kwnListAllObjs(db, kwnObjPropText, &props);
        const char16_t* name = kwnDBInternText(db, kwnAnnotationName);
        for (const kwnObjNode_S* n = props.head; n; n = n->next) {
            auto* prop = static_cast<kwnPropRec_S*>(n->rec);
            if (prop->fName == name) byObject_[key(prop->fObjType, prop->fObjID)].push_back(prop);
        }
    }
    // Deletes the object's annotations; false at the first delete that fails.
    bool DeleteOf(const kwnRec_S* object) const {
        // An empty map means Load found no annotations or was never called, so nothing is looked
        // up.
        if (byObject_.empty()) return true;
        const auto it = byObject_.find(key(object->objType, object->id));
        if (it == byObject_.end()) return true;
        for (kwnRec_S* prop : it->second) {
            // Props already flagged deleted are skipped, so a second DeleteOf for the same object
            // writes nothing.
            if (!prop->deleted && !kwnDeleteObj(prop)) return false;
        }
        return true;
    }

private:
    // Object type in the high 32 bits, id cast to unsigned in the low 32 so a negative id cannot
    // spill into the type bits: type 9, id 5 gives 0x0000000900000005.
    static uint64_t key(uint8_t objType, int32_t id) { return (uint64_t(objType) << 32) | uint32_t(id); }
    std::unordered_map<uint64_t, std::vector<kwnRec_S*>> byObject_;
};

// Ids are reused, and dependent rows are found by id: whatever starts at the POI goes with
// it. Values take their annotations along.
// False at the first write that fails.
bool deletePoiWith(kwnPoiRec_S* poi, const std::vector<kwnRec_S*>& values, const std::vector<kwnRec_S*>& tags,
                   const std::vector<kwnRec_S*>& fileTags, const annotations_C& notes) {
    // Order: each value with its notes, then tag links, then file-tag links, then the POI's own
    // note and the POI last. The POI's id therefore stays in use until nothing found by it
    // remains.
    for (kwnRec_S* v : values) {
        // Rows already deleted, for example one reached twice, are passed over rather than deleted
        // again.
        if (v->deleted) continue;
        if (!notes.DeleteOf(v) || !kwnDeleteObj(v)) return false;
    }
    // Both link lists share one loop because they are deleted the same way and carry no
    // annotations.
    for (const std::vector<kwnRec_S*>* links : {&tags, &fileTags}) {
        for (kwnRec_S* link : *links) {
            if (!link->deleted && !kwnDeleteObj(link)) return false;
        }
    }
    return notes.DeleteOf(poi) && kwnDeleteObj(poi);
}

}  // namespace

kwnPoiRec_S* kwnNewPoi(kwnDB_S* db, const char16_t* name, kwnTypeRec_S* type, kwnMapRec_S* map,
                       kwnPixel_S pixel, kwnLonLat_S lonLat) {
    // The comma expression records the refusal, then returns null.
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    return kwnCreateRec<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* poi) {
        // A null name stays null instead of being interned.
        poi->fName = name ? kwnDBInternText(db, name) : nullptr;
        poi->fTypeID = type ? type->id : 0;
        poi->fMapID = map ? map->id : 0;
        // The pixel goes into fLongitude/fLatitude; the real coordinates go into
        // fRealLong/fRealLati after finiteOrZero.
        poi->fLongitude = pixel.x;
        poi->fLatitude = pixel.y;
        poi->fRealLong = finiteOrZero(lonLat.lon);
        poi->fRealLati = finiteOrZero(lonLat.lat);
    });
}

bool kwnDeletePoi(kwnPoiRec_S* poi) {
    kwnDB_S* db = dbOf(poi);
    if (!db) return false;
    // One change covers every delete below. Any early false return skips Commit.
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnObjList_S values, tags, fileTags;
    // A null type makes kwnGetPoiValues return every value of the POI, whatever field it points
    // to.
    kwnGetPoiValues(nullptr, poi, &values);
    linksFrom(db, kwnObjNTag, poi, &tags);
    linksFrom(db, kwnObjFTag, poi, &fileTags);
    annotations_C notes;
    // Load reads all annotations of the database even for one POI. That is still one query in
    // place of one per value.
    notes.Load(db);
    return deletePoiWith(poi, kwnListRecs(values), kwnListRecs(tags), kwnListRecs(fileTags), notes) && change.Commit();
}

bool kwnDeletePois(const std::vector<kwnPoiRec_S*>& pois) {
    // An empty list succeeds without opening a change.
    if (pois.empty()) return true;
    // The database comes from the first POI. POIs of any other database, or ones dbOf rejects, are
    // skipped in the loop below.
    kwnDB_S* db = dbOf(pois.front());
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    std::unordered_set<int32_t> ids;
    // The set drops duplicate ids, so each table is read once for all POIs.
    for (const kwnPoiRec_S* poi : pois) ids.insert(poi->id);
    kwnLinksByStart_C values, tags, fileTags;
    // Each kwnLinksByStart_C holds the rows of one table that start at a POI in ids. Of returns
    // one POI's rows.
    values.Load(db, kwnObjVal, kwnObjPOI, ids);
    tags.Load(db, kwnObjNTag, kwnObjPOI, ids);
    fileTags.Load(db, kwnObjFTag, kwnObjPOI, ids);
    annotations_C notes;
    notes.Load(db);
    for (kwnPoiRec_S* poi : pois) {
        if (dbOf(poi) != db) continue;
        if (!deletePoiWith(poi, values.Of(poi->id), tags.Of(poi->id), fileTags.Of(poi->id), notes)) return false;
    }
    // Commits only after every POI's deletion succeeded.
    return change.Commit();
}

kwnMapRec_S* kwnGetPoiMap(kwnPoiRec_S* poi) {
    kwnDB_S* db = dbOf(poi);
    return db ? liveMap(db, poi->fMapID) : nullptr;
}

kwnPixel_S kwnGetPoiPixel(kwnPoiRec_S* poi) {
    // A null POI gives a default pixel.
    if (!poi) return {};
    return {poi->fLongitude, poi->fLatitude};
}

int kwnGetPoiNTags(kwnPoiRec_S* poi, kwnObjList_S* list) {
    kwnDB_S* db = dbOf(poi);
    // A null list returns 0 without running the query.
    return db && list ? linksFrom(db, kwnObjNTag, poi, list) : 0;
}

kwnLonLat_S kwnGetObjLatLong(kwnRec_S* rec) {
    if (!rec) return {};
    // Only POIs and calibration points carry coordinates. They live in differently named fields of
    // the two records.
    if (rec->objType == kwnObjPOI) {
        const kwnPoiRec_S* poi = static_cast<const kwnPoiRec_S*>(rec);
        return {poi->fRealLong, poi->fRealLati};
    }
    if (rec->objType == kwnObjCP) {
        const kwnCalibPntRec_S* point = static_cast<const kwnCalibPntRec_S*>(rec);
        return {point->fLongitude, point->fLatitude};
    }
    return {};
}

kwnCalibPntRec_S* kwnNewCalibPnt(kwnDB_S* db, const char16_t* name, kwnMapRec_S* map,
                                 kwnPixel_S pixel, kwnLonLat_S lonLat) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    // fParentID below is the only tie between the point and its map, so a point without one is
    // refused.
    if (!map) return kwnRefuse(db, u"A calibration point needs a map."), nullptr;
    return kwnCreateRec<kwnCalibPntRec_S>(db, kwnObjCP, [&](kwnCalibPntRec_S* point) {
        point->fName = name ? kwnDBInternText(db, name) : nullptr;
        point->fParentID = map->id;
        point->fPosX = pixel.x;
        point->fPosY = pixel.y;
        point->fLongitude = finiteOrZero(lonLat.lon);
        point->fLatitude = finiteOrZero(lonLat.lat);
    });
}

bool kwnSetPoiPos(kwnPoiRec_S* poi, kwnPixel_S pixel, kwnLonLat_S lonLat) {
    kwnDB_S* db = dbOf(poi);
    if (!db) return false;
    // Either coordinate not finite keeps both stored ones. With lon NaN and lat 45, only the pixel
    // can change.
    const bool keepLonLat = !std::isfinite(lonLat.lon) || !std::isfinite(lonLat.lat);
    if (keepLonLat) lonLat = {poi->fRealLong, poi->fRealLati};
    // Exact comparison. When nothing differs, true is returned without opening a change.
    if (poi->fLongitude == pixel.x && poi->fLatitude == pixel.y && poi->fRealLong == lonLat.lon &&
        poi->fRealLati == lonLat.lat)
        return true;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    poi->fLongitude = pixel.x;
    poi->fLatitude = pixel.y;
    poi->fRealLong = lonLat.lon;
    poi->fRealLati = lonLat.lat;
    kwnSaveObj(poi);
    return change.Commit();
}

bool kwnSetCalibPntPos(kwnPixel_S pixel, kwnCalibPntRec_S* point, kwnLonLat_S lonLat) {
    kwnDB_S* db = dbOf(point);
    if (!db) return false;
    // The change opens even when nothing differs; Commit then has no writes.
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    // Pixel and coordinates are compared and saved separately, so moving both saves the point
    // twice inside one change.
    if (point->fPosX != pixel.x || point->fPosY != pixel.y) {
        point->fPosX = pixel.x;
        point->fPosY = pixel.y;
        kwnSaveObj(point);
    }
    // As in kwnSetPoiPos, a non-finite longitude or latitude leaves the stored pair as it is.
    if (std::isfinite(lonLat.lon) && std::isfinite(lonLat.lat) &&
        (point->fLongitude != lonLat.lon || point->fLatitude != lonLat.lat)) {
        point->fLongitude = lonLat.lon;
        point->fLatitude = lonLat.lat;
        kwnSaveObj(point);
    }
    return change.Commit();
}

kwnMapRec_S* kwnGetCalibPntMap(kwnCalibPntRec_S* point) {
    kwnDB_S* db = dbOf(point);
    // The map is looked up through fParentID, which kwnNewCalibPnt sets from the required map.
    return db ? liveMap(db, point->fParentID) : nullptr;
}

kwnPixel_S kwnGetCalibPntPixel(kwnCalibPntRec_S* point) {
    // A null point gives a default pixel.
    if (!point) return {};
    return {point->fPosX, point->fPosY};
}
