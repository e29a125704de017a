/*
 * Builds and runs the SELECT fID queries behind the listings: children by foreign key, links by
 * start and end, the properties of one object, filtered POIs, calibration points and maps, and
 * whole tables. Each builder assembles SQL text with "?" placeholders and a matching vector of
 * bind values; runIdQuery prepares the statement, binds the values by position, steps through the
 * rows and maps every fID back to its record in memory, skipping records marked deleted. The
 * builders here restrict rows to fZero=0, except kwnDBSelectWhere, which takes the caller's WHERE
 * text as given. A failed prepare or step is reported through kwnDBQueryFailed.
 */
#include "base/projectdb/kwnQuery.h"

#include <initializer_list>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/projectdb/kwnTable.h"

namespace {

// Types and maps come in their place among the siblings; everything else in row order.
bool isOrderedKind(uint8_t kind) { return kind == kwnKindType || kind == kwnKindMap; }

// Equal places (files written elsewhere can hold them) keep row order, so listings are stable.
std::u16string orderText(uint8_t kind) { return isOrderedKind(kind) ? u"ORDER BY fOrder, rowid" : u" "; }

// Value rows are link rows too: both kinds carry the fStartType, fStartID, fEndType and fEndID
// columns the link queries filter on.
bool isLinkKind(uint8_t kind) { return kind == kwnKindLink || kind == kwnKindValue; }

bool isPropKind(uint8_t kind) {
    return kind == kwnKindPropInt || kind == kwnKindPropDouble || kind == kwnKindPropText;
}

// Placeholders bind by position from 1, so params must be in the same order as their "?" marks in
// the SQL text.
void bindAll(kwnSQLite_S* sqlite, const std::vector<kwnBindValue_S>& params) {
    int index = 1;
    for (const kwnBindValue_S& p : params) {
        switch (p.kind) {
            case kwnBindValue_S::kind_E::Int: sqlite->BindInt(index, p.i); break;
            case kwnBindValue_S::kind_E::Double: sqlite->BindDouble(index, p.d); break;
            case kwnBindValue_S::kind_E::Text: sqlite->BindText(index, p.text.c_str()); break;
        }
        ++index;
    }
}

// Prepares the statement, binds its parameters, and appends the record of every fID row.
int runIdQuery(kwnSchema_S* schema, kwnObjList_S* list, uint8_t objType, const std::u16string& sql,
               const std::vector<kwnBindValue_S>& params) {
    // A missing schema, connection, list or table appends nothing and returns 0.
    if (!schema || !schema->sqlite || !list) return 0;
    kwnTable_S* table = kwnGetTable(schema, objType);
    if (!table) return 0;
    kwnSQLite_S* sqlite = schema->sqlite;
    // A statement that does not prepare is reported for objType and appends nothing.
    if (!sqlite->Prepare(sql)) {
        kwnDBQueryFailed(schema->owner, objType);
        return 0;
    }
    bindAll(sqlite, params);
    int count = 0;
    bool hasRow = true;
    bool stepped = true;
    // Step returns false on an error and sets hasRow false at the end of the rows; the loop stops
    // at either, and stepped tells the two apart afterwards.
    while ((stepped = sqlite->Step(&hasRow)) && hasRow) {
        // A row whose id has no record in memory is skipped.
        kwnRec_S* rec = table->FindRec(sqlite->ColumnInt(1));
        // A row can read live while memory holds its record deleted, when the write that
        // marked it failed; memory is what the program works on.
        if (!rec || rec->deleted) continue;
        list->AddTail(rec);
        ++count;
    }
    // Finalize runs on both the normal end and a step error; records appended before an error stay
    // in the list and are counted in the result.
    sqlite->Finalize();
    if (!stepped) kwnDBQueryFailed(schema->owner, objType);
    return count;
}

// SQLite cannot bind a table name as a parameter, so the name is put into the SQL text.
std::u16string selectFrom(const char16_t* table) {
    std::u16string sql = u"SELECT fID FROM ";
    sql += table;
    return sql;
}

// Appends "AND col LIKE ? " with "%" + name + "%" bound, when a name is given.
void addNameFilter(kwnWhere_S& where, const char16_t* column, const char16_t* name) {
    // A missing or empty name adds no condition; the name "Hut" binds "%Hut%", which matches "Old
    // Hut 2".
    if (!name || !*name) return;
    where.text += u"AND ";
    where.text += column;
    where.text += u" LIKE ? ";
    where.params.push_back(kwnBindValue_S::Text(u"%" + std::u16string(name) + u"%"));
}

// Every condition starts with "AND ", so the conditions chain after the "WHERE fZero=0 " that
// finishWhere puts in front.
void addIntEquals(kwnWhere_S& where, const char16_t* column, int32_t value) {
    where.text += u"AND ";
    where.text += column;
    where.text += u" = ? ";
    where.params.push_back(kwnBindValue_S::Int(value));
}

// "AND ( a BETWEEN ? AND ? ) AND ( b BETWEEN ? AND ? )" with the four bounds as parameters.
void addBetween(kwnWhere_S& where, const char16_t* aColumn, const char16_t* bColumn,
                std::initializer_list<kwnBindValue_S> bounds) {
    where.text += u"AND ( ";
    where.text += aColumn;
    where.text += u" BETWEEN ? AND ? ) AND ( ";
    where.text += bColumn;
    where.text += u" BETWEEN ? AND ? ) ";
    where.params.insert(where.params.end(), bounds);
}

// An unused rectangle adds no condition; x is bound from left to right and y from top to bottom,
// and BETWEEN includes both bounds.
void addIntBetween(kwnWhere_S& where, const char16_t* xColumn, const char16_t* yColumn, const kwnPixelRect_S* rect) {
    if (!rect || !rect->IsUsed()) return;
    addBetween(where, xColumn, yColumn,
               {kwnBindValue_S::Int(rect->left), kwnBindValue_S::Int(rect->right), kwnBindValue_S::Int(rect->top),
                kwnBindValue_S::Int(rect->bottom)});
}

// An empty extent adds no condition; longitude runs from minLon to maxLon, latitude from minLat to
// maxLat, both bounds included.
void addRealBetween(kwnWhere_S& where, const char16_t* lonColumn, const char16_t* latColumn,
                    const kwnMapExtent_S* extent) {
    if (!extent || extent->IsEmpty()) return;
    addBetween(where, lonColumn, latColumn,
               {kwnBindValue_S::Double(extent->minLon), kwnBindValue_S::Double(extent->maxLon),
                kwnBindValue_S::Double(extent->minLat), kwnBindValue_S::Double(extent->maxLat)});
}

// Wraps the conditions gathered after "fZero=0 " as a complete WHERE text.
void finishWhere(kwnWhere_S& where, bool orderByOrder) {
    // fZero=0 comes first so each appended "AND ..." follows a condition; with no filters the
    // WHERE text is just that test.
    std::u16string text = u"WHERE fZero=0 " + where.text;
    if (orderByOrder) text += u"ORDER BY fOrder, rowid ";
    where.text = std::move(text);
}

}  // namespace

