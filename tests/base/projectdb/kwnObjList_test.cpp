/*
 * Tests kwnObjList_S, a doubly linked list of nodes that point at records. The test checks that
 * head, tail, prev links and count stay in agreement after each add and remove. idsOf walks the
 * list from the head, checking every link on the way, and returns the record ids in order.
 */
#include "base/projectdb/kwnObjList.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/projectdb/kwnRecords.h"

namespace {

std::vector<int32_t> idsOf(const kwnObjList_S& list) {
    std::vector<int32_t> ids;
    const kwnObjNode_S* last = nullptr;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        // Each node's prev must be the node visited just before it, which is null for the head.
        EXPECT_EQ(last, n->prev);
        last = n;
        ids.push_back(n->rec->id);
    }
    // The last node reached must be the tail, and the node count must equal the list's count.
    EXPECT_EQ(last, list.tail);
    EXPECT_EQ(static_cast<int>(ids.size()), list.count);
    return ids;
}

}  // namespace

TEST(kwnObjList, HeadTailAndCountStayConsistent) {
    kwnRec_S r[4] = {};
    for (int i = 0; i < 4; ++i) r[i].id = i + 1;
    kwnObjList_S list;
    EXPECT_EQ(nullptr, list.GetHead());
    // An empty list yields null from both GetHead and RemoveHead.
    EXPECT_EQ(nullptr, list.RemoveHead());
    list.AddTail(&r[1]);
    list.AddTail(&r[2]);
    list.AddHead(&r[0]);
    // Adding the same record twice makes two nodes.
    list.AddTail(&r[1]);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 2}), idsOf(list));
    EXPECT_TRUE(list.Remove(&r[1])) << "the first node holding it";
    EXPECT_EQ((std::vector<int32_t>{1, 3, 2}), idsOf(list));
    EXPECT_TRUE(list.Remove(&r[1])) << "the last node";
    EXPECT_EQ((std::vector<int32_t>{1, 3}), idsOf(list));
    // A record that was never added is not found.
    EXPECT_FALSE(list.Remove(&r[3]));
    EXPECT_EQ(&r[0], list.RemoveHead());
    EXPECT_EQ(&r[2], list.GetHead());
    EXPECT_EQ(&r[2], list.RemoveHead());
    EXPECT_EQ((std::vector<int32_t>{}), idsOf(list));
    list.AddTail(&r[3]);
    list.RemoveAll();
    EXPECT_EQ((std::vector<int32_t>{}), idsOf(list));
    // This node is still in the list at scope end, so the list's destructor must release it.
    list.AddHead(&r[3]);  // freed by the destructor
}
