// The project database engine: one SQLite file ("bwuser.poi") held entirely in memory while
// it is open. Opening loads every row of every table into a record; lookups by id never touch
// the file; every change of a record is written to its row at once. Rows are never removed: a
// deleted object's row is marked (fZero = 1), its fields cleared, and its id reused by the
// next new object of the table.
//
// File layout (every object table, column order in kwnColumns.h):
//   BW_KWNLib (fUserType INT, fDBType INT, fObjNo INT, fObjFreeNo INT, fTypeName VARCHAR(128))
//     row 0:   (0, schema version, 0, 0, NULL)   the version row; 0 counts as version 9
//     row k:   (type id k, kind, highest id issued, freed ids, table name), k = 1..15 in order
//   TypeD, TagD, FileD, ValD, NTag, FTag, Val, CP, POI, WP, Line, Map, PropInt, PropDouble,
//   PropText: exactly the rows fID 1..fObjNo, inserted in ascending order.
// Refused at open: a version 1 to 8 or below 0, a missing version row, a summary row that does
// not name catalog entry k (type id, kind, table name), a negative fObjNo or fObjFreeNo, a
// table whose rows are not 1..fObjNo in order. Versions 9 and 10 are upgraded to 11 in place;
// 11 and above open as they are.
//
// Invariants of the writes (tests name them):
//   1. The file always opens again: a table's fObjNo never counts an id that has no row. A new
//      row and its counters are written in one transaction; an id whose INSERT failed is taken
//      back when it is deleted again.
//   2. Creating a new file is one transaction; when it fails the half-made file is removed.
//   3. An upgrade runs in one transaction together with the summary check that follows it, so
//      a failed upgrade leaves the file as it was and the open fails.
//   4. An UPDATE that changes no row is a failure.
//   5. Every value is a bound parameter; SQL texts hold only fixed names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/projectdb/kwnTable.h"
#include "base/vusys/vuWString.h"

struct vuChunk_S;
class vuStrPool_C;
struct kwnDB_S;
struct kwnOperationJournal_S;

// The schema version of files made now.
constexpr int kwnSchemaVersion = 11;

// One entry of a database's catalog. Entry 0 stands for the summary's version row (kind 11,
// no table); entry i >= 1 for one object table.
struct kwnCatalogEntry_S {
    uint8_t objType;             // kwnObjType
    uint8_t kind;                // kwnRecKind
    uint32_t recSize;            // bytes of one record of the kind
    int32_t objNo;               // fObjNo as read from the summary (0 for a new file)
    int32_t objFreeNo;           // fObjFreeNo as read from the summary
    const char16_t* name;        // pooled table name; none for entry 0
    kwnTable_S* table;           // none for entry 0
    const char16_t* insertSql;   // pooled INSERT text of the kind for this table
    const char16_t* updateSql;   // pooled UPDATE text
};

struct kwnSchema_S {
    bool dense;                  // type ids run 1, 2, 3, ... so an id is its catalog index
    int typeCount;               // object types: the application's and the property tables
    int propTableCount;          // built-in property tables (3)
    kwnDB_S* owner;
    kwnCatalogEntry_S* catalog;  // typeCount + 1 entries, carved from the arena
    kwnSQLite_S* sqlite;         // the connection, carved from the arena
};

struct kwnDB_S {
    uint8_t state = 0;              // 0 closed, 1 open, 2 open failed (everything released)
    uint8_t slot = 0;               // registry slot 1..253; 0 none
    const char16_t* path = nullptr; // pooled file path
    vuWString_C lastError;          // text of the last failure that has one
    kwnSchema_S* schema = nullptr;  // carved from the arena
    vuChunk_S* arena = nullptr;     // 4096 zero-filled bytes; owned
    vuStrPool_C* pool = nullptr;    // every text of the database's records; owned
    kwnOperationJournal_S* operation = nullptr;  // the open operation (kwnDBOperation_C); owned

    kwnDB_S() = default;
    ~kwnDB_S();
    kwnDB_S(const kwnDB_S&) = delete;
    kwnDB_S& operator=(const kwnDB_S&) = delete;
};

// The process-wide table of open databases: a record names its database by its slot.
struct kwnDBRegistry_S {
    static constexpr int maxSlot = 253;  // slots 1..253 are handed out; 0, 254, 255 never
    uint8_t hint = 1;                    // lowest empty slot; 0 when all are taken
    uint8_t count = 0;                   // registered handles
    kwnDB_S* handles[255] = {};          // by slot
};

