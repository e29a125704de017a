#include "base/projectdb/kwnDB.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/projectdb/kwnColumns.h"
#include "base/vusys/vuChunk.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuText.h"

namespace {

constexpr size_t arenaBytes = 4096;
constexpr size_t poolFirstChunkBytes = 1048576;
constexpr const char16_t* summaryTable = u"BW_KWNLib";
// SQLite's page cache outside and inside a change (negative: KiB).
constexpr const char16_t* defaultCacheSql = u"PRAGMA cache_size = -2000;";
constexpr const char16_t* changeCacheSql = u"PRAGMA cache_size = -32768;";

// Texts of the summary failures, as the programs show them.
constexpr const char16_t* msgSummaryInsert = u"insert data to summary table failed.";
constexpr const char16_t* msgSummaryRow = u"update row data(%s) to summary table failed.";
constexpr const char16_t* msgSummaryFlush = u"update data to summary table failed.";

struct typeListEntry_S {
    uint8_t objType;
    uint8_t kind;
    const char16_t* name;
};

// The application's tables, in type-id order.
const typeListEntry_S appTypes[] = {
    {kwnObjTypeD, kwnKindType, u"TypeD"},     {kwnObjTagD, kwnKindTag, u"TagD"},
    {kwnObjFileD, kwnKindTag, u"FileD"},      {kwnObjValD, kwnKindFieldDef, u"ValD"},
    {kwnObjNTag, kwnKindLink, u"NTag"},       {kwnObjFTag, kwnKindLink, u"FTag"},
    {kwnObjVal, kwnKindValue, u"Val"},        {kwnObjCP, kwnKindCalibPnt, u"CP"},
    {kwnObjPOI, kwnKindPoi, u"POI"},          {kwnObjWP, kwnKindWayPnt, u"WP"},
    {kwnObjLine, kwnKindLine, u"Line"},       {kwnObjMap, kwnKindMap, u"Map"},
};

// The built-in property tables; numbered after the application's tables at each open.
typeListEntry_S propTypes[] = {
    {0, kwnKindPropInt, u"PropInt"},
    {0, kwnKindPropDouble, u"PropDouble"},
    {0, kwnKindPropText, u"PropText"},
};

constexpr int appTypeCount = sizeof(appTypes) / sizeof(appTypes[0]);
constexpr int propTypeCount = sizeof(propTypes) / sizeof(propTypes[0]);

kwnDBRegistry_S* registry = nullptr;

void* arenaAlloc(kwnDB_S* db, size_t bytes) { return vuChunkCarve(db->arena.get(), bytes); }

bool isOpen(const kwnDB_S* db) { return kwnIsOpen(db) && db->schema; }

// isOpen for a public operation: a database that is not open says so.
bool openForOp(kwnDB_S* db) {
    if (isOpen(db)) return true;
    if (db) db->lastError = u"The project database is not open.";
    return false;
}

// The failure of a record's write outside a change (a change words its own in Fail).
void failWrite(kwnDB_S* db, const kwnRec_S* rec, const char16_t* what) {
    if (db->change || !db->lastError.empty()) return;
    const char16_t* table = rec ? kwnGetTypeTableName(db->schema, rec->objType) : nullptr;
    db->lastError = vuFormat(u"Cannot %s row %d of table %s in \"%s\".", what, rec ? rec->id : 0,
                             table ? table : u"?", db->path);
}

// A group of writes that lands whole or not at all. Inside a transaction that a caller opened
// it becomes a savepoint, so it nests.
class writeGroup_C {
public:
    // Inside a change the group is the change's transaction: a failed write fails the whole
    // change, so it needs no savepoint of its own.
    explicit writeGroup_C(kwnSQLite_S* sqlite, bool inChange = false) : sqlite_(sqlite), passThrough_(inChange) {}
    ~writeGroup_C() {
        if (!open_ || passThrough_) return;
        if (nested_) {
            sqlite_->Exec(u"ROLLBACK TO kwnWrite;");
            sqlite_->Exec(u"RELEASE kwnWrite;");
        } else {
            sqlite_->Exec(u"ROLLBACK;");
        }
    }
    writeGroup_C(const writeGroup_C&) = delete;
    writeGroup_C& operator=(const writeGroup_C&) = delete;

