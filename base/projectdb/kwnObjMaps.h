// Object interface for maps: the map records with their order among siblings and their
// geographic extent, and the project's global map.
//
// The global map: every open project has exactly one live map with fMapGlobal = 1, named
// "GLOBAL", without image file, fParentID 0 and fOrder 0. Its corners are an axis-aligned box
// (LB south-west, LU north-west, RU north-east, RB south-east) covering the extents of the
// project's calibrated maps. During a session it is only widened (kwnSetMapExtent); it is
// recomputed, and so may shrink, when the project is opened (kwnOpenPrjDB). It is never
// deleted.
//
// An ordinary calibrated map keeps in LB, LU, RU and RB the longitude and latitude of its
// image's top-left, bottom-left, bottom-right and top-right corners; whatever reads it as a
// box takes the minimum and maximum of the four (kwnMapExtent_S does).
//
// Conventions (as for types and fields): a function does nothing and returns none, 0 or false
// when its database is not open or a record is missing; setters save only on change; lists
// are appended to and belong to the caller. Parent chains read from the file are walked with
// a guard, so a map that names itself or an ancestor as parent cannot loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/projectdb/kwnGeometry.h"

struct kwnDB_S;
struct kwnMapRec_S;
struct kwnPoiRec_S;
struct kwnObjList_S;
class vuWString_C;

// A project's open database, as the project object holds it.
//   state 0 closed -> kwnOpenPrjDB -> 1 open | 2 failed -> kwnClosePrjDB -> 0
struct kwnPrjDB_S {
    vuWString_C* log = nullptr;          // the owner's log text; not owned, may be none
    int state = 0;                       // 0 closed, 1 open, 2 the open failed
    std::unique_ptr<kwnDB_S> db;         // made by kwnOpenPrjDB (kept on failure)
    kwnMapRec_S* globalMap = nullptr;    // the global map's record while open; none otherwise

    kwnPrjDB_S();
    ~kwnPrjDB_S();
    kwnPrjDB_S(const kwnPrjDB_S&) = delete;
    kwnPrjDB_S& operator=(const kwnPrjDB_S&) = delete;
};

// True while the project's database is open: its open succeeded (state 1) and its handle is open.
bool kwnIsOpen(const kwnPrjDB_S* prjDB);

// Opens (or creates, with the application's schema) the database file at path and finds or
// creates the global map. On success state 1 and true; false with state 2 when the file
// cannot be opened or the global map can be neither found nor created. A prjDB that is
// already open is closed first.
bool kwnOpenPrjDB(kwnPrjDB_S* prjDB, const char16_t* path);
// Closes the database and frees its handle; state 0. Allowed in any state.
void kwnClosePrjDB(kwnPrjDB_S* prjDB);

// The first live map with fMapGlobal = 1 in fOrder order; none unless the state is 1.
kwnMapRec_S* kwnFindGlobalMap(kwnPrjDB_S* prjDB);
// Clears the global map's extent and widens it with every live calibrated ordinary map.
void kwnUpdateGlobalMapExtent(kwnPrjDB_S* prjDB);

// A new top-level map placed last (fOrder = live top-level maps, the global one included, + 1).
// Name and file are required.
kwnMapRec_S* kwnNewMap(kwnDB_S* db, const char16_t* name, const char16_t* file);
// A new map record: name and file interned (none when not given), the global flag, every
// other column 0. None when the row cannot be written.
kwnMapRec_S* kwnCreateMapRec(kwnDB_S* db, const char16_t* name, const char16_t* file,
                             bool global);
// Deletes a map with its calibration points, its POIs (moved to the global map instead when
// the map is calibrated and deleteContents is false) and its sub-maps. The global map is
// never deleted.
bool kwnDeleteMap(kwnMapRec_S* map, bool deleteContents);
// Places a map right after a sibling, or first when after is none.
bool kwnMoveMap(kwnMapRec_S* map, kwnMapRec_S* after);

// Live maps in fOrder order. globalFilter and calibratedFilter: 0 any, 1 only flag 0, 2 only
// flag 1 (on fMapGlobal and fBeCal); parentId non-zero keeps only that parent's sub-maps.
int kwnQueryMaps(kwnDB_S* db, kwnObjList_S* list, int globalFilter, int calibratedFilter,
                 int32_t parentId);
kwnMapRec_S* kwnGetParentMap(kwnMapRec_S* map);
int kwnGetSubMaps(kwnMapRec_S* map, kwnObjList_S* list);
int kwnGetMapCalibPnts(kwnMapRec_S* map, kwnObjList_S* list);
int kwnGetMapPois(kwnMapRec_S* map, kwnObjList_S* list);

// Writes the picture's size when it changed; false when it could not be written (the map then
// keeps its old size and the database says why) or the map is not live.
[[nodiscard]] bool kwnSetMapSize(kwnMapRec_S* map, kwnPixelSize_S size);
kwnPixelSize_S kwnGetMapSize(kwnMapRec_S* map);

// The all-zero extent unless the map is calibrated.
kwnMapExtent_S kwnGetMapExtent(kwnMapRec_S* map);
// Stores a map's calibrated corners and widens the global map with them; an empty extent
// (also one with a value that is not finite) clears the map's calibration instead.
bool kwnSetMapExtent(kwnMapRec_S* map, const kwnMapExtent_S& extent);
// A new calibration of a map: the POIs take their new longitudes and latitudes (saved where
// they changed) and the map its extent, as kwnSetMapExtent, all in one change. Every POI must
// be a live POI of the map. False when anything could not be written: memory and file are then
// as they were before.
struct kwnPoiLonLat_S {
    kwnPoiRec_S* poi;
    kwnLonLat_S lonLat;
};
bool kwnSetMapCalibration(kwnMapRec_S* map, const std::vector<kwnPoiLonLat_S>& positions,
                          const kwnMapExtent_S& extent);
// Zeroes the corners and fBeCal in memory only; the caller saves.
void kwnClearMapExtent(kwnMapRec_S* map);
// Widens a map's corners, taken as a box, to cover the extent's box; an uncalibrated map takes
// the box. Saves when anything changed. An empty extent (also one with a value that is not
// finite) changes nothing. False when the write failed: the corners are then as they were.
[[nodiscard]] bool kwnWidenMapExtent(const kwnMapExtent_S& extent, kwnMapRec_S* map);
