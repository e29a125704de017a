/*
 * Keeps a doubly linked list of record pointers. Each add or remove updates head, tail and count
 * together. Nodes are allocated with new and freed on removal, while the records themselves are
 * never freed here.
 */
#include "base/projectdb/kwnObjList.h"

void kwnObjList_S::AddTail(kwnRec_S* rec) {
    auto* node = new kwnObjNode_S{rec, tail, nullptr};
    // On an empty list the new node becomes both head and tail.
    if (tail) tail->next = node; else head = node;
    tail = node;
    ++count;
}

void kwnObjList_S::AddHead(kwnRec_S* rec) {
    auto* node = new kwnObjNode_S{rec, nullptr, head};
    if (head) head->prev = node; else tail = node;
    head = node;
    ++count;
}

kwnRec_S* kwnObjList_S::RemoveHead() {
    if (!head) return nullptr;
    kwnObjNode_S* node = head;
    kwnRec_S* rec = node->rec;
    head = node->next;
    // Removing the only node leaves head null, so tail is cleared as well.
    if (head) head->prev = nullptr; else tail = nullptr;
    delete node;
    --count;
    return rec;
}

// This is a linear search that unlinks only the first matching node, so any duplicates stay in the
// list.
bool kwnObjList_S::Remove(kwnRec_S* rec) {
    for (kwnObjNode_S* node = head; node; node = node->next) {
        if (node->rec != rec) continue;
        if (node->prev) node->prev->next = node->next; else head = node->next;
        if (node->next) node->next->prev = node->prev; else tail = node->prev;
        delete node;
        --count;
        return true;
    }
    return false;
}

void kwnObjList_S::RemoveAll() {
    while (head) {
        kwnObjNode_S* next = head->next;
        delete head;
        head = next;
    }
    tail = nullptr;
    count = 0;
}