    bool Begin() {
        if (passThrough_) return open_ = true;
        nested_ = sqlite_->InTransaction();
        open_ = sqlite_->Exec(nested_ ? u"SAVEPOINT kwnWrite;" : u"BEGIN;");
        return open_;
    }
    bool Commit() {
        if (!open_) return false;
        if (passThrough_) return true;
        if (!sqlite_->Exec(nested_ ? u"RELEASE kwnWrite;" : u"END;")) return false;
        open_ = false;
        return true;
    }

private:
    kwnSQLite_S* sqlite_;
    bool passThrough_;
    bool open_ = false;
    bool nested_ = false;
};

// True while the database's change gathers counters and deletes (kwnChange_C::Gathers).
bool gathering(const kwnDB_S* db) { return db->change && db->change->Gathers(); }

// True when a delete clears every field of the kind, so that every deleted row of a table
// holds the same values and a run of them can be marked by one statement.
bool clearsEveryField(uint8_t kind) {
    const kwnKindColumns_S* layout = kwnKindColumns(kind);
    if (!layout) return false;
    for (int i = 0; i < layout->count; ++i) {
        if (layout->columns[i].keptOnDelete) return false;
    }
    return true;
}

// Binds the record's columns from parameter first on; returns the next parameter index.
int bindColumns(kwnSQLite_S* sqlite, const kwnKindColumns_S* layout, kwnRec_S* rec, int first) {
    int p = first;
    for (int i = 0; i < layout->count; ++i, ++p) {
        const kwnColumn_S& c = layout->columns[i];
        void* field = c.field(rec);
        switch (c.value) {
            case kwnValue_E::Int: sqlite->BindInt(p, *static_cast<int32_t*>(field)); break;
            case kwnValue_E::Byte: sqlite->BindInt(p, *static_cast<uint8_t*>(field)); break;
            case kwnValue_E::UShort: sqlite->BindInt(p, *static_cast<uint16_t*>(field)); break;
            case kwnValue_E::Double: sqlite->BindDouble(p, *static_cast<double*>(field)); break;
            case kwnValue_E::PixelDouble:
                sqlite->BindDouble(p, static_cast<double>(*static_cast<int32_t*>(field)));
                break;
            case kwnValue_E::Text: sqlite->BindText(p, *static_cast<const char16_t**>(field)); break;
        }
    }
    return p;
}

// A double from the file as a pixel position: truncated toward zero, and bounded, since a
// value outside the int range (or NaN) has no defined conversion.
int32_t pixelFromDouble(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Fills the kind's fields from the current row, columns 3 onward.
void loadColumns(kwnDB_S* db, const kwnKindColumns_S* layout, kwnRec_S* rec) {
    kwnSQLite_S* sqlite = db->schema->sqlite;
    for (int i = 0; i < layout->count; ++i) {
        const kwnColumn_S& c = layout->columns[i];
        const int column = i + 3;
        void* field = c.field(rec);
        switch (c.value) {
            case kwnValue_E::Int: *static_cast<int32_t*>(field) = sqlite->ColumnInt(column); break;
            case kwnValue_E::Byte:
                *static_cast<uint8_t*>(field) = static_cast<uint8_t>(sqlite->ColumnInt(column) & 0xFF);
                break;
            case kwnValue_E::UShort:
                *static_cast<uint16_t*>(field) = static_cast<uint16_t>(sqlite->ColumnInt(column) & 0xFFFF);
                break;
            case kwnValue_E::Double: *static_cast<double*>(field) = sqlite->ColumnDouble(column); break;
            case kwnValue_E::PixelDouble:
                *static_cast<int32_t*>(field) = pixelFromDouble(sqlite->ColumnDouble(column));
                break;
            case kwnValue_E::Text: {
                // A text from SQLite is never the pool's own: looked up as a view, without
                // asking whether the pool owns it. Stored as the pool keeps it, it is taken
                // straight from the row, not first copied and terminated by SQLite.
                const void* units = nullptr;
                size_t count = 0;
                if (sqlite->ColumnRawText(column, &units, &count)) {
                    *static_cast<const char16_t**>(field) = db->pool->InternUnits(units, count);
                    break;
                }
                const char16_t* text = sqlite->ColumnText(column);
                *static_cast<const char16_t**>(field) = text ? db->pool->Intern(std::u16string_view(text)) : nullptr;
                break;
            }
        }
    }
}

const kwnCatalogEntry_S* entryOf(const kwnSchema_S* schema, uint8_t objType) {
    const int i = kwnGetTypeIndex(schema, objType);
    return i > 0 ? &schema->catalog[i] : nullptr;
}

// The table of a record of this database, when the record really is that table's record.
kwnTable_S* tableOfRec(kwnDB_S* db, const kwnRec_S* rec) {
    if (!rec || rec->slot != db->slot) return nullptr;
    kwnTable_S* table = kwnGetTable(db->schema, rec->objType);
    if (!table || table->index.Find(rec->id) != rec) return nullptr;
    return table;
}

// Runs one write statement of a record: UPDATE (fZero and the columns, then fID) or INSERT
// (fID, fZero, the columns). zero is the fZero written.
bool writeRow(kwnDB_S* db, const kwnCatalogEntry_S* entry, kwnRec_S* rec, bool insert, int zero) {
    kwnSQLite_S* sqlite = db->schema->sqlite;
    const kwnKindColumns_S* layout = kwnKindColumns(entry->kind);
    if (!layout || !sqlite->Prepare(insert ? entry->insertSql : entry->updateSql)) return false;
    int p = 1;
    if (insert) sqlite->BindInt(p++, rec->id);
    sqlite->BindInt(p++, zero);
    p = bindColumns(sqlite, layout, rec, p);
    if (!insert) sqlite->BindInt(p, rec->id);
    bool hasRow = false;
    const bool ok = sqlite->Step(&hasRow) && sqlite->ChangedRows() == 1;
    sqlite->Finalize();
    return ok;
}

bool writeCounters(kwnSchema_S* schema, uint8_t objType, int32_t objNo, int32_t freeNo) {
    kwnSQLite_S* sqlite = schema->sqlite;
    if (!sqlite->Prepare(u"UPDATE BW_KWNLib SET fObjNo=?, fObjFreeNo=? WHERE fUserType=? ;")) return false;
    sqlite->BindInt(1, objNo);
    sqlite->BindInt(2, freeNo);
    sqlite->BindInt(3, objType);
    bool hasRow = false;
    const bool ok = sqlite->Step(&hasRow) && sqlite->ChangedRows() >= 1;
    sqlite->Finalize();
    return ok;
}

bool insertSummaryRow(kwnSQLite_S* sqlite, int objType, int kind, const char16_t* name) {
    if (!sqlite->Prepare(u"INSERT INTO BW_KWNLib (fUserType, fDBType, fObjNo, fObjFreeNo, fTypeName) "
                         u"VALUES(?, ?, ?, ?, ?);")) {
        return false;
    }
    sqlite->BindInt(1, objType);
    sqlite->BindInt(2, kind);
    sqlite->BindInt(3, 0);
    sqlite->BindInt(4, 0);
    sqlite->BindText(5, name);
    bool hasRow = false;
    const bool ok = sqlite->Step(&hasRow);
    sqlite->Finalize();
    return ok;
}

bool validateTypeList(kwnSchema_S* schema) {
    schema->dense = true;
    int i = 1;
    for (const typeListEntry_S& t : appTypes) {
        if (t.objType != i) {
            schema->dense = false;
            if (t.kind < 1 || t.kind > 19 || !t.name) return false;
        }
        ++i;
    }
    for (typeListEntry_S& t : propTypes) t.objType = static_cast<uint8_t>(i++);
    schema->propTableCount = propTypeCount;
    schema->typeCount = i - 1;
    return true;
}

bool buildCatalog(kwnDB_S* db) {
    kwnSchema_S* schema = db->schema;
    if (schema->typeCount < 1) return false;
    const size_t entries = static_cast<size_t>(schema->typeCount) + 1;
    schema->catalog = static_cast<kwnCatalogEntry_S*>(arenaAlloc(db, entries * sizeof(kwnCatalogEntry_S)));
    if (!schema->catalog) return false;
    schema->catalog[0] = kwnCatalogEntry_S{0, kwnKindVersion, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    int i = 1;
    auto add = [&](const typeListEntry_S& t) {
        void* memory = arenaAlloc(db, sizeof(kwnTable_S));
        if (!memory) return false;
        kwnCatalogEntry_S& e = schema->catalog[i++];
        e.objType = t.objType;
        e.kind = t.kind;
        e.recSize = static_cast<uint32_t>(kwnRecSize(t.kind));
        e.objNo = 0;
        e.objFreeNo = 0;
        e.name = db->pool->Intern(t.name);
        e.table = new (memory) kwnTable_S();
        e.insertSql = db->pool->Intern(kwnInsertSql(t.kind, t.name));
        e.updateSql = db->pool->Intern(kwnUpdateSql(t.kind, t.name));
        return true;
    };
    for (const typeListEntry_S& t : appTypes) {
        if (!add(t)) return false;
    }
    for (const typeListEntry_S& t : propTypes) {
        if (!add(t)) return false;
    }
    return true;
}

// A new file: the summary with its rows and every table, in one transaction.
bool createSummary(kwnDB_S* db) {
    kwnSchema_S* schema = db->schema;
    kwnSQLite_S* sqlite = schema->sqlite;
    writeGroup_C group(sqlite);
    if (!group.Begin()) {
        db->lastError = msgSummaryInsert;
        return false;
    }
    bool ok = sqlite->Exec(u"CREATE TABLE BW_KWNLib (fUserType INT, fDBType INT, fObjNo INT, "
                           u"fObjFreeNo INT, fTypeName VARCHAR(128));");
    for (int i = 0; ok && i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        ok = insertSummaryRow(sqlite, e.objType, i == 0 ? kwnSchemaVersion : e.kind, e.name);
    }
    if (!ok) {
        db->lastError = msgSummaryInsert;
        return false;
    }
    for (int i = 1; i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        const std::u16string create = kwnCreateTableSql(e.kind, e.name);
        if (create.empty() || !sqlite->Exec(create)) {
            db->lastError = vuFormat(u"Cannot create table %s in \"%s\".", e.name, db->path);
            return false;
        }
    }
    return group.Commit();
}

// Upgrade of a version-9 file to version 10: the property tables with their summary rows and
// the order and size columns of types and maps. Runs inside the caller's transaction.
bool upgradeTo10(kwnSQLite_S* sqlite) {
    if (!sqlite->Exec(u"UPDATE BW_KWNLib SET fDBType=10 WHERE fUserType=0") || sqlite->ChangedRows() < 1) {
        return false;
    }
    if (!sqlite->Prepare(u"SELECT COUNT(*) FROM BW_KWNLib;")) return false;
    bool hasRow = false;
    const bool counted = sqlite->Step(&hasRow) && hasRow;
    const int n = sqlite->ColumnInt(1);
    sqlite->Finalize();
    if (!counted) return false;
    // The property tables take the type ids after the rows already there.
    for (int i = 0; i < propTypeCount; ++i) {
        if (!insertSummaryRow(sqlite, n + i, propTypes[i].kind, propTypes[i].name)) return false;
    }
    for (const typeListEntry_S& p : propTypes) {
        if (!sqlite->Exec(kwnCreateTableSql(p.kind, p.name))) return false;
    }
    return sqlite->Exec(u"ALTER TABLE TypeD ADD fOrder INT DEFAULT 0 ;") &&
           sqlite->Exec(u"ALTER TABLE Map ADD fOrder INT DEFAULT 0 ;") &&
           sqlite->Exec(u"ALTER TABLE Map ADD fMapLevel INT DEFAULT 0;") &&
           sqlite->Exec(u"ALTER TABLE Map ADD fMapGSize INT DEFAULT 0;") &&
           sqlite->Exec(u"ALTER TABLE Map ADD fMapWidth INT DEFAULT 0;") &&
           sqlite->Exec(u"ALTER TABLE Map ADD fMapHeight INT DEFAULT 0;");
}

// Upgrade of a version-10 file to version 11: names of calibration points, the POIs'
// longitude and latitude, the waypoints' pixels, the global-map flag and the map corners.
bool upgradeTo11(kwnSQLite_S* sqlite) {
    if (!sqlite->Exec(u"UPDATE BW_KWNLib SET fDBType=11 WHERE fUserType=0") || sqlite->ChangedRows() < 1) {
        return false;
    }
    static const char16_t* const alters[] = {
        u"ALTER TABLE CP ADD fName TEXT;",
        u"ALTER TABLE POI ADD fRealLong DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE POI ADD fRealLati DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE WP ADD fPosX INT DEFAULT 0 ;",
        u"ALTER TABLE WP ADD fPosY INT DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapGlobal INT DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapLBLong DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapLBLati DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapLULong DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapLULati DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapRULong DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapRULati DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapRBLong DOUBLE DEFAULT 0 ;",
        u"ALTER TABLE Map ADD fMapRBLati DOUBLE DEFAULT 0 ;",
    };
    for (const char16_t* alter : alters) {
        if (!sqlite->Exec(alter)) return false;
    }
    return true;
}

// The columns of a table as the engine reads them (by position, "SELECT *") must begin with
// the format's columns in order; a file of a newer version may add columns after them. Names
// compare as SQLite compares them, A to Z without case. A table that lacks one, or holds
// another in its place, refuses the open with a text that names the table and the column:
// rows would otherwise load into the wrong fields, and statements that name the column would
// fail in the middle of later changes.
bool checkColumns(kwnDB_S* db, const char16_t* table, const char16_t* const* expected, int count) {
    kwnSQLite_S* sqlite = db->schema->sqlite;
    bool ok = sqlite->Prepare(u"SELECT name FROM pragma_table_info(?) ORDER BY cid;") && sqlite->BindText(1, table);
    std::u16string found;  // the column that stands where one was expected; empty: none
    int matched = 0;
    bool hasRow = ok;
    while (ok && matched < count) {
        ok = sqlite->Step(&hasRow);
        if (!ok || !hasRow) break;
        const char16_t* name = sqlite->ColumnText(1);
        if (!name || !vuWcsEqual(std::u16string_view(name), std::u16string_view(expected[matched]), true)) {
            found = name ? name : u"";
            break;
        }
        ++matched;
    }
    sqlite->Finalize();
    if (!ok) {
        db->lastError = vuFormat(u"Cannot read the columns of table %s in \"%s\".", table, db->path);
        return false;
    }
    if (matched == count) return true;
    if (matched == 0 && found.empty()) {
        db->lastError = vuFormat(u"The project database \"%s\" has no table %s.", db->path, table);
    } else if (found.empty()) {
        db->lastError = vuFormat(u"The project database \"%s\": table %s has no column %s.", db->path, table,
                                 expected[matched]);
    } else {
        db->lastError = vuFormat(u"The project database \"%s\": table %s has no column %s (column %d is %s).",
                                 db->path, table, expected[matched], matched + 1, found);
    }
    return false;
}

bool checkSummaryColumns(kwnDB_S* db) {
    static const char16_t* const columns[] = {u"fUserType", u"fDBType", u"fObjNo", u"fObjFreeNo", u"fTypeName"};
    return checkColumns(db, summaryTable, columns, int(std::size(columns)));
}

// Every object table of the catalog against its kind's column table.
bool checkObjectColumns(kwnDB_S* db) {
    const kwnSchema_S* schema = db->schema;
    std::vector<const char16_t*> columns;
    for (int i = 1; i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        const kwnKindColumns_S* layout = kwnKindColumns(e.kind);
        if (!layout) return false;
        columns.assign({u"fID", u"fZero"});
        for (int c = 0; c < layout->count; ++c) columns.push_back(layout->columns[c].name);
        if (!checkColumns(db, e.name, columns.data(), int(columns.size()))) return false;
    }
    return true;
}

// Steps the summary's rows 1..n and checks them against the catalog, taking the counters.
bool checkSummaryRows(kwnDB_S* db) {
    kwnSchema_S* schema = db->schema;
    kwnSQLite_S* sqlite = schema->sqlite;
    bool ok = true;
    bool hasRow = true;
    for (int i = 1; i <= schema->typeCount && hasRow; ++i) {
        if (!sqlite->Step(&hasRow)) return false;
        kwnCatalogEntry_S& e = schema->catalog[i];
        const int userType = sqlite->ColumnInt(1);
        const int dbType = sqlite->ColumnInt(2);
        const int objNo = sqlite->ColumnInt(3);
        const int freeNo = sqlite->ColumnInt(4);
        const char16_t* text = sqlite->ColumnText(5);
        const char16_t* name = text ? db->pool->Intern(text) : nullptr;
        if (!hasRow || (userType & 0xFF) != e.objType || (dbType & 0xFF) != e.kind || name != e.name ||
            objNo < 0 || freeNo < 0) {
            ok = false;
            continue;
        }
        e.objNo = objNo;
        e.objFreeNo = freeNo;
    }
    return ok && hasRow;
}

bool readSummary(kwnDB_S* db) {
    kwnSQLite_S* sqlite = db->schema->sqlite;
    if (!checkSummaryColumns(db)) return false;
    if (!sqlite->Prepare(u"SELECT * FROM BW_KWNLib")) return false;
    bool hasRow = false;
    if (!sqlite->Step(&hasRow) || !hasRow) {
        sqlite->Finalize();
        return false;
    }
    int version = sqlite->ColumnInt(2);
    if (version == 0) version = 9;
    if (version < 9) {
        sqlite->Finalize();
        return false;
    }
    if (version >= kwnSchemaVersion) {
        const bool ok = checkSummaryRows(db);
        sqlite->Finalize();
        return ok && checkObjectColumns(db);
    }
    sqlite->Finalize();
    writeGroup_C group(sqlite);
    if (!group.Begin()) return false;
    if (version == 9 && !upgradeTo10(sqlite)) return false;
    if (!upgradeTo11(sqlite)) return false;
    if (!sqlite->Prepare(u"SELECT * FROM BW_KWNLib")) return false;
    if (!sqlite->Step(&hasRow) || !hasRow) {
        sqlite->Finalize();
        return false;
    }
    const bool ok = checkSummaryRows(db);
    sqlite->Finalize();
    return ok && checkObjectColumns(db) && group.Commit();
}

// maxRows bounds the rows the summary may promise (its counts come from the file).
bool loadTable(kwnDB_S* db, kwnCatalogEntry_S& e, int64_t maxRows) {
    kwnSQLite_S* sqlite = db->schema->sqlite;
    const kwnKindColumns_S* layout = kwnKindColumns(e.kind);
    if (!e.table || !layout) return false;
    e.table->Init(db->slot, e.objType, e.recSize, int32_t(std::min<int64_t>(e.objNo, maxRows)));
    sqlite->Transaction(true);
    std::u16string select = u"SELECT * FROM ";
    select += e.name;
    select += u" ;";
    bool ok = sqlite->Prepare(select);
    for (int32_t k = 1; ok && k <= e.objNo; ++k) {
        bool hasRow = false;
        // A missing row reads as fID 0 and stops the load like a wrong id.
        if (!sqlite->Step(&hasRow) || sqlite->ColumnInt(1) != k) {
            ok = false;
            break;
        }
        kwnRec_S* rec = e.table->AddLoadedRec(k, sqlite->ColumnInt(2) != 0);
        loadColumns(db, layout, rec);
    }
    sqlite->Finalize();
    sqlite->Transaction(false);
    e.table->fileRows = ok ? e.objNo : 0;
    return ok;
}

// Sizes the string pool for the texts the rows about to be loaded can hold, so that loading a
// large file neither rehashes the pool's table nor walks long chains.
void reservePoolForRows(kwnDB_S* db, int64_t fileBytes) {
    constexpr size_t bytesPerText = 56;  // an entry with a text of about 18 characters
    size_t texts = 0;
    const kwnSchema_S* schema = db->schema;
    for (int i = 1; i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        const kwnKindColumns_S* layout = kwnKindColumns(e.kind);
        if (!layout) continue;
        size_t perRow = 0;
        for (int c = 0; c < layout->count; ++c) perRow += layout->columns[c].value == kwnValue_E::Text ? 1 : 0;
        texts += perRow * size_t(std::max(e.objNo, 0));
    }
    // The counts come from the file and may be hostile: a text takes at least a byte of the
    // file, so the file's size bounds them.
    texts = std::min(texts, size_t(fileBytes));
    if (texts > 0) db->pool->Reserve(texts, texts * bytesPerText);
}

bool loadAll(kwnDB_S* db, bool isNew) {
    kwnSchema_S* schema = db->schema;
    // The summary's counts size the memory reserved for the rows; a row takes at least four
    // bytes of the file (its cell and the cell's pointer), so the file's size bounds them.
    int64_t fileBytes = 0;
    if (!isNew) {
        struct stat info {};
        if (::stat(vuNativePath(db->path).c_str(), &info) == 0) fileBytes = info.st_size;
        reservePoolForRows(db, fileBytes);
    }
    bool ok = true;
    for (int i = 1; ok && i <= schema->typeCount; ++i) {
        kwnCatalogEntry_S& e = schema->catalog[i];
        if (!e.table) {
            ok = false;
        } else if (isNew) {
            e.table->Init(db->slot, e.objType, e.recSize, 0);
        } else {
            ok = loadTable(db, e, fileBytes / 4);
        }
    }
    return ok;
}

void closeSchema(kwnSchema_S* schema) {
    if (!schema) return;
    if (schema->catalog) {
        for (int i = 1; i <= schema->typeCount; ++i) {
            kwnCatalogEntry_S& e = schema->catalog[i];
            if (e.table) {
                e.table->Destroy();
                e.table->~kwnTable_S();
            }
            e = kwnCatalogEntry_S{};
        }
    }
    if (kwnSQLite_S* sqlite = schema->sqlite) {
        sqlite3* connection = sqlite->connection;
        // SQLite refuses to close while statements of the connection are alive; none of ours
        // are, but the handle is released all the same, so let SQLite close it once it can.
        if (!sqlite->Close()) {
            sqlite3_close_v2(connection);
            sqlite->connection = nullptr;
            sqlite->state = 0;
        }
        sqlite->~kwnSQLite_S();
    }
    schema->sqlite = nullptr;
    schema->catalog = nullptr;
    schema->typeCount = 0;
    schema->propTableCount = 0;
}

void removeFile(const char16_t* path) {
    if (!path) return;
    for (const std::u16string& name : {std::u16string(path), std::u16string(path) + u"-journal"}) {
        if (vuFileFaultInjected(vuFileOp_E::Remove, name)) continue;
        std::remove(vuNativePath(name).c_str());
    }
}

}  // namespace

kwnDB_S::~kwnDB_S() {
    if (state != 0 || pool || arena) kwnResetDB(this);
}

kwnDBRegistry_S* kwnGetDBRegistry() { return registry; }

uint8_t kwnDBRegister(kwnDB_S* db) {
    if (!registry) registry = new kwnDBRegistry_S();
    if (!db || registry->hint == 0 || registry->count >= kwnDBRegistry_S::maxSlot) return 0;
    const uint8_t slot = registry->hint;
    registry->handles[slot] = db;
    ++registry->count;
    registry->hint = 0;
    for (int s = slot + 1; s <= kwnDBRegistry_S::maxSlot; ++s) {
        if (!registry->handles[s]) {
            registry->hint = static_cast<uint8_t>(s);
            break;
        }
    }
    return slot;
}

void kwnDBUnregister(uint8_t slot) {
    if (!registry || slot < 1 || slot > kwnDBRegistry_S::maxSlot || !registry->handles[slot]) return;
    registry->handles[slot] = nullptr;
    --registry->count;
    if (registry->hint == 0 || registry->hint > slot) registry->hint = slot;
}

kwnDB_S* kwnDBFromSlot(uint8_t slot) {
    if (!registry || slot < 1 || slot > kwnDBRegistry_S::maxSlot) return nullptr;
    return registry->handles[slot];
}

kwnDB_S* kwnRecDB(const kwnRec_S* rec) {
    kwnDB_S* db = rec ? kwnDBFromSlot(rec->slot) : nullptr;
    return isOpen(db) ? db : nullptr;
}

bool kwnOpenDB(kwnDB_S* db, const char16_t* path) {
    if (!db) return false;
    if (db->state != 0 || db->pool || db->arena) kwnResetDB(db);
    if (!registry) registry = new kwnDBRegistry_S();
    db->lastError.clear();
    db->pool = std::make_unique<vuStrPool_C>(poolFirstChunkBytes);
    db->arena.reset(vuChunkCreate(arenaBytes));
    bool created = false;
    bool ok = path && *path;
    if (ok) {
        db->path = db->pool->Intern(path);
        void* memory = arenaAlloc(db, sizeof(kwnSchema_S));
        ok = memory != nullptr;
        if (ok) db->schema = new (memory) kwnSchema_S{true, 0, 0, db, nullptr, nullptr};
    }
    if (ok) {
        db->slot = kwnDBRegister(db);
        ok = db->slot != 0;
    }
    if (ok) {
        void* memory = arenaAlloc(db, sizeof(kwnSQLite_S));
        ok = memory != nullptr;
        if (ok) {
            db->schema->sqlite = new (memory) kwnSQLite_S();
            db->schema->sqlite->pool = db->pool.get();
        }
    }
    bool isNew = false;
    ok = ok && db->schema->sqlite->Open(db->path, &isNew);
    created = ok && isNew;
    ok = ok && validateTypeList(db->schema) && buildCatalog(db);
    ok = ok && (isNew ? createSummary(db) : readSummary(db));
    ok = ok && loadAll(db, isNew);
    if (ok) {
        db->state = 1;
        return true;
    }
    const std::u16string filePath = path ? path : u"";
    std::u16string error = db->lastError;
    if (error.empty()) error = vuFormat(u"Cannot open the project database \"%s\".", filePath);
    kwnResetDB(db);
    if (created) removeFile(filePath.c_str());
    db->lastError = error;
    db->state = 2;
    return false;
}

void kwnResetDB(kwnDB_S* db) {
    if (!db) return;
    kwnDBUnregister(db->slot);
    closeSchema(db->schema);
    db->schema = nullptr;
    // The schema and the connection lie in the arena; the pool goes last, as texts of both
    // point into it.
    db->arena.reset();
    db->pool.reset();
    db->lastError.clear();
    db->path = nullptr;
    db->state = 0;
    db->slot = 0;
}

void kwnCloseDB(kwnDB_S* db) { kwnResetDB(db); }

void kwnDBStartOp(kwnDB_S* db) {
    if (db && (!db->change || db->change->Gathers())) db->lastError.clear();
}

void kwnDBQueryFailed(kwnDB_S* db, uint8_t objType) {
    if (!isOpen(db)) return;
    const char16_t* table = kwnGetTypeTableName(db->schema, objType);
    if (db->change) {
        db->change->FailWith(vuFormat(u"Cannot read table %s in \"%s\"; the change was undone.",
                                      table ? table : u"?", db->path));
    } else {
        db->lastError = vuFormat(u"Cannot read table %s in \"%s\".", table ? table : u"?", db->path);
    }
}

const char16_t* kwnDBInternText(kwnDB_S* db, const char16_t* text) {
    if (!db || !db->pool || !text) return nullptr;
    return db->pool->Intern(text);
}

kwnRec_S* kwnGetObj(kwnDB_S* db, uint8_t objType, int32_t id) {
    if (!isOpen(db) || id == 0) return nullptr;
    kwnTable_S* table = kwnGetTable(db->schema, objType);
    return table ? table->FindRec(id) : nullptr;
}

kwnRec_S* kwnNewRec(kwnDB_S* db, uint8_t objType, bool* reused) {
    if (reused) *reused = false;
    kwnDBStartOp(db);
    if (!openForOp(db)) return nullptr;
    kwnTable_S* table = kwnGetTable(db->schema, objType);
    if (!table) {
        db->lastError = vuFormat(u"\"%s\" has no table of type %d.", db->path, int(objType));
        return nullptr;
    }
    if (db->change) {
        kwnRec_S* freed = table->freedCount > 0 ? table->index.Find(table->firstFreed) : nullptr;
        if (!db->change->Touch(table, freed, false)) return nullptr;
    }
    bool wasFreed = false;
    kwnRec_S* rec = table->NewRec(&wasFreed);
    if (!rec) return nullptr;
    if (reused) *reused = wasFreed;
    // A new id gets its counters with its INSERT (one transaction), so the summary never
    // counts an id before its row exists. A change writes them before it commits.
    if (wasFreed && !gathering(db) && !kwnDBWriteCounters(db->schema, objType) && db->change)
        db->change->Fail(table, nullptr);
    return rec;
}

bool kwnDBSaveRec(kwnDB_S* db, kwnRec_S* rec) {
    kwnDBStartOp(db);
    if (!openForOp(db)) return false;
    kwnTable_S* table = tableOfRec(db, rec);
    if (db->change && !db->change->Touch(table, rec, true)) return false;
    if (db->change && !db->change->WriteGathered()) return false;
    if (!table || rec->id > table->fileRows ||
        !writeRow(db, entryOf(db->schema, rec->objType), rec, false, rec->deleted)) {
        failWrite(db, rec, u"write");
        if (db->change) db->change->Fail(table, rec);
        return false;
    }
    return true;
}

namespace {

bool insertObj(kwnDB_S* db, kwnTable_S* table, kwnRec_S* rec) {
    // Rows must stay 1..fObjNo without gaps, so only the next row can be inserted.
    if (!table || rec->id != table->fileRows + 1) return false;
    kwnSQLite_S* sqlite = db->schema->sqlite;
    const kwnCatalogEntry_S* entry = entryOf(db->schema, rec->objType);
    const bool inChange = gathering(db);
    writeGroup_C group(sqlite, inChange);
    if (!group.Begin()) return false;
    // A row above the counted ones was never loaded: another program's counter write failed
    // after its INSERT. It is taken over, or the table could never grow again.
    if (!writeRow(db, entry, rec, true, rec->deleted) &&
        !(sqlite->InTransaction() && writeRow(db, entry, rec, false, rec->deleted))) {
        return false;
    }
    ++table->fileRows;
    if (inChange) return true;
    if (!kwnDBWriteCounters(db->schema, rec->objType) || !group.Commit()) {
        --table->fileRows;
        return false;
    }
    return true;
}

bool deleteObj(kwnDB_S* db, kwnTable_S* table, kwnRec_S* rec, bool rowStillDeleted) {
    if (!table || rec->deleted) return false;
    const kwnCatalogEntry_S* entry = entryOf(db->schema, rec->objType);
    kwnClearRecFields(kwnKindColumns(entry->kind), rec);
    bool ok = true;
    if (!rowStillDeleted) {
        // The record's INSERT failed: no row to mark, and its id is given back.
        if (rec->id > table->fileRows && table->TakeBackUnwritten(rec)) return true;
        const bool inChange = gathering(db);
        if (rec->id <= table->fileRows && inChange && clearsEveryField(entry->kind)) {
            // The change marks the row later, with its neighbours.
            db->change->GatherDelete(table, rec);
        } else if (rec->id <= table->fileRows) {
            // The mark and the counters are written together, as an INSERT and its counters
            // are: one journal instead of two, and no moment where they disagree. A change
            // writes the counters before it commits.
            writeGroup_C group(db->schema->sqlite, inChange);
            ok = (!db->change || db->change->WriteGathered()) && group.Begin() && writeRow(db, entry, rec, false, 1) &&
                 (inChange || kwnDBWriteCounters(db->schema, rec->objType)) && group.Commit();
        }
    }
    table->PushFreed(rec);
    return ok;
}

}  // namespace

bool kwnDBInsertObj(kwnDB_S* db, kwnRec_S* rec) {
    kwnDBStartOp(db);
    if (!openForOp(db)) return false;
    kwnTable_S* table = tableOfRec(db, rec);
    if (db->change && (!db->change->Touch(table, rec, false) || !db->change->WriteGathered())) return false;
    const bool ok = insertObj(db, table, rec);
    if (!ok) failWrite(db, rec, u"insert");
    if (!ok && db->change) db->change->Fail(table, rec);
    return ok;
}

bool kwnDeleteObj(kwnDB_S* db, kwnRec_S* rec, bool rowStillDeleted) {
    kwnDBStartOp(db);
    if (!openForOp(db)) return false;
    kwnTable_S* table = tableOfRec(db, rec);
    if (table && rec->deleted) {
        failWrite(db, rec, u"delete the deleted");
        return false;
    }
    if (db->change && !db->change->Touch(table, rec, true)) return false;
    const bool ok = deleteObj(db, table, rec, rowStillDeleted);
    if (!ok) failWrite(db, rec, u"delete");
    if (!ok && db->change) db->change->Fail(table, rec);
    return ok;
}

kwnChange_C::~kwnChange_C() {
    if (open_ && !joined_) rollBack();
}

bool kwnChange_C::Begin() {
    kwnDBStartOp(db_);
    if (open_ || !openForOp(db_)) return false;
    if (db_->change) {
        if (db_->change->failed_) return false;
        joined_ = true;
        open_ = true;
        return true;
    }
    kwnSQLite_S* sqlite = db_->schema->sqlite;
    nested_ = sqlite->InTransaction();
    if (!sqlite->Exec(nested_ ? u"SAVEPOINT kwnChange;" : u"BEGIN;")) {
        db_->lastError = vuFormat(u"Cannot start a change of \"%s\".", db_->path);
        return false;
    }
    // A change of many rows would otherwise spill pages to the file long before it ends; only
    // pages really used take memory, and loading keeps the small default.
    sqlite->Exec(changeCacheSql);
    open_ = true;
    db_->change = this;
    return true;
}

bool kwnChange_C::Commit() {
    if (!open_) return false;
    if (joined_) {
        open_ = false;
        return db_->change && !db_->change->failed_;
    }
    // What the change gathered lands before it commits: the marks of deleted rows, then the
    // counters of every table it touched.
    if (!failed_) WriteGathered();
    for (size_t i = 0; !failed_ && i < tables_.size(); ++i) {
        if (!kwnDBWriteCounters(db_->schema, tables_[i].table->objType)) Fail(tables_[i].table, nullptr);
    }
    if (!failed_ && !db_->schema->sqlite->Exec(nested_ ? u"RELEASE kwnChange;" : u"END;")) {
        failed_ = true;
        db_->lastError = vuFormat(u"Cannot commit a change of \"%s\"; it was undone.", db_->path);
    }
    if (failed_) {
        rollBack();
        return false;
    }
    open_ = false;
    db_->change = nullptr;
    db_->schema->sqlite->Exec(defaultCacheSql);
    return true;
}

kwnChange_C::tableBefore_S* kwnChange_C::tableBefore(kwnTable_S* table) {
    for (tableBefore_S& t : tables_) {
        if (t.table == table) return &t;
    }
    tables_.push_back(tableBefore_S{table, table->highestId, table->freedCount, table->firstFreed, table->fileRows, {}, {}});
    return &tables_.back();
}

bool kwnChange_C::Touch(kwnTable_S* table, kwnRec_S* rec, bool reload) {
    // A record is kept even when its write is refused: its caller may have changed it already.
    if (table) {
        tableBefore_S* before = tableBefore(table);
        // Ids issued by the change are taken back whole; only older records need their bytes.
        if (rec && rec->id >= 1 && rec->id <= before->highestId) {
            if (before->marks.size() <= size_t(rec->id)) {
                before->marks.resize(std::max(size_t(rec->id) + 1, before->marks.size() * 2), 0);
            }
            uint8_t& mark = before->marks[size_t(rec->id)];
            if (!(mark & kept)) {
                recs_.push_back(recBefore_S{rec, keepBytes(rec, table->recSize)});
            }
            mark |= kept | (reload ? toReload : 0);
        }
    }
    return !failed_;
}

void kwnChange_C::Fail(const kwnTable_S* table, const kwnRec_S* rec) {
    if (failed_) return;
    const char16_t* name = nullptr;
    for (int i = 1; i <= db_->schema->typeCount; ++i) {
        if (db_->schema->catalog[i].table == table) name = db_->schema->catalog[i].name;
    }
    if (rec) {
        FailWith(vuFormat(u"Cannot write row %d of table %s in \"%s\"; the change was undone.", rec->id,
                          name ? name : u"?", db_->path));
    } else {
        FailWith(vuFormat(u"Cannot write the counters of table %s in \"%s\"; the change was undone.",
                          name ? name : u"?", db_->path));
    }
}

void kwnChange_C::FailWith(std::u16string text) {
    if (failed_) return;
    failed_ = true;
    db_->lastError = std::move(text);
}

void kwnChange_C::rollBack() {
    open_ = false;
    db_->change = nullptr;
    kwnSQLite_S* sqlite = db_->schema->sqlite;
    if (nested_) {
        sqlite->Exec(u"ROLLBACK TO kwnChange;");
        sqlite->Exec(u"RELEASE kwnChange;");
    } else if (sqlite->InTransaction()) {
        sqlite->Exec(u"ROLLBACK;");
    }
    sqlite->Exec(defaultCacheSql);
    // New ids go back on the table's spare blocks, highest first, as an unwritten INSERT's do.
    for (const tableBefore_S& t : tables_) {
        kwnTable_S* table = t.table;
        for (int32_t id = table->highestId; id > t.highestId; --id) {
            kwnRec_S* rec = table->index.Find(id);
            if (!rec || !table->index.Unlink(rec)) continue;
            rec->next = table->spare;
            table->spare = rec;
        }
        table->highestId = t.highestId;
        table->freedCount = t.freedCount;
        table->firstFreed = t.firstFreed;
        table->fileRows = t.fileRows;
    }
    // Older records get their bytes back (the index chain stays as it is now), then the fields
    // that were changed before their write are read again from the rows.
    for (const recBefore_S& r : recs_) {
        const kwnTable_S* table = kwnGetTable(db_->schema, r.rec->objType);
        kwnRec_S* chain = r.rec->next;
        std::memcpy(static_cast<void*>(r.rec), r.bytes, table->recSize);
        r.rec->next = chain;
    }
    for (const tableBefore_S& t : tables_) {
        std::vector<kwnRec_S*> reload;
        for (const recBefore_S& r : recs_) {
            if (r.rec->objType == t.table->objType && (t.marks[size_t(r.rec->id)] & toReload)) reload.push_back(r.rec);
        }
        if (!reload.empty()) reloadRows(t, reload);
    }
    recs_.clear();
    blocks_.clear();
    tables_.clear();
}

unsigned char* kwnChange_C::keepBytes(const kwnRec_S* rec, size_t size) {
    constexpr size_t blockBytes = size_t(1) << 20;  // far above any record's size
    if (blocks_.empty() || blockUsed_ + size > blockBytes) {
        blocks_.push_back(std::make_unique<unsigned char[]>(blockBytes));
        blockUsed_ = 0;
    }
    unsigned char* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, rec, size);
    blockUsed_ += size;
    return at;
}

void kwnChange_C::reloadRows(const tableBefore_S& t, const std::vector<kwnRec_S*>& recs) {
    kwnSQLite_S* sqlite = db_->schema->sqlite;
    const kwnCatalogEntry_S* entry = entryOf(db_->schema, t.table->objType);
    const kwnKindColumns_S* layout = entry ? kwnKindColumns(entry->kind) : nullptr;
    if (!layout) return;
    // A damaged id index must not keep a row from being found, so the rows are looked for
    // without it: one by one for a few, in one pass over the table for many.
    std::u16string select = u"SELECT * FROM ";
    select += entry->name;
    constexpr size_t oneByOne = 32;
    if (recs.size() <= oneByOne) {
        select += u" NOT INDEXED WHERE fID=? ;";
        for (kwnRec_S* rec : recs) {
            bool hasRow = false;
            if (sqlite->Prepare(select) && sqlite->BindInt(1, rec->id) && sqlite->Step(&hasRow) && hasRow) {
                loadColumns(db_, layout, rec);
            }
            sqlite->Finalize();
        }
        return;
    }
    select += u" ;";
    bool hasRow = false;
    if (sqlite->Prepare(select)) {
        while (sqlite->Step(&hasRow) && hasRow) {
            const int32_t id = sqlite->ColumnInt(1);
            if (id < 1 || size_t(id) >= t.marks.size() || !(t.marks[size_t(id)] & toReload)) continue;
            kwnRec_S* rec = t.table->FindRec(id);
            if (rec) loadColumns(db_, layout, rec);
        }
    }
    sqlite->Finalize();
}

void kwnChange_C::GatherDelete(kwnTable_S* table, const kwnRec_S* rec) { tableBefore(table)->deletes.push_back(rec->id); }

bool kwnChange_C::WriteGathered() {
    if (failed_) return false;
    kwnSQLite_S* sqlite = db_->schema->sqlite;
    for (tableBefore_S& t : tables_) {
        if (t.deletes.empty()) continue;
        std::vector<int32_t> ids;
        ids.swap(t.deletes);
        std::sort(ids.begin(), ids.end());
        const kwnCatalogEntry_S* entry = entryOf(db_->schema, t.table->objType);
        const kwnKindColumns_S* layout = kwnKindColumns(entry->kind);
        std::u16string sql = u"UPDATE ";
        sql += entry->name;
        sql += u" SET fZero=1";
        for (int i = 0; i < layout->count; ++i) {
            sql += u", ";
            sql += layout->columns[i].name;
            sql += u"=?";
        }
        sql += u" WHERE fID>=? AND fID<=? ;";
        // Every field of a deleted record of the kind is cleared: zeros and no texts.
        std::vector<unsigned char> cleared(entry->recSize, 0);
        auto* blank = reinterpret_cast<kwnRec_S*>(cleared.data());
        for (size_t i = 0; i < ids.size();) {
            size_t j = i + 1;
            while (j < ids.size() && ids[j] == ids[j - 1] + 1) ++j;
            bool ok = sqlite->Prepare(sql);
            if (ok) {
                const int p = bindColumns(sqlite, layout, blank, 1);
                sqlite->BindInt(p, ids[i]);
                sqlite->BindInt(p + 1, ids[j - 1]);
                bool hasRow = false;
                ok = sqlite->Step(&hasRow) && sqlite->ChangedRows() == int(j - i);
                sqlite->Finalize();
            }
            if (!ok) {
                Fail(t.table, t.table->FindRec(ids[i]));
                return false;
            }
            i = j;
        }
    }
    return true;
}

bool kwnDBWriteCounters(kwnSchema_S* schema, uint8_t objType) {
    if (!schema || !schema->catalog) return false;
    kwnDBStartOp(schema->owner);
    const kwnCatalogEntry_S* entry = entryOf(schema, objType);
    if (!entry || !entry->table) {
        schema->owner->lastError = vuFormat(u"\"%s\" has no table of type %d.", schema->owner->path, int(objType));
        return false;
    }
    if (writeCounters(schema, objType, entry->table->fileRows, entry->table->freedCount)) return true;
    schema->owner->lastError = vuFormat(msgSummaryRow, entry->name);
    return false;
}

bool kwnDBWriteAllCounters(kwnSchema_S* schema) {
    if (!schema || !schema->catalog) return false;
    kwnDBStartOp(schema->owner);
    for (int i = 0; i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        const int32_t objNo = e.table ? e.table->fileRows : 0;
        const int32_t freeNo = e.table ? e.table->freedCount : 0;
        if (!writeCounters(schema, e.objType, objNo, freeNo)) {
            schema->owner->lastError = msgSummaryFlush;
            return false;
        }
    }
    return true;
}

bool kwnDBFlushCounters(kwnDB_S* db) {
    kwnDBStartOp(db);
    if (!openForOp(db)) return false;
    kwnSQLite_S* sqlite = db->schema->sqlite;
    sqlite->Exec(u"PRAGMA synchronous = FULL;");
    const bool ok = kwnDBWriteAllCounters(db->schema);
    sqlite->Exec(u"PRAGMA synchronous = OFF;");
    return ok;
}

int kwnGetTypeIndex(const kwnSchema_S* schema, uint8_t objType) {
    if (!schema || !schema->catalog || objType == 0) return 0;
    if (schema->dense) return objType <= schema->typeCount ? objType : 0;
    for (int i = 1; i <= schema->typeCount; ++i) {
        if (schema->catalog[i].objType == objType) return i;
    }
    return 0;
}

uint8_t kwnGetTypeKind(const kwnSchema_S* schema, uint8_t objType) {
    if (!schema || !schema->catalog) return kwnKindVersion;
    return schema->catalog[kwnGetTypeIndex(schema, objType)].kind;
}

const char16_t* kwnGetTypeTableName(const kwnSchema_S* schema, uint8_t objType) {
    const kwnCatalogEntry_S* e = entryOf(schema, objType);
    return e ? e->name : nullptr;
}

kwnTable_S* kwnGetTable(const kwnSchema_S* schema, uint8_t objType) {
    const kwnCatalogEntry_S* e = entryOf(schema, objType);
    return e ? e->table : nullptr;
}

size_t kwnRecSize(uint8_t kind) {
    const kwnKindColumns_S* layout = kwnKindColumns(kind);
    return layout ? layout->recSize : 0;
}
