#include "base/vusys/vuBlockPool.h"

#include <cstring>

#include "base/vusys/vuChunk.h"
#include "base/vusys/vuFatal.h"

vuBlockPool_C::vuBlockPool_C(size_t blockSize) {
    blockSize_ = vuChunkRound(blockSize < sizeof(void*) ? sizeof(void*) : blockSize);
    if (blockSize_ > static_cast<size_t>(-1) / blocksPerChunk)
        vuFatalError("Block size %zu is too large.", blockSize);
    chunkBytes_ = blockSize_ * blocksPerChunk;
    AddChunk();
}

vuBlockPool_C::~vuBlockPool_C() { vuChunkFreeChain(chunks_); }

void vuBlockPool_C::AddChunk() {
    vuChunk_S* chunk = vuChunkCreate(chunkBytes_);
    // Chain in address order; the last block of the new chunk continues with whatever was free
    // before, so no block is ever lost from the list.
    unsigned char* first = chunk->buffer;
    for (size_t i = 0; i < blocksPerChunk; ++i) {
        unsigned char* block = first + i * blockSize_;
        void* next = i + 1 < blocksPerChunk ? block + blockSize_ : free_;
        std::memcpy(block, &next, sizeof next);
    }
    chunk->left = 0;
    chunk->next = chunk->buffer + chunk->size;
    free_ = first;
    chunk->nextChunk = chunks_;
    chunks_ = chunk;
    ++chunkCount_;
}

void* vuBlockPool_C::Take() {
    if (!free_) AddChunk();
    void* block = free_;
    std::memcpy(&free_, block, sizeof free_);
    return block;
}
