// The in-memory table of one object type: its records in a block pool, an id index that finds
// a record by id, and the chain of freed ids from which new objects take their ids.
//
// Invariants (tests name them):
//   1. Every id from 1 to highestId has exactly one record, live or deleted; ids have no gaps.
//   2. freedCount equals the number of records on the free chain; a record is on the chain
//      exactly while its deleted flag is set.
//   3. A record keeps its own id while deleted; the chain runs through nextFreed, so finding or
//      reusing a freed id always gives that id's own record.
//   4. Records keep their address until the table is destroyed; blocks are never freed singly.
//
// Id index: one bucket per id, so a lookup is one array access at any size; bucket id - 1
// holds exactly the record of that id. The array grows in steps of 64 buckets up to 5120, then
// doubles; at open it is sized for the table's rows. Records keep their place when it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuBlockPool.h"

struct kwnIdIndex_S {
    static constexpr uint32_t smallSteps = 5120;  // grows by step up to here, then doubles
    static constexpr uint32_t step = 64;

    uint32_t bucketCount = 0;       // 0 before Init; always above the highest id entered
    int32_t highestEntered = 0;     // highest id entered so far
    kwnRec_S** buckets = nullptr;   // bucketCount heads; owned (calloc)

    // Enters the record under its id as the head of its bucket's chain.
    void Insert(kwnRec_S* rec);
    // Grows the bucket array to count (never shrinks); the buckets keep their positions.
    void Resize(uint32_t count);
    // The record of the id, live or deleted; none when the id was never entered.
    kwnRec_S* Find(int32_t id) const;
    // Takes the record out of its bucket's chain; false when it is not there.
    bool Unlink(kwnRec_S* rec);
    void Destroy();
};

struct kwnTable_S {
    uint8_t slot = 0;           // registry slot of the database, copied into every record
    uint8_t objType = 0;        // kwnObjType, copied into every record
    uint32_t recSize = 0;       // bytes of one record of the table's kind
    int32_t highestId = 0;      // highest id issued (the summary's fObjNo once written)
    int32_t freedCount = 0;     // ids marked deleted and free for reuse (fObjFreeNo)
    int32_t firstFreed = 0;     // head of the free chain; 0 when empty
    int32_t fileRows = 0;       // the file holds the rows 1..fileRows; set by the engine
    std::unique_ptr<vuBlockPool_C> pool;  // blocks of recSize, 128 per chunk
    kwnRec_S* spare = nullptr;  // blocks of records taken back before any row was written
    kwnIdIndex_S index;

    // Empties the table and sizes the index and its record blocks for an expected highest id.
    void Init(uint8_t dbSlot, uint8_t type, uint32_t size, int32_t expectedHighest);
    // Enters the next row read from the file: the caller gives ids 1, 2, 3, ... in order.
    // Deleted rows are chained as freed ids, the highest one first.
    kwnRec_S* AddLoadedRec(int32_t id, bool deleted);
    // The record for a new object: a freed id first (reused set; the fields still hold what
    // the delete left), else a zero-filled record with highest id + 1.
    kwnRec_S* NewRec(bool* reused);
    // The record of an id from 1 to highestId, live or deleted; none otherwise.
    kwnRec_S* FindRec(int32_t id) const;
    // Marks the record deleted and puts its id at the head of the free chain. Does nothing for
    // a record already deleted, so a chain can never loop.
    void PushFreed(kwnRec_S* rec);
    // Takes back the highest id when it was issued but never written to the file, together
    // with freed ids below it that have no row either; their blocks wait for the next new
    // record. True when the record was taken back.
    bool TakeBackUnwritten(kwnRec_S* rec);
    // Frees the index and every record.
    void Destroy();

private:
    kwnRec_S* freshRec();
    bool unchainFreed(kwnRec_S* rec);
};