// Only the member matching kind is set, and bindAll reads only that member.
kwnBindValue_S kwnBindValue_S::Int(int32_t v) {
    kwnBindValue_S b;
    b.kind = kind_E::Int;
    b.i = v;
    return b;
}

kwnBindValue_S kwnBindValue_S::Double(double v) {
    kwnBindValue_S b;
    b.kind = kind_E::Double;
    b.d = v;
    return b;
}

kwnBindValue_S kwnBindValue_S::Text(std::u16string v) {
    kwnBindValue_S b;
    b.kind = kind_E::Text;
    b.text = std::move(v);
    return b;
}

// Chooses the column of the child table that holds the parent's id from the kinds of the two
// object types; for example a POI under a map gives fMapID and a POI under a type gives fTypeID. A
// pair with no relation gives none, and kwnDBSelectChildIDs then returns 0.
const char16_t* kwnDBForeignKey(const kwnSchema_S* schema, uint8_t childType, uint8_t parentType) {
    // Parent type 0 names no parent, so there is no key.
    if (!schema || parentType == 0) return nullptr;
    const uint8_t child = kwnGetTypeKind(schema, childType);
    const uint8_t parent = kwnGetTypeKind(schema, parentType);
    switch (parent) {
        case kwnKindType:
            switch (child) {
                case kwnKindType:
                case kwnKindFieldDef: return u"fParentID";
                case kwnKindPoi:
                case kwnKindWayPnt:
                case kwnKindLine: return u"fTypeID";
                default: return nullptr;
            }
        case kwnKindLine:
            // Waypoints and sub-lines both hang off a line through fParentID.
            return child == kwnKindWayPnt || child == kwnKindLine ? u"fParentID" : nullptr;
        case kwnKindMap:
            switch (child) {
                case kwnKindCalibPnt:
                case kwnKindMap: return u"fParentID";
                case kwnKindPoi:
                case kwnKindWayPnt: return u"fMapID";
                default: return nullptr;
            }
        default: return nullptr;
    }
}

int kwnDBSelectChildIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t childType, uint8_t parentType,
                        int32_t parentId) {
    // Without both a key and a table name no query is built.
    const char16_t* key = kwnDBForeignKey(schema, childType, parentType);
    const char16_t* table = kwnGetTypeTableName(schema, childType);
    if (!key || !table) return 0;
    std::u16string sql = selectFrom(table);
    sql += u" WHERE fZero=0 AND ";
    sql += key;
    sql += u"=? ";
    // Types and maps come sorted by fOrder, then by rowid; other kinds add no ORDER BY.
    sql += orderText(kwnGetTypeKind(schema, childType));
    sql += u";";
    return runIdQuery(schema, list, childType, sql, {kwnBindValue_S::Int(parentId)});
}

int kwnDBSelectLinkIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t linkType, uint8_t startType,
                       int32_t startId, uint8_t endType, int32_t endId) {
    const char16_t* table = kwnGetTypeTableName(schema, linkType);
    if (!table || !isLinkKind(kwnGetTypeKind(schema, linkType))) return 0;
    // A side counts only when both its type and its id are non-zero.
    const bool hasStart = startType != 0 && startId != 0;
    const bool hasEnd = endType != 0 && endId != 0;
    // With neither side given nothing is listed, rather than the whole link table.
    if (!hasStart && !hasEnd) return 0;
    std::u16string sql = selectFrom(table);
    sql += u" WHERE fZero=0";
    std::vector<kwnBindValue_S> params;
    if (hasStart) {
        sql += u" AND fStartType=? AND fStartID=?";
        params.push_back(kwnBindValue_S::Int(startType));
        params.push_back(kwnBindValue_S::Int(startId));
    }
    if (hasEnd) {
        sql += u" AND fEndType=? AND fEndID=?";
        params.push_back(kwnBindValue_S::Int(endType));
        params.push_back(kwnBindValue_S::Int(endId));
    }
    sql += u"  ;";
    return runIdQuery(schema, list, linkType, sql, params);
}

int kwnDBSelectLinksFrom(kwnSchema_S* schema, kwnObjList_S* list, uint8_t linkType, uint8_t startType) {
    const char16_t* table = kwnGetTypeTableName(schema, linkType);
    // Start type 0 lists nothing; kwnLinksByStart_C::Load uses this query to read every link of
    // one start type and filters the ids in memory.
    if (!table || !isLinkKind(kwnGetTypeKind(schema, linkType)) || startType == 0) return 0;
    std::u16string sql = selectFrom(table);
    sql += u" WHERE fZero=0 AND fStartType=?  ;";
    return runIdQuery(schema, list, linkType, sql, {kwnBindValue_S::Int(startType)});
}

int kwnDBSelectPropIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t propType, uint8_t objType,
                       int32_t objId) {
    const char16_t* table = kwnGetTypeTableName(schema, propType);
    if (!table || !isPropKind(kwnGetTypeKind(schema, propType))) return 0;
    std::u16string sql = selectFrom(table);
    // fObjType and fObjID name the object the property belongs to.
    sql += u" WHERE fZero=0 AND fObjType=? AND fObjID=?;";
    return runIdQuery(schema, list, propType, sql, {kwnBindValue_S::Int(objType), kwnBindValue_S::Int(objId)});
}

