// Memory chunks: a zero-filled buffer from which pieces are carved by a pointer bump. Pieces
// are never given back one by one; the chunk is freed as a whole.
#pragma once

#include <cstddef>

struct vuChunk_S {
    size_t size;           // bytes of the buffer, fixed at creation
    size_t left;           // bytes not carved yet, 0..size
    unsigned char* buffer; // zero-filled at creation, 16-byte aligned (malloc); owned
    unsigned char* next;   // next free position: buffer + size - left
    vuChunk_S* nextChunk;  // chain of a user that keeps several chunks; null ends it
};

// Every carved piece starts at a multiple of this from the buffer's start, so pieces may hold
// pointers and doubles on 64-bit machines.
constexpr size_t vuChunkAlign = 8;

// n rounded up to a multiple of vuChunkAlign.
constexpr size_t vuChunkRound(size_t n) { return (n + (vuChunkAlign - 1)) & ~(vuChunkAlign - 1); }

// A new chunk of sizeBytes (rounded up to vuChunkAlign) with its buffer zero-filled; the
// program ends through the fatal-error path when memory is exhausted.
vuChunk_S* vuChunkCreate(size_t sizeBytes);
// The same, but none when the memory cannot be had.
vuChunk_S* vuChunkTryCreate(size_t sizeBytes);
// n bytes (rounded up to vuChunkAlign) from the chunk, or null when that many are not left.
// The memory is zero unless an earlier user of the chunk wrote it (nothing is reused).
void* vuChunkCarve(vuChunk_S* chunk, size_t n);
// True when p lies inside the chunk's buffer.
bool vuChunkHolds(const vuChunk_S* chunk, const void* p);
// Frees one chunk (not the ones chained after it). Null does nothing.
void vuChunkFree(vuChunk_S* chunk);
// Frees the chunk and every chunk chained after it. Null does nothing.
void vuChunkFreeChain(vuChunk_S* head);

// Deleter of a std::unique_ptr that owns one chunk (not the ones chained after it).
struct vuChunkDelete_S {
    void operator()(vuChunk_S* chunk) const { vuChunkFree(chunk); }
};

// Asks the system to back the memory from p on (bytes long; a large block from malloc or
// calloc) with large pages, so that filling it takes a few hundred page faults, not hundreds of
// thousands. Small blocks are left alone.
void vuAdviseLargePages(void* p, size_t bytes);
// Has the system back the whole pages of [p, p + bytes) with memory now, without changing what
// they hold: a thread with time to spare takes the page faults that the thread about to fill
// the block would otherwise meet. A system that cannot does nothing.
void vuPrefault(void* p, size_t bytes);
