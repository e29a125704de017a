/*
 * Creates, carves, tests and frees the chunks declared in vuChunk.h, and gives large buffers
 * memory advice. vuChunkTryCreate takes the header from malloc and the buffer from calloc, so a
 * new buffer starts zeroed; vuChunkCreate turns its null into a fatal error. Carving moves next
 * forward and shrinks left by the same rounded amount, so next stays at buffer + size - left. A
 * chain is walked through nextChunk, and each chunk is freed with its buffer and header together.
 */
#include "base/vusys/vuChunk.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "base/vusys/vuFatal.h"

vuChunk_S* vuChunkCreate(size_t sizeBytes) {
    vuChunk_S* chunk = vuChunkTryCreate(sizeBytes);
    // vuFatalError does not return, so a caller of vuChunkCreate never receives null.
    if (!chunk) vuFatalError("Out of memory: chunk of %zu bytes.", sizeBytes);
    return chunk;
}

vuChunk_S* vuChunkTryCreate(size_t sizeBytes) {
    // A size of 0 becomes one alignment unit, so calloc never gets 0. A sizeBytes within 7 of
    // SIZE_MAX wraps to a small rounded value, and the size < sizeBytes check turns that into a
    // failure.
    const size_t size = vuChunkRound(sizeBytes == 0 ? vuChunkAlign : sizeBytes);
    if (size < sizeBytes) return nullptr;
    auto* chunk = static_cast<vuChunk_S*>(std::malloc(sizeof(vuChunk_S)));
    auto* buffer = static_cast<unsigned char*>(std::calloc(1, size));
    // Either allocation may fail alone. free of null does nothing, so freeing both releases
    // whichever one succeeded.
    if (!chunk || !buffer) {
        std::free(chunk);
        std::free(buffer);
        return nullptr;
    }
    vuAdviseLargePages(buffer, size);
    chunk->size = size;
    chunk->left = size;
    chunk->buffer = buffer;
    // The first carve returns the buffer's start, and all size bytes are still left.
    chunk->next = buffer;
    chunk->nextChunk = nullptr;
    return chunk;
}

void* vuChunkCarve(vuChunk_S* chunk, size_t n) {
    const size_t need = vuChunkRound(n);
    // need < n catches rounding that wrapped. Example: with n = 13, need is 16; if only 10 bytes
    // are left the result is null and the chunk is unchanged.
    if (need < n || need > chunk->left) return nullptr;
    void* p = chunk->next;
    chunk->next += need;
    chunk->left -= need;
    return p;
}

bool vuChunkHolds(const vuChunk_S* chunk, const void* p) {
    // Compared as integers: relational operators on pointers into different objects are
    // unspecified.
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(chunk->buffer);
    // at - begin is computed only after at >= begin, so it cannot wrap. A pointer one past the end
    // (begin + size) gives false.
    return at >= begin && at - begin < chunk->size;
}

void vuChunkFree(vuChunk_S* chunk) {
    if (!chunk) return;
    std::free(chunk->buffer);
    std::free(chunk);
}

void vuChunkFreeChain(vuChunk_S* head) {
    while (head) {
        // nextChunk must be read before the header is freed.
        vuChunk_S* next = head->nextChunk;
        vuChunkFree(head);
        head = next;
    }
}

void vuAdviseLargePages(void* p, size_t bytes) {
    // Below a few large pages the advice gains nothing; a system without them ignores it.
    constexpr uintptr_t largePage = uintptr_t(2) << 20;
    // Nothing is done below 8 MiB, which is four 2 MiB pages.
    if (!p || bytes < 4 * largePage) return;
    // The start is rounded up and the end rounded down to 2 MiB, so only whole large pages inside
    // the buffer are advised. Example: with p 1 MiB past a boundary B and 8 MiB of bytes, the
    // range runs from B+2 to B+8 MiB, which is three pages.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + largePage - 1) & ~(largePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(largePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void vuPrefault(void* p, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // The same inward rounding is done with the system page size. The result of madvise is
    // ignored, so an unsupported request changes nothing.
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    if (p && end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}
