/*
 * Tests kwnTable_S, which hands out records by id, grows a bucket index as ids rise, and keeps a
 * chain of freed records for reuse. Tables are set up with Init and filled either by AddLoadedRec,
 * as from a file, or by NewRec; FindRec looks records up. PushFreed, freedCount and
 * TakeBackUnwritten cover how deleted and never-written ids come back into use.
 */
#include "base/projectdb/kwnTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A table loaded as from a file with rows 1..count, the listed ids marked deleted.
struct loadedTable_S {
    kwnTable_S table;
    loadedTable_S(int32_t count, std::set<int32_t> deleted) {
        // Slot 1, object type 9, and records of a kwnRec_S header plus 16 bytes of fields, sized
        // for count rows at open.
        table.Init(1, 9, sizeof(kwnRec_S) + 16, count);
        for (int32_t id = 1; id <= count; ++id) table.AddLoadedRec(id, deleted.count(id) != 0);
    }
    ~loadedTable_S() { table.Destroy(); }
};

}  // namespace

// Up to 5120, buckets are the smallest multiple of 64 above the rows. So 0 gives 64, 64 ids give
// 128, 100 gives 128, 5119 gives 5120 and 1000000 gives 1000064. Past that, id 5121 doubles 5120
// to 10240.
TEST(kwnTable, BucketsGrowInStepsOf64ThenDouble) {
    kwnTable_S t;
    t.Init(1, 1, sizeof(kwnRec_S), 0);
    EXPECT_EQ(64u, t.index.bucketCount);
    for (int i = 1; i <= 63; ++i) t.NewRec(nullptr);
    EXPECT_EQ(64u, t.index.bucketCount);
    t.NewRec(nullptr);
    EXPECT_EQ(128u, t.index.bucketCount) << "id 64 no longer fits 64 buckets with its neighbours";
    t.Init(1, 1, sizeof(kwnRec_S), 100);
    EXPECT_EQ(128u, t.index.bucketCount);
    t.Init(1, 1, sizeof(kwnRec_S), 1000000);
    EXPECT_EQ(1000064u, t.index.bucketCount) << "sized for the rows at open";
    t.Init(1, 1, sizeof(kwnRec_S), 5119);
    EXPECT_EQ(5120u, t.index.bucketCount);
    for (int32_t id = 1; id <= 5121; ++id) t.NewRec(nullptr);
    EXPECT_EQ(10240u, t.index.bucketCount) << "beyond 5120 buckets the index doubles";
    for (int32_t id = 1; id <= 5121; ++id) EXPECT_EQ(id, t.FindRec(id)->id);
    t.Destroy();
}

TEST(kwnTable, NewRecordsAreZeroFilledWithSlotTypeAndNextId) {
    loadedTable_S l(3, {});
    bool reused = true;
    kwnRec_S* r = l.table.NewRec(&reused);
    ASSERT_NE(nullptr, r);
    EXPECT_FALSE(reused);
    EXPECT_EQ(4, r->id);
    EXPECT_EQ(1, r->slot);
    EXPECT_EQ(9, r->objType);
    EXPECT_EQ(0, r->deleted);
    // The 16 bytes past the header are the record's fields and must all start at zero.
    const unsigned char* fields = reinterpret_cast<const unsigned char*>(r + 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(0, fields[i]);
    EXPECT_EQ(r, l.table.FindRec(4));
    EXPECT_EQ(nullptr, l.table.FindRec(5)) << "above the highest id";
    EXPECT_EQ(nullptr, l.table.FindRec(0));
    EXPECT_EQ(nullptr, l.table.FindRec(-3));
}

TEST(kwnTable, FreedIdsFromTheFileAreReusedHighestFirst) {
    // Ids 4 and 7 load as deleted, so both sit on the freed chain; NewRec hands out 7, then 4,
    // then a new id 9.
    loadedTable_S l(8, {4, 7});
    EXPECT_EQ(2, l.table.freedCount);
    kwnRec_S* four = l.table.FindRec(4);
    ASSERT_NE(nullptr, four);
    EXPECT_EQ(1, four->deleted) << "finding a deleted id gives its deleted record";
    EXPECT_EQ(4, four->id) << "a freed record keeps its own id";

    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        bool reused = false;
        kwnRec_S* r = l.table.NewRec(&reused);
        ids.push_back(r->id);
        EXPECT_EQ(i < 2, reused) << "id " << r->id;
        EXPECT_EQ(0, r->deleted);
    }
    EXPECT_EQ((std::vector<int32_t>{7, 4, 9}), ids);
    EXPECT_EQ(0, l.table.freedCount);
    EXPECT_EQ(9, l.table.highestId);
}

