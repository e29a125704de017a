#include "base/vusys/vuHashTable.h"

#include <new>

#include "base/vusys/vuFatal.h"

vuHashTable_C::vuHashTable_C(entryHash_F entryHash, keyHash_F keyHash, matches_F matches,
                             nextOf_F nextOf, setNext_F setNext)
    : entryHash_(entryHash),
      keyHash_(keyHash),
      matches_(matches),
      nextOf_(nextOf),
      setNext_(setNext),
      bucketCount_(initialBuckets),
      growAt_(loadLimit * initialBuckets),
      buckets_(new (std::nothrow) void*[initialBuckets]()) {
    if (!buckets_) vuFatalError("Out of memory: hash table of %zu buckets.", bucketCount_);
}

vuHashTable_C::~vuHashTable_C() = default;

void* vuHashTable_C::Find(const void* key) const {
    for (void* e = buckets_[keyHash_(key) % bucketCount_]; e; e = nextOf_(e))
        if (matches_(e, key)) return e;
    return nullptr;
}

void vuHashTable_C::Insert(void* entry) {
    if (count_ >= growAt_) Grow();
    void*& head = buckets_[entryHash_(entry) % bucketCount_];
    // Inserted twice, the entry's next link would point at itself and the chain never ends.
    for (void* e = head; e; e = nextOf_(e)) VU_ASSERT(e != entry);
    setNext_(entry, head);
    head = entry;
    ++count_;
}

void vuHashTable_C::Grow() {
    const size_t newCount = bucketCount_ * 2;
    if (newCount < bucketCount_) return;
    void** fresh = new (std::nothrow) void*[newCount]();
    if (!fresh) return;
    for (size_t b = 0; b < bucketCount_; ++b) {
        void* e = buckets_[b];
        while (e) {
            void* next = nextOf_(e);
            void*& head = fresh[entryHash_(e) % newCount];
            setNext_(e, head);
            head = e;
            e = next;
        }
    }
    buckets_.reset(fresh);
    bucketCount_ = newCount;
    growAt_ = loadLimit * newCount;
}

void vuHashTable_C::Reserve(size_t entries) {
    size_t count = bucketCount_;
    while (count < entries && count * 2 > count) count *= 2;
    if (count == bucketCount_) return;
    // One new array of the final size, the entries rehashed into it once.
    void** fresh = new (std::nothrow) void*[count]();
    if (!fresh) return;
    for (size_t b = 0; b < bucketCount_; ++b) {
        void* e = buckets_[b];
        while (e) {
            void* next = nextOf_(e);
            void*& head = fresh[entryHash_(e) % count];
            setNext_(e, head);
            head = e;
            e = next;
        }
    }
    buckets_.reset(fresh);
    bucketCount_ = count;
    growAt_ = loadLimit * count;
}
