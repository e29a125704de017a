// Fixed-size block allocator. Blocks come from chunks of 128 blocks each (or one chunk sized by
// Reserve) and are never given back one by one; the pool frees all of them at once when it is
// destroyed.
#pragma once

#include <cstddef>

struct vuChunk_S;

class vuBlockPool_C {
public:
    static constexpr size_t blocksPerChunk = 128;

    // The block size is rounded up to a multiple of 8 (at least 8) so that every block can hold
    // the free-list link and any field of a record; the first chunk is added at once.
    explicit vuBlockPool_C(size_t blockSize);
    ~vuBlockPool_C();
    vuBlockPool_C(const vuBlockPool_C&) = delete;
    vuBlockPool_C& operator=(const vuBlockPool_C&) = delete;

    // One block, 8-byte aligned. Its first machine word still holds the free-list link (the
    // record header that its user writes begins with a link of its own); the rest is zero.
    void* Take();
    // Cuts a new zero-filled chunk into blocks in address order and puts them on the free list.
    void AddChunk();
    // Prepares for blocks more Takes: one zero-filled chunk for what the free blocks lack,
    // handed out in address order after them without being linked first (a large reserve is
    // touched only as it is used). False, and nothing changes, when that memory cannot be had;
    // the pool then grows by chunks as before.
    bool Reserve(size_t blocks);

    size_t BlockSize() const { return blockSize_; }
    size_t ChunkCount() const { return chunkCount_; }

private:
    size_t blockSize_;             // bytes, multiple of 8, >= 8
    size_t chunkBytes_;            // blockSize_ x blocksPerChunk
    size_t chunkCount_ = 0;        // chunks in chunks_
    vuChunk_S* chunks_ = nullptr;  // newest first, chained through nextChunk; owned
    void* free_ = nullptr;         // first free block; each free block links to the next
    size_t freeCount_ = 0;         // blocks on the free list
    unsigned char* fresh_ = nullptr;  // next block of the reserved chunk, taken after the list
    size_t freshLeft_ = 0;         // blocks of the reserved chunk not handed out yet
};