TEST(kwnTable, DeletedAndTakenAgainGetsItsOwnId) {
    loadedTable_S l(5, {});
    kwnRec_S* three = l.table.FindRec(3);
    l.table.PushFreed(three);
    l.table.PushFreed(three);  // a second push must not loop the chain
    EXPECT_EQ(1, l.table.freedCount);
    bool reused = false;
    // The chain returns the very record pushed, still id 3.
    EXPECT_EQ(three, l.table.NewRec(&reused));
    EXPECT_TRUE(reused);
    EXPECT_EQ(3, three->id);
    EXPECT_EQ(6, l.table.NewRec(&reused)->id) << "an empty chain gives a new id";
}

TEST(kwnTable, IdsBeyond5120AreFoundAndFreedRecordsComeBackExactly) {
    // 5200 rows pass the 5120-bucket size, so ids 1 and 5121 must still map to distinct records.
    loadedTable_S l(5200, {1, 5121, 10});
    kwnRec_S* one = l.table.FindRec(1);
    kwnRec_S* far = l.table.FindRec(5121);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, far);
    EXPECT_NE(one, far);
    EXPECT_EQ(1, one->id);
    EXPECT_EQ(5121, far->id);
    EXPECT_EQ(5200, l.table.FindRec(5200)->id);

    // The chain is 5121, 10, 1 (highest first): each reuse must hand out the record of that very id.
    for (int32_t expected : {5121, 10, 1}) {
        bool reused = false;
        kwnRec_S* r = l.table.NewRec(&reused);
        EXPECT_TRUE(reused);
        EXPECT_EQ(expected, r->id);
        EXPECT_EQ(r, l.table.FindRec(expected));
    }
    // New ids beyond the loaded ones grow the index and are found.
    kwnRec_S* n = l.table.NewRec(nullptr);
    EXPECT_EQ(5201, n->id);
    EXPECT_EQ(n, l.table.FindRec(5201));
    EXPECT_EQ(81, l.table.FindRec(81)->id);
}

TEST(kwnTable, UnwrittenIdsAreTakenBack) {
    loadedTable_S l(3, {});
    // Rows 1 to 3 count as written to the file; ids 4 and 5 exist only in memory.
    l.table.fileRows = 3;
    kwnRec_S* four = l.table.NewRec(nullptr);
    kwnRec_S* five = l.table.NewRec(nullptr);
    EXPECT_FALSE(l.table.TakeBackUnwritten(four)) << "not the highest id";
    l.table.PushFreed(four);  // its insert failed while five was out
    // Taking back five also takes back four, freed just below it. So highestId falls to 3, the
    // chain empties, and the next NewRec makes a fresh id 4.
    EXPECT_TRUE(l.table.TakeBackUnwritten(five));
    EXPECT_EQ(3, l.table.highestId) << "four goes back with five";
    EXPECT_EQ(0, l.table.freedCount);
    EXPECT_EQ(nullptr, l.table.FindRec(4));
    bool reused = true;
    kwnRec_S* again = l.table.NewRec(&reused);
    EXPECT_FALSE(reused);
    EXPECT_EQ(4, again->id);
    EXPECT_EQ(0, again->deleted);
    EXPECT_EQ(again, l.table.FindRec(4));
    EXPECT_FALSE(l.table.TakeBackUnwritten(l.table.FindRec(3))) << "a row in the file is never taken back";
}
