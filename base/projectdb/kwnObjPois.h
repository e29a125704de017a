// Object interface for POIs and calibration points.
//
// A POI (POI row) sits on one map: fMapID names the map, fLongitude/fLatitude hold its pixel
// x and y on the map image (whole numbers), fRealLong/fRealLati its longitude and latitude.
// Its field values (Val rows), tag links (NTag) and file-tag links (FTag) start at it
// (start type 9, start id the POI's id). A calibration point (CP row) ties the pixel
// fPosX/fPosY of its map (fParentID) to fLongitude/fLatitude.
//
// Ids of deleted rows are handed to the next new object of the table, and dependent rows are
// found by id, so deleting a POI deletes everything that starts at it first (kwnDeletePoi);
// otherwise the next POI would inherit them.
//
// The POI type lookup (kwnGetPoiType), the generic child lists (kwnGetChildObjs) and the
// deletion of lines and waypoints live with the type and field functions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/projectdb/kwnGeometry.h"

struct kwnCalibPntRec_S;
struct kwnDB_S;
struct kwnMapRec_S;
struct kwnObjList_S;
struct kwnPoiRec_S;
struct kwnRec_S;
struct kwnTypeRec_S;

// A new POI: the name interned, fTypeID and fMapID from the type and map (0 for none), the
// pixel and the longitude/latitude. None when the database is not open or the row cannot be
// written. A longitude or latitude that is not finite is stored as 0 (SQLite would keep NULL).
kwnPoiRec_S* kwnNewPoi(kwnDB_S* db, const char16_t* name, kwnTypeRec_S* type, kwnMapRec_S* map,
                       kwnPixel_S pixel, kwnLonLat_S lonLat);
// Deletes the POI's field values (with their annotations), its tag and file-tag links, its own
// annotation, then the POI.
bool kwnDeletePoi(kwnPoiRec_S* poi);

// kwnDeletePoi for many POIs in their order, gathering what starts at them with one query per
// table (each query reads the whole table): a map's deletion can take thousands of POIs.
bool kwnDeletePois(const std::vector<kwnPoiRec_S*>& pois);

kwnMapRec_S* kwnGetPoiMap(kwnPoiRec_S* poi);
kwnPixel_S kwnGetPoiPixel(kwnPoiRec_S* poi);
// Moves a POI: its pixel on its map and its longitude/latitude, one write when either changed.
// A longitude or latitude that is not finite leaves the stored pair as it is. False (memory and
// file as they were) when the write failed.
[[nodiscard]] bool kwnSetPoiPos(kwnPoiRec_S* poi, kwnPixel_S pixel, kwnLonLat_S lonLat);
// The NTag links that start at the POI.
int kwnGetPoiNTags(kwnPoiRec_S* poi, kwnObjList_S* list);
// Longitude and latitude of a POI or a calibration point; {0, 0} for any other record.
kwnLonLat_S kwnGetObjLatLong(kwnRec_S* rec);

// A new calibration point on a map (required).
kwnCalibPntRec_S* kwnNewCalibPnt(kwnDB_S* db, const char16_t* name, kwnMapRec_S* map,
                                 kwnPixel_S pixel, kwnLonLat_S lonLat);
// Sets the pixel, then the longitude/latitude, each saved when it changed. A longitude or
// latitude that is not finite leaves the stored pair as it is. False (memory and file as they
// were) when a write failed.
[[nodiscard]] bool kwnSetCalibPntPos(kwnPixel_S pixel, kwnCalibPntRec_S* point, kwnLonLat_S lonLat);
kwnMapRec_S* kwnGetCalibPntMap(kwnCalibPntRec_S* point);
kwnPixel_S kwnGetCalibPntPixel(kwnCalibPntRec_S* point);
