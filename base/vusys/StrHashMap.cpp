/*
 * A chained hash map in which each bucket is a singly linked list of nodes holding a key copy, its
 * hash and the caller's value. Find walks bucket hash % bucketCount_ and compares the stored hash
 * before the text. Set updates through Find, or else prepends a new node and counts it.
 */
#include "base/vusys/StrHashMap.h"

StrHashMap_C::StrHashMap_C(size_t bucketCount)
    : bucketCount_(bucketCount ? bucketCount : 1), buckets_(new StrHashNode_S*[bucketCount_]()) {}

StrHashMap_C::~StrHashMap_C() {
    for (size_t b = 0; b < bucketCount_; ++b) {
        StrHashNode_S* node = buckets_[b];
        while (node) {
            StrHashNode_S* next = node->next;
            delete node;
            node = next;
        }
    }
}

uint32_t StrHashMap_C::Hash(std::u16string_view key) {
    uint32_t h = 0;
    // The hash is unsigned, so it wraps modulo 2^32; "ab" gives 97 x 32 + 98 = 3202.
    for (char16_t c : key) h = h * 32u + c;
    return h;
}

StrHashNode_S* StrHashMap_C::Find(std::u16string_view key) const {
    const uint32_t h = Hash(key);
    for (StrHashNode_S* node = buckets_[h % bucketCount_]; node; node = node->next)
        if (node->hash == h && node->key == key) return node;
    return nullptr;
}

void* StrHashMap_C::Lookup(std::u16string_view key) const {
    const StrHashNode_S* node = Find(key);
    return node ? node->value : nullptr;
}

void* StrHashMap_C::Set(std::u16string_view key, void* value) {
    if (StrHashNode_S* node = Find(key)) {
        void* old = node->value;
        node->value = value;
        return old;
    }
    const uint32_t h = Hash(key);
    StrHashNode_S*& head = buckets_[h % bucketCount_];
    // The old head becomes the new node's next, which is why ForEach sees the newest node first
    // within a bucket.
    head = new StrHashNode_S{std::u16string(key), h, value, head};
    ++count_;
    return nullptr;
}

void StrHashMap_C::ForEach(
    const std::function<void(const std::u16string& key, void* value)>& visit) const {
    for (size_t b = 0; b < bucketCount_; ++b)
        for (const StrHashNode_S* node = buckets_[b]; node; node = node->next)
            visit(node->key, node->value);
}
