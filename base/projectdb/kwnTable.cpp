/*
 * Holds the records of one object type and the id index that finds them. A record comes from the
 * spare list of blocks taken back, or else from the block pool. It is zeroed, stamped with slot
 * and type, and entered in the index, where bucket id - 1 heads the chain for that id. Deleted
 * records stay in the index and are chained by id through nextFreed from firstFreed, so NewRec
 * reuses them before issuing a new id. TakeBackUnwritten returns ids above fileRows. Init must
 * come first: without a pool the adding methods return none.
 */
#include "base/projectdb/kwnTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/vusys/vuBlockPool.h"
#include "base/vusys/vuChunk.h"
#include "base/vusys/vuFatal.h"

namespace {

// Buckets for ids up to id: the next multiple of 64 above it.
uint32_t bucketsFor(int64_t id) {
    // Id 100 gives 100 / 64 + 1 = 2 steps, so 128 buckets; id 64 also gives 128, so bucket id - 1
    // always fits. The cap keeps the product within uint32_t.
    const int64_t steps = id / kwnIdIndex_S::step + 1;
    return static_cast<uint32_t>(std::min<int64_t>(steps * kwnIdIndex_S::step, UINT32_MAX - kwnIdIndex_S::step));
}

// Buckets when id arrives above the covered range: steps of 64 up to smallSteps buckets, so a
// small table stays small; beyond that the array doubles, so a table growing one id at a time
// copies each pointer only a few times.
uint32_t grownBuckets(uint32_t current, int64_t id) {
    const uint32_t wanted = bucketsFor(id);
    // Past smallSteps the array doubles. With 5120 buckets and id 5120, the wanted 5184 exceeds
    // smallSteps, so the result is bucketsFor(10239) = 10240.
    if (wanted <= kwnIdIndex_S::smallSteps) return wanted;
    return std::max(wanted, bucketsFor(std::min<int64_t>(int64_t(current) * 2, UINT32_MAX / 2) - 1));
}

}  // namespace

void kwnIdIndex_S::Resize(uint32_t count) {
    if (count <= bucketCount) return;
    // calloc zeroes the buckets, so every bucket past the old count starts as an empty chain.
    auto* grown = static_cast<kwnRec_S**>(std::calloc(count, sizeof(kwnRec_S*)));
    if (!grown) vuFatalError("Out of memory for an id index of %u buckets.", count);
    vuAdviseLargePages(grown, count * sizeof(kwnRec_S*));
    // Old heads are copied to the same positions, so no record needs entering again.
    if (buckets) std::memcpy(grown, buckets, bucketCount * sizeof(kwnRec_S*));
    std::free(buckets);
    buckets = grown;
    bucketCount = count;
}

void kwnIdIndex_S::Insert(kwnRec_S* rec) {
    // Only an id above every id entered so far can need growth. id == bucketCount also grows,
    // keeping bucketCount above the highest id.
    if (rec->id > highestEntered) {
        if (static_cast<uint32_t>(rec->id) >= bucketCount) Resize(grownBuckets(bucketCount, rec->id));
        highestEntered = rec->id;
    }
    // The record becomes the head of its bucket's chain.
    kwnRec_S*& head = buckets[rec->id - 1];
    rec->next = head;
    head = rec;
}

kwnRec_S* kwnIdIndex_S::Find(int32_t id) const {
    // An id above highestEntered has no bucket entry and is refused before any array access.
    if (!buckets || id < 1 || id > highestEntered) return nullptr;
    for (kwnRec_S* r = buckets[id - 1]; r; r = r->next) {
        if (r->id == id) return r;
    }
    return nullptr;
}

bool kwnIdIndex_S::Unlink(kwnRec_S* rec) {
    if (!buckets || rec->id < 1) return false;
    if (rec->id > highestEntered) return false;
    kwnRec_S** link = &buckets[rec->id - 1];
    // The walk goes by pointer to link, so unlinking the head and unlinking an inner record are
    // the same step.
    for (; *link; link = &(*link)->next) {
        if (*link == rec) {
            *link = rec->next;
            rec->next = nullptr;
            return true;
        }
    }
    return false;
}

void kwnIdIndex_S::Destroy() {
    std::free(buckets);
    buckets = nullptr;
    bucketCount = 0;
    highestEntered = 0;
}

