// The list into which the queries of the object interface put their records. The list owns
// its nodes, not the records (they belong to their tables); the caller that made the list
// empties it, and the destructor frees whatever nodes are left.
#pragma once

#include <cstddef>

struct kwnRec_S;

struct kwnObjNode_S {
    kwnRec_S* rec;
    kwnObjNode_S* prev;  // none at the head
    kwnObjNode_S* next;  // none at the tail
};

struct kwnObjList_S {
    kwnObjNode_S* head = nullptr;
    kwnObjNode_S* tail = nullptr;
    int count = 0;

    kwnObjList_S() = default;
    ~kwnObjList_S() { RemoveAll(); }
    kwnObjList_S(const kwnObjList_S&) = delete;
    kwnObjList_S& operator=(const kwnObjList_S&) = delete;

    void AddTail(kwnRec_S* rec);
    void AddHead(kwnRec_S* rec);
    kwnRec_S* GetHead() const { return head ? head->rec : nullptr; }
    // Removes the first node and returns its record; none when empty.
    kwnRec_S* RemoveHead();
    // Removes the first node that holds the record; false when there is none.
    bool Remove(kwnRec_S* rec);
    void RemoveAll();
};