// where.text must be a complete WHERE clause, with any ORDER BY; in this file it comes from
// finishWhere.
int kwnDBSelectWhere(kwnSchema_S* schema, kwnObjList_S* list, uint8_t objType, const kwnWhere_S& where) {
    const char16_t* table = kwnGetTypeTableName(schema, objType);
    if (!table) return 0;
    std::u16string sql = selectFrom(table);
    sql += u" ";
    sql += where.text;
    sql += u";";
    return runIdQuery(schema, list, objType, sql, where.params);
}

int kwnDBWherePoi(kwnSchema_S* schema, kwnObjList_S* list, int32_t mapId, const char16_t* name,
                  const kwnPixelRect_S* rect, const kwnMapExtent_S* extent) {
    kwnWhere_S where;
    // Map id 0 means every map; mapId 5 with name "Hut" gives "WHERE fZero=0 AND fMapID = ? AND
    // fName LIKE ? " with the values 5 and "%Hut%".
    if (mapId != 0) addIntEquals(where, u"fMapID", mapId);
    addNameFilter(where, u"fName", name);
    addIntBetween(where, u"fLongitude", u"fLatitude", rect);
    addRealBetween(where, u"fRealLong", u"fRealLati", extent);
    finishWhere(where, false);
    return kwnDBSelectWhere(schema, list, kwnObjPOI, where);
}

int kwnDBWhereCalibPnt(kwnSchema_S* schema, kwnObjList_S* list, int32_t mapId, const char16_t* name,
                       const kwnPixelRect_S* rect, const kwnMapExtent_S* extent) {
    kwnWhere_S where;
    // A calibration point names its map through fParentID.
    if (mapId != 0) addIntEquals(where, u"fParentID", mapId);
    addNameFilter(where, u"fName", name);
    addIntBetween(where, u"fPosX", u"fPosY", rect);
    addRealBetween(where, u"fLongitude", u"fLatitude", extent);
    finishWhere(where, false);
    return kwnDBSelectWhere(schema, list, kwnObjCP, where);
}

int kwnDBWhereMap(kwnSchema_S* schema, kwnObjList_S* list, int globalFilter, int calibratedFilter,
                  int32_t parentId, const char16_t* name) {
    kwnWhere_S where;
    // Filters 1 and 2 test the column for 0 and 1, so globalFilter 2 gives fMapGlobal = 1; any
    // other value, 0 included, adds no condition.
    if (globalFilter == 1 || globalFilter == 2) addIntEquals(where, u"fMapGlobal", globalFilter - 1);
    if (calibratedFilter == 1 || calibratedFilter == 2) addIntEquals(where, u"fBeCal", calibratedFilter - 1);
    if (parentId != 0) addIntEquals(where, u"fParentID", parentId);
    addNameFilter(where, u"fName", name);
    // Maps are listed in their fOrder place among the siblings, like kwnDBSelectChildIDs lists
    // them.
    finishWhere(where, true);
    return kwnDBSelectWhere(schema, list, kwnObjMap, where);
}

int kwnDBSelectAllIDs(kwnSchema_S* schema, kwnObjList_S* list, uint8_t objType) {
    const char16_t* table = kwnGetTypeTableName(schema, objType);
    if (!table) return 0;
    std::u16string sql = selectFrom(table);
    sql += u" WHERE fZero=0 ";
    sql += orderText(kwnGetTypeKind(schema, objType));
    sql += u";";
    return runIdQuery(schema, list, objType, sql, {});
}

int kwnListAllObjs(kwnDB_S* db, uint8_t objType, kwnObjList_S* list) {
    // A closed database, a missing schema or an unknown table appends nothing.
    if (!kwnIsOpen(db) || !db->schema || !kwnGetTable(db->schema, objType)) return 0;
    return kwnDBSelectAllIDs(db->schema, list, objType);
}
