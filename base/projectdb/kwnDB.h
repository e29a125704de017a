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
// table whose rows are not 1..fObjNo in order, a table (the summary included) whose columns do
// not begin with the format's columns in their order (the text names the table and the
// column). Versions 9 and 10 are upgraded to 11 in place; 11 and above open as they are.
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
//   6. An operation that writes many records runs as one kwnChange_C: after a failed write it
//      writes nothing more, and memory and file are as they were before it.
//   7. A statement that cannot be compiled or run inside a change, a query included, fails the
//      change as a failed write does: an empty answer is never taken for "nothing to do".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/projectdb/kwnTable.h"
#include "base/vusys/vuChunk.h"
#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuWString.h"

class vuStrPool_C;
struct kwnDB_S;
class kwnChange_C;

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
    std::u16string lastError;       // the last failure's text; empty after a success (vuError.h)
    kwnSchema_S* schema = nullptr;  // carved from the arena
    std::unique_ptr<vuChunk_S, vuChunkDelete_S> arena;  // 4096 zero-filled bytes
    std::unique_ptr<vuStrPool_C> pool;                  // every text of the database's records
    kwnChange_C* change = nullptr;  // the outermost change under way; not owned

    kwnDB_S() = default;
    ~kwnDB_S();
    kwnDB_S(const kwnDB_S&) = delete;
    kwnDB_S& operator=(const kwnDB_S&) = delete;
};

// True while the database is open (state 1): the one test of it.
inline bool kwnIsOpen(const kwnDB_S* db) { return db && db->state == 1; }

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
// Starts a public operation of the database: its lastError is cleared, except while a change
// that has failed is under way, whose failure's text stands until the change ends.
void kwnDBStartOp(kwnDB_S* db);

// A query of a table could not be compiled or run to its end, so its answer is no answer. Inside
// a change the change fails with a text that names the table, and is undone when it ends;
// outside one the text becomes the database's last error.
void kwnDBQueryFailed(kwnDB_S* db, uint8_t objType);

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

// Counters of one table (highest id with a row, freed count) into its summary row.
bool kwnDBWriteCounters(kwnSchema_S* schema, uint8_t objType);
// Counters of every catalog entry; entry 0 writes 0 and 0 into the version row.
bool kwnDBWriteAllCounters(kwnSchema_S* schema);
// Writes every counter with full synchronisation (at project save).
bool kwnDBFlushCounters(kwnDB_S* db);

// A change of many records that lands whole or not at all. While it is under way every write
// of the database joins one transaction (a savepoint inside a transaction opened before); the
// first failed write ends it: every later write of the change is refused at once, and when the
// change ends without a successful Commit the file is rolled back and every record it wrote
// is put back as the file holds it again (fields, deleted flag, free chain; new ids are taken
// back). A change begun while another is under way joins that one, and only the outermost
// one commits or rolls back. The failure's text goes to the database's lastError.
//
// Inside a change the summary counters of the tables it touched are written once, just before
// it commits, and the rows of deleted records are marked by runs of consecutive ids (one
// statement a run) at its next other write or its commit: a change of a hundred thousand
// records is then a few thousand statements, not a few hundred thousand.
class kwnChange_C {
public:
    explicit kwnChange_C(kwnDB_S* db) : db_(db) {}
    ~kwnChange_C();
    kwnChange_C(const kwnChange_C&) = delete;
    kwnChange_C& operator=(const kwnChange_C&) = delete;

    // False when the database is not open, the change it would join has already failed, or
    // the transaction cannot start.
    bool Begin();
    // True when every write of the change landed (a joined change: so far). False when one
    // failed; the outermost change has then rolled everything back.
    bool Commit();

    // Engine side: a record of the table is about to be written, deleted or handed out (rec
    // none: a new id is about to be issued). reload: its fields may already differ from its
    // row, so a rollback reads them back from the file. False when the change has failed and
    // the write must be refused.
    bool Touch(kwnTable_S* table, kwnRec_S* rec, bool reload);
    // Engine side: the write of a record (none: of the table's counters) failed.
    void Fail(const kwnTable_S* table, const kwnRec_S* rec);
    // Engine side: the change failed for the reason the text gives (the first failure's text
    // stands).
    void FailWith(std::u16string text);

    // Engine side: true while the change gathers the marks of deleted rows and the counters,
    // to write them by runs of ids and once per table before it commits.
    bool Gathers() const { return open_ && !failed_; }
    // Engine side: the record (a kind whose delete clears every field) was deleted in memory;
    // its row is marked at the next write of the change or at its commit.
    void GatherDelete(kwnTable_S* table, const kwnRec_S* rec);
    // Engine side: writes the gathered marks. False (the change failed) when one failed.
    bool WriteGathered();

private:
    static constexpr uint8_t kept = 1;      // the record's bytes are kept
    static constexpr uint8_t toReload = 2;  // its fields are read back from its row on rollback
    struct recBefore_S {
        kwnRec_S* rec;
        const unsigned char* bytes;  // its bytes before the change, inside blocks_
    };
    struct tableBefore_S {
        kwnTable_S* table;
        int32_t highestId;
        int32_t freedCount;
        int32_t firstFreed;
        int32_t fileRows;
        std::vector<uint8_t> marks;    // by id: kept, toReload
        std::vector<int32_t> deletes;  // ids deleted in memory whose rows wait to be marked
    };
    tableBefore_S* tableBefore(kwnTable_S* table);
    void rollBack();
    void reloadRows(const tableBefore_S& t, const std::vector<kwnRec_S*>& recs);

    kwnDB_S* db_;
    bool open_ = false;
    bool joined_ = false;
    bool nested_ = false;
    bool failed_ = false;
    std::vector<recBefore_S> recs_;
    // The kept records' bytes, one after another in blocks that never move.
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t blockUsed_ = 0;  // bytes used of the last block
    unsigned char* keepBytes(const kwnRec_S* rec, size_t size);
    std::vector<tableBefore_S> tables_;
};

// Catalog lookups by type id; an id not in the catalog gives entry 0 (kind 11, no table).
int kwnGetTypeIndex(const kwnSchema_S* schema, uint8_t objType);
uint8_t kwnGetTypeKind(const kwnSchema_S* schema, uint8_t objType);
const char16_t* kwnGetTypeTableName(const kwnSchema_S* schema, uint8_t objType);
kwnTable_S* kwnGetTable(const kwnSchema_S* schema, uint8_t objType);
// Bytes of a record of the kind; 0 for a kind without records.
size_t kwnRecSize(uint8_t kind);
