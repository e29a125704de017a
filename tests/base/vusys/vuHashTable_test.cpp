/*
 * Tests vuHashTable_C as an intrusive table. The caller's items carry their own hash and next
 * pointer, and the table reaches them only through the five callbacks built in makeTable. The
 * tests check when the table grows, lookup among colliding hashes, and that inserting the same
 * entry twice ends the program.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/vusys/vuHashTable.h"

namespace {

struct item {
    uint32_t key;
    uint32_t hash;
    item* next;
};

// The same item type serves as both entry and search key. Hashes come from the hash field,
// matching compares only key, and chaining reuses each item's next field.
vuHashTable_C makeTable() {
    return vuHashTable_C(
        [](const void* e) { return static_cast<const item*>(e)->hash; },
        [](const void* k) { return static_cast<const item*>(k)->hash; },
        [](const void* e, const void* k) {
            return static_cast<const item*>(e)->key == static_cast<const item*>(k)->key;
        },
        [](const void* e) -> void* { return static_cast<const item*>(e)->next; },
        [](void* e, void* n) { static_cast<item*>(e)->next = static_cast<item*>(n); });
}

}  // namespace

TEST(vuHashTable, GrowsAtTheFourfoldLoadAndFindsEveryEntry) {
    vuHashTable_C table = makeTable();
    std::vector<item> items(5000);
    for (uint32_t i = 0; i < items.size(); ++i) items[i] = {i, i * 2654435761u, nullptr};

    for (size_t i = 0; i < 2048; ++i) table.Insert(&items[i]);
    // 2048 entries in 512 buckets is exactly four per bucket, and that load does not yet make the
    // table grow.
    EXPECT_EQ(512u, table.BucketCount()) << "2048 entries fit 512 buckets";
    table.Insert(&items[2048]);
    EXPECT_EQ(1024u, table.BucketCount()) << "the 2049th entry doubles the table";
    for (size_t i = 2049; i < items.size(); ++i) table.Insert(&items[i]);
    // 5000 entries exceed 4 × 1024 = 4096 but not 4 × 2048 = 8192, so the table stops at 2048
    // buckets.
    EXPECT_EQ(2048u, table.BucketCount());
    EXPECT_EQ(items.size(), table.Count());
    for (const item& it : items) {
        item key{it.key, it.hash, nullptr};
        ASSERT_EQ(&it, table.Find(&key)) << it.key;
    }
    item missing{99999, 7, nullptr};
    EXPECT_EQ(nullptr, table.Find(&missing));
}

TEST(vuHashTable, EqualHashesAreToldApartByTheMatchCallback) {
    vuHashTable_C table = makeTable();
    std::vector<item> items(3000);
    // All 3000 items share hash 42, so each lookup must walk one chain and rely on the key match
    // alone.
    for (uint32_t i = 0; i < items.size(); ++i) items[i] = {i, 42u, nullptr};
    for (item& it : items) table.Insert(&it);
    for (const item& it : items) {
        item key{it.key, 42u, nullptr};
        ASSERT_EQ(&it, table.Find(&key));
    }
}

TEST(vuHashTable, InsertingAnEntryTwiceEndsTheProgramInsteadOfLinkingItToItself) {
    vuHashTable_C table = makeTable();
    item a{1, 5, nullptr};
    item b{2, 5, nullptr};
    table.Insert(&a);
    table.Insert(&b);
    // Again, a would go ahead of b, which already leads back to a: a chain without an end.
    EXPECT_EXIT(table.Insert(&a), ::testing::ExitedWithCode(1), "");  // the message goes to stdout
}