// The registry; none before the first open.
kwnDBRegistry_S* kwnGetDBRegistry();
// Registers a handle and returns its slot, 0 when every slot is taken.
uint8_t kwnDBRegister(kwnDB_S* db);
void kwnDBUnregister(uint8_t slot);
// The handle registered at a slot (any state); none for an empty or invalid slot.
kwnDB_S* kwnDBFromSlot(uint8_t slot);
// The open database a record belongs to; none when it is not open.
kwnDB_S* kwnRecDB(const kwnRec_S* rec);

// Opens the file at path, creating it (and every table) when it is missing, and loads every
// table. False with state 2 and everything released on any failure.
bool kwnOpenDB(kwnDB_S* db, const char16_t* path);
// Releases the handle in any state; the state becomes 0.
void kwnCloseDB(kwnDB_S* db);
void kwnResetDB(kwnDB_S* db);

// The database's pooled copy of a text; none when the text or the pool is missing.
const char16_t* kwnDBInternText(kwnDB_S* db, const char16_t* text);

// The record of an id, live or deleted (check the deleted flag); none when the database is
// not open, the type has no table, or the id is not 1 to the table's highest id.
kwnRec_S* kwnGetObj(kwnDB_S* db, uint8_t objType, int32_t id);
// A record for a new object: a freed id first (reused set: write it with kwnDBSaveRec),
// else highest id + 1 (write it with kwnDBInsertObj). The caller fills the fields first.
kwnRec_S* kwnNewRec(kwnDB_S* db, uint8_t objType, bool* reused);
// UPDATEs every column of the record's row. False when the row does not exist.
bool kwnDBSaveRec(kwnDB_S* db, kwnRec_S* rec);
// INSERTs the row of a new record together with its table's counters. The record must be the
// next row of its table (id = rows in the file + 1); a row left above the counted ones by
// another program is overwritten.
bool kwnDBInsertObj(kwnDB_S* db, kwnRec_S* rec);
// Clears the kind's fields, marks the row deleted, writes the counters and puts the id on the
// free chain. With rowStillDeleted set (a reused record whose first write failed) only the
// clearing and the free chain are done. A new record whose INSERT failed is taken back.
// False when a write failed (the record is on the free chain all the same).
bool kwnDeleteObj(kwnDB_S* db, kwnRec_S* rec, bool rowStillDeleted);

// One operation that writes many objects (a map with its POIs, a type with its subtree, ...):
// every write inside it lands in one transaction, all or nothing, before Commit returns. An
// operation opened inside another one joins it; only the outermost commits.
//
// How a failure is undone, file and memory together: SQLite rolls the transaction back, and
// memory follows a journal kept while the operation runs. The journal holds the counters of
// each table as they were before its first change, the header (deleted flag, free-chain link)
// of each record before its first change, and every record written. On rollback, ids issued
// by the operation leave the index, counters and headers are put back, and each record written
// is read again from its row, which holds again what it held before the operation. After the
// first failed write no further write runs (each is refused), so a walk that does not check
// every result cannot leave half an operation behind.
//
// Inside an operation the summary counters are written once, at commit.
class kwnDBOperation_C {
public:
    explicit kwnDBOperation_C(kwnDB_S* db);
    // An operation not committed is rolled back.
    ~kwnDBOperation_C();
    kwnDBOperation_C(const kwnDBOperation_C&) = delete;
    kwnDBOperation_C& operator=(const kwnDBOperation_C&) = delete;

    // True when every write landed. False when a write or the commit failed: the file and
    // memory are then as before the operation (for a joined operation, the outer one decides).
    bool Commit();
    // True once a write inside the operation has failed.
    bool Failed() const;

private:
    kwnDB_S* db_;
    bool owner_ = false;   // the outermost operation: it began the transaction
    bool nested_ = false;  // began inside a transaction the caller opened: a savepoint
    bool done_ = false;
};

// Counters of one table (highest id with a row, freed count) into its summary row.
bool kwnDBWriteCounters(kwnSchema_S* schema, uint8_t objType);
// Counters of every catalog entry; entry 0 writes 0 and 0 into the version row.
bool kwnDBWriteAllCounters(kwnSchema_S* schema);
// Writes every counter with full synchronisation (at project save).
bool kwnDBFlushCounters(kwnDB_S* db);

// Catalog lookups by type id; an id not in the catalog gives entry 0 (kind 11, no table).
int kwnGetTypeIndex(const kwnSchema_S* schema, uint8_t objType);
uint8_t kwnGetTypeKind(const kwnSchema_S* schema, uint8_t objType);
const char16_t* kwnGetTypeTableName(const kwnSchema_S* schema, uint8_t objType);
kwnTable_S* kwnGetTable(const kwnSchema_S* schema, uint8_t objType);
// Bytes of a record of the kind; 0 for a kind without records.
size_t kwnRecSize(uint8_t kind);
