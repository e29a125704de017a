// String-interning pool: each distinct text is kept once, so within one pool two texts are
// equal exactly when their pointers are equal. Texts live until the pool is destroyed.
//
// Entry layout inside a chunk (native byte order, 8-byte aligned):
//   offset size  field   meaning
//   0      4     hash    vuStrPool_C::Hash of the text
//   4      4     length  UTF-16 units, without the terminator
//   8      8     next    next entry of the same hash bucket, null ends the chain
//   16     2n+2  text    the UTF-16 units and a terminating 0
// An entry takes 16 + 2 x (length + 1) bytes rounded up to a multiple of 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/vusys/vuHashTable.h"

struct vuChunk_S;

class vuStrPool_C {
public:
    // Size of the chunks added when no chunk has room: at least this, and an eighth of what the
    // pool holds up to maxChunkBytes, so a large pool is a few big chunks (larger when one entry
    // needs more).
    static constexpr size_t laterChunkBytes = 4096;
    static constexpr size_t maxChunkBytes = size_t(4) << 20;

    // The first chunk (zero-filled) and a hash table of 512 buckets.
    explicit vuStrPool_C(size_t firstChunkBytes);
    ~vuStrPool_C();
    vuStrPool_C(const vuStrPool_C&) = delete;
    vuStrPool_C& operator=(const vuStrPool_C&) = delete;

    // The pool's single copy of the text. Null or an empty text gives EmptyText(); a pointer
    // the pool owns is returned unchanged. Texts of any length are kept.
    const char16_t* Intern(const char16_t* text);
    // The same for a text given with its length. The text ends at its first 0 unit, as every
    // reader of a pooled (0-terminated) text would see it; a view is always looked up, so a
    // part of a pooled text gets a pooled copy of its own.
    const char16_t* Intern(std::u16string_view text);
    // The same for count UTF-16 units in this machine's byte order lying at any address, even
    // an odd one (a text inside a database page): always looked up, ends at its first 0 unit.
    const char16_t* InternUnits(const void* units, size_t count);
    // Prepares for about texts more distinct texts of about bytes in all (entries included):
    // the hash table gets a bucket for each, and one chunk takes what the open ones cannot.
    void Reserve(size_t texts, size_t bytes);
    // True for the shared empty text and for any pointer inside one of the pool's chunks.
    bool Owns(const void* p) const;

    // h = h x 9 + unit over the UTF-16 units, 32-bit unsigned.
    static uint32_t Hash(std::u16string_view text);
    // The one empty text shared by every pool.
    static const char16_t* EmptyText();

    size_t TotalBytes() const { return totalBytes_; }  // size of all chunks
    size_t UsedBytes() const { return usedBytes_; }    // bytes taken by entries
    size_t Count() const { return table_.Count(); }    // distinct texts (the empty one aside)

private:
    struct chunkRange_S {
        uintptr_t begin;  // address of the chunk's buffer
        size_t size;      // bytes of the buffer
    };

    const char16_t* lookupOrAdd(const void* units, size_t length, uint32_t hash);
    void* AllocEntry(size_t bytes);
    vuChunk_S* addChunk(size_t bytes);

    size_t totalBytes_ = 0;
    size_t usedBytes_ = 0;
    vuHashTable_C table_;
    vuChunk_S* chunks_ = nullptr;        // newest first, chained through nextChunk; owned
    std::vector<vuChunk_S*> open_;       // chunks that can still hold an entry, oldest first
    std::vector<chunkRange_S> ranges_;   // every chunk, sorted by address, for Owns
};
