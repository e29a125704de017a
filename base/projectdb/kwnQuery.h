// Queries of the project database: every question that needs more than a lookup by id is one
// SELECT that returns only the fID column; each id is then looked up in the in-memory table and
// its record appended at the tail of the caller's list. The list keeps what it held before; each
// function returns the number of records it appended (0 when the statement cannot be run).
//
// Safety rules:
//   1. SQL texts hold only fixed table and column names. Every value, the name fragment and
//      the rectangle and box bounds included, is a bound parameter, so no text can change
//      what a statement does (a name with a quote is searched for like any other).
//   2. The name fragment keeps its LIKE meaning: "%" and "_" are wildcards, and letters match
//      without case for ASCII only (SQLite's LIKE).
//   3. No deleted record is ever returned: the statements filter fZero = 0, and a record that
//      memory holds as deleted is skipped even if its row still reads live.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/projectdb/kwnGeometry.h"

struct kwnDB_S;
struct kwnSchema_S;
struct kwnObjList_S;

// One bound parameter of a WHERE text.
struct kwnBindValue_S {
    enum class kind_E : uint8_t { Int, Double, Text };
    kind_E kind = kind_E::Int;
    int32_t i = 0;
    double d = 0.0;
    std::u16string text;

    static kwnBindValue_S Int(int32_t v);
    static kwnBindValue_S Double(double v);
    static kwnBindValue_S Text(std::u16string v);
};

// A complete WHERE text ("WHERE ...", possibly with ORDER BY) and its parameters, in the order
// of the "?" marks.
struct kwnWhere_S {
    std::u16string text;
    std::vector<kwnBindValue_S> params;
};

// The foreign-key column that ties a child table to a parent table: by the child's kind and
// the kind of the parent's type (TypeD, Line or Map). None for every other pair and for a
// parent type id of 0.
const char16_t* kwnDBForeignKey(const kwnSchema_S* schema, uint8_t childType, uint8_t parentType);

// The live children of one parent, ordered by fOrder for types and maps, else in row order.
// 0 without running anything when the pair has no foreign key.
int kwnDBSelectChildIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t childType, uint8_t parentType,
                        int32_t parentId);
// The live rows of a link table (NTag, FTag, Val) that start at an object, end at an object, or
// both. A pair is given when its type and id are both non-zero; with neither the result is 0.
int kwnDBSelectLinkIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t linkType, uint8_t startType,
                       int32_t startId, uint8_t endType, int32_t endId);
// The live rows of a link table that start at any object of startType, in row order: the
// links of many objects with one statement (each statement reads the whole table).
int kwnDBSelectLinksFrom(kwnSchema_S* schema, kwnObjList_S* list, uint8_t linkType, uint8_t startType);
// The live properties (PropInt, PropDouble, PropText) of one object.
int kwnDBSelectPropIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t propType, uint8_t objType,
                       int32_t objId);
// The rows of a table that a complete WHERE text selects.
int kwnDBSelectWhere(kwnSchema_S* schema, kwnObjList_S* list, uint8_t objType, const kwnWhere_S& where);

// POIs by map (0: all maps), name fragment (null or empty: any name), pixel rectangle and
// longitude/latitude box (each null or unused: no condition). In row order.
int kwnDBWherePoi(kwnSchema_S* schema, kwnObjList_S* list, int32_t mapId, const char16_t* name,
                  const kwnPixelRect_S* rect, const kwnMapExtent_S* extent);
// Calibration points likewise, on fParentID, fName, fPosX/fPosY and fLongitude/fLatitude.
int kwnDBWhereCalibPnt(kwnSchema_S* schema, kwnObjList_S* list, int32_t mapId, const char16_t* name,
                       const kwnPixelRect_S* rect, const kwnMapExtent_S* extent);
// Maps ordered by fOrder. globalFilter and calibratedFilter: 0 any, 1 only flag 0, 2 only
// flag 1 (fMapGlobal, fBeCal); parentId 0: any parent; name: as for POIs (the handheld's).
int kwnDBWhereMap(kwnSchema_S* schema, kwnObjList_S* list, int globalFilter, int calibratedFilter,
                  int32_t parentId, const char16_t* name = nullptr);

// Every live record of a table, ordered by fOrder for types and maps.
int kwnDBSelectAllIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t objType);
// The same from a database handle: 0 unless it is open and the type has a table.
int kwnListAllObjs(kwnDB_S* db, uint8_t objType, kwnObjList_S* list);
