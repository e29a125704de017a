// Intrusive hash table: the entries are the user's own objects, chained through a link the
// user keeps in each entry. The table stores no copies and never frees an entry; five
// callbacks tell it how to hash, compare and link the user's entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class vuHashTable_C {
public:
    using entryHash_F = uint32_t (*)(const void* entry);
    using keyHash_F = uint32_t (*)(const void* key);
    using matches_F = bool (*)(const void* entry, const void* key);
    using nextOf_F = void* (*)(const void* entry);
    using setNext_F = void (*)(void* entry, void* next);

    static constexpr size_t initialBuckets = 512;
    static constexpr size_t loadLimit = 4;  // entries per bucket before the table doubles

    vuHashTable_C(entryHash_F entryHash, keyHash_F keyHash, matches_F matches, nextOf_F nextOf,
                  setNext_F setNext);
    ~vuHashTable_C();
    vuHashTable_C(const vuHashTable_C&) = delete;
    vuHashTable_C& operator=(const vuHashTable_C&) = delete;

    // First entry of the key's bucket that matches the key, or null.
    void* Find(const void* key) const;
    // Puts the entry at the head of its bucket; grows first when the load limit is reached.
    // The entry must not be in the table already.
    void Insert(void* entry);
    // Doubles the bucket count and rehashes; when the new array cannot be had nothing changes.
    void Grow();
    // Grows (never shrinks) until there is a bucket for each of entries, so that a table about
    // to take that many entries neither rehashes nor walks long chains.
    void Reserve(size_t entries);

    size_t BucketCount() const { return bucketCount_; }
    size_t Count() const { return count_; }

private:
    entryHash_F entryHash_;
    keyHash_F keyHash_;
    matches_F matches_;
    nextOf_F nextOf_;
    setNext_F setNext_;
    // Moves every entry into a new array of count buckets; nothing changes when it cannot be had.
    void rehash(size_t count);

    struct freeBuckets_S {
        void operator()(void** p) const;
    };

    size_t bucketCount_;  // a power of two: 512, 1024, ...; see bucketOf
    size_t growAt_;       // loadLimit x bucketCount_
    size_t count_ = 0;    // entries inserted
    // bucketCount_ heads, null for an empty bucket; from calloc, so that a large array comes as
    // fresh zero pages instead of being written twice.
    std::unique_ptr<void*[], freeBuckets_S> buckets_;
};
