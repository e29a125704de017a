#include "base/vusys/vuChunk.h"

#include <cstdint>
#include <cstdlib>

#include "base/vusys/vuFatal.h"

vuChunk_S* vuChunkCreate(size_t sizeBytes) {
    const size_t size = vuChunkRound(sizeBytes == 0 ? vuChunkAlign : sizeBytes);
    if (size < sizeBytes) vuFatalError("Out of memory: chunk of %zu bytes.", sizeBytes);
    auto* chunk = static_cast<vuChunk_S*>(std::malloc(sizeof(vuChunk_S)));
    auto* buffer = static_cast<unsigned char*>(std::calloc(1, size));
    if (!chunk || !buffer) vuFatalError("Out of memory: chunk of %zu bytes.", size);
    chunk->size = size;
    chunk->left = size;
    chunk->buffer = buffer;
    chunk->next = buffer;
    chunk->nextChunk = nullptr;
    return chunk;
}

void* vuChunkCarve(vuChunk_S* chunk, size_t n) {
    const size_t need = vuChunkRound(n);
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
    return at >= begin && at - begin < chunk->size;
}

void vuChunkFree(vuChunk_S* chunk) {
    if (!chunk) return;
    std::free(chunk->buffer);
    std::free(chunk);
}

void vuChunkFreeChain(vuChunk_S* head) {
    while (head) {
        vuChunk_S* next = head->nextChunk;
        vuChunkFree(head);
        head = next;
    }
}
