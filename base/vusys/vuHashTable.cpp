#include "base/vusys/vuHashTable.h"

#include <bit>
#include <cstdlib>

#include "base/vusys/vuChunk.h"
#include "base/vusys/vuFatal.h"

namespace {

// The bucket of a hash among count (a power of two): the top bits of the hash times 2^64 / phi,
// so that hashes differing only in a few low bits, as simple text hashes do, still spread.
size_t bucketOf(uint32_t hash, size_t count) {
    const int bits = std::countr_zero(count);
    return bits == 0 ? 0 : size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void** newBuckets(size_t count) {
    auto** buckets = static_cast<void**>(std::calloc(count, sizeof(void*)));
    if (buckets) vuAdviseLargePages(buckets, count * sizeof(void*));
    return buckets;
}

}  // namespace

void vuHashTable_C::freeBuckets_S::operator()(void** p) const { std::free(p); }

vuHashTable_C::vuHashTable_C(entryHash_F entryHash, keyHash_F keyHash, matches_F matches,
                             nextOf_F nextOf, setNext_F setNext)
    : entryHash_(entryHash),
      keyHash_(keyHash),
      matches_(matches),
      nextOf_(nextOf),
      setNext_(setNext),
      bucketCount_(initialBuckets),
      growAt_(loadLimit * initialBuckets),
      buckets_(newBuckets(initialBuckets)) {
    if (!buckets_) vuFatalError("Out of memory: hash table of %zu buckets.", bucketCount_);
}

vuHashTable_C::~vuHashTable_C() = default;

void* vuHashTable_C::Find(const void* key) const {
    for (void* e = buckets_[bucketOf(keyHash_(key), bucketCount_)]; e; e = nextOf_(e))
        if (matches_(e, key)) return e;
    return nullptr;
}

void vuHashTable_C::Insert(void* entry) {
    if (count_ >= growAt_) Grow();
    void*& head = buckets_[bucketOf(entryHash_(entry), bucketCount_)];
    // Inserted twice, the entry's next link would point at itself and the chain never ends.
    for (void* e = head; e; e = nextOf_(e)) VU_ASSERT(e != entry);
    setNext_(entry, head);
    head = entry;
    ++count_;
}

void vuHashTable_C::Grow() {
    if (bucketCount_ * 2 > bucketCount_) rehash(bucketCount_ * 2);
}

void vuHashTable_C::Reserve(size_t entries) {
    size_t count = bucketCount_;
    while (count < entries && count * 2 > count) count *= 2;
    // One new array of the final size, the entries rehashed into it once.
    if (count != bucketCount_) rehash(count);
}

void vuHashTable_C::rehash(size_t count) {
    void** fresh = newBuckets(count);
    if (!fresh) return;
    for (size_t b = 0; b < bucketCount_; ++b) {
        void* e = buckets_[b];
        while (e) {
            void* next = nextOf_(e);
            void*& head = fresh[bucketOf(entryHash_(e), count)];
            setNext_(e, head);
            head = e;
            e = next;
        }
    }
    buckets_.reset(fresh);
    bucketCount_ = count;
    growAt_ = loadLimit * count;
}