void kwnTable_S::Init(uint8_t dbSlot, uint8_t type, uint32_t size, int32_t expectedHighest) {
    Destroy();
    slot = dbSlot;
    objType = type;
    recSize = size;
    pool = std::make_unique<vuBlockPool_C>(size);
    // A negative expectedHighest counts as 0, which still gives 64 buckets.
    index.Resize(bucketsFor(std::max<int32_t>(expectedHighest, 0)));
    // Records for the rows about to be loaded in one piece: a hint, the pool grows as usual
    // when the memory cannot be had.
    if (expectedHighest > 0) pool->Reserve(size_t(expectedHighest));
}

kwnRec_S* kwnTable_S::freshRec() {
    void* block = nullptr;
    // Blocks returned by TakeBackUnwritten are reused first; they are linked through next.
    if (spare) {
        block = spare;
        spare = spare->next;
    } else {
        block = pool->Take();
    }
    // Zeroing clears next, nextFreed and deleted left by an earlier use before slot and type are
    // stamped.
    std::memset(block, 0, recSize);
    auto* rec = static_cast<kwnRec_S*>(block);
    rec->slot = slot;
    rec->objType = objType;
    return rec;
}

kwnRec_S* kwnTable_S::AddLoadedRec(int32_t id, bool deleted) {
    if (!pool) return nullptr;
    // highestId counts loaded rows, which matches the last id only while ids arrive as 1, 2, 3.
    ++highestId;
    kwnRec_S* rec = freshRec();
    rec->id = id;
    index.Insert(rec);
    // Each deleted row is pushed at the head, so the last one loaded is reused first.
    if (deleted) PushFreed(rec);
    return rec;
}

kwnRec_S* kwnTable_S::NewRec(bool* reused) {
    if (reused) *reused = false;
    if (!pool) return nullptr;
    if (freedCount > 0) {
        // With the chain 7 -> 3, record 7 is returned and firstFreed becomes 3.
        kwnRec_S* rec = index.Find(firstFreed);
        if (rec && rec->deleted) {
            firstFreed = rec->nextFreed;
            rec->nextFreed = 0;
            rec->deleted = 0;
            --freedCount;
            if (reused) *reused = true;
            return rec;
        }
        // A chain that does not lead to a freed record cannot be trusted; new ids are safe.
        firstFreed = 0;
        freedCount = 0;
    }
    // Once highestId reaches INT32_MAX no further id exists, and the call returns none.
    if (highestId == INT32_MAX) return nullptr;
    kwnRec_S* rec = freshRec();
    rec->id = ++highestId;
    index.Insert(rec);
    return rec;
}

kwnRec_S* kwnTable_S::FindRec(int32_t id) const {
    // The bound is highestId, not the index's highestEntered, which TakeBackUnwritten never
    // lowers.
    if (!index.buckets || id < 1 || id > highestId) return nullptr;
    return index.Find(id);
}

void kwnTable_S::PushFreed(kwnRec_S* rec) {
    // Ignoring null or already deleted records keeps freedCount equal to the chain's length.
    if (!rec || rec->deleted) return;
    rec->deleted = 1;
    rec->nextFreed = firstFreed;
    firstFreed = rec->id;
    ++freedCount;
}

bool kwnTable_S::unchainFreed(kwnRec_S* rec) {
    int32_t* link = &firstFreed;
    // The bound of freedCount + 1 steps ends the walk even on a looping chain; a missing record
    // ends it with false.
    for (int32_t steps = 0; *link != 0 && steps <= freedCount; ++steps) {
        if (*link == rec->id) {
            *link = rec->nextFreed;
            rec->nextFreed = 0;
            rec->deleted = 0;
            --freedCount;
            return true;
        }
        kwnRec_S* r = index.Find(*link);
        if (!r) return false;
        link = &r->nextFreed;
    }
    return false;
}

bool kwnTable_S::TakeBackUnwritten(kwnRec_S* rec) {
    // Only the live record with the highest id, and that id above fileRows, can be taken back.
    if (!rec || rec->deleted || rec->id != highestId || rec->id <= fileRows) return false;
    for (;;) {
        index.Unlink(rec);
        --highestId;
        rec->next = spare;
        spare = rec;
        // Ids in the file keep their records. With fileRows 5, ids 8 and 7 (deleted) are taken
        // back and the loop stops at live 6, leaving highestId 6.
        if (highestId <= fileRows) break;
        rec = index.Find(highestId);
        if (!rec || !rec->deleted || !unchainFreed(rec)) break;
    }
    return true;
}

void kwnTable_S::Destroy() {
    index.Destroy();
    // Resetting the pool frees every block, including those spare points into, so spare is cleared
    // too.
    pool.reset();
    spare = nullptr;
    highestId = 0;
    freedCount = 0;
    firstFreed = 0;
    fileRows = 0;
}
