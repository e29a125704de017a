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
    freeCount_ += blocksPerChunk;
    chunk->nextChunk = chunks_;
    chunks_ = chunk;
    ++chunkCount_;
}

bool vuBlockPool_C::Reserve(size_t blocks) {
    const size_t have = freeCount_ + freshLeft_;
    if (blocks <= have) return true;
    const size_t more = blocks - have;
    if (more > static_cast<size_t>(-1) / blockSize_) return false;
    vuChunk_S* chunk = vuChunkTryCreate(more * blockSize_);
    if (!chunk) return false;
    // Blocks a previous reserve left join the free list (in address order), so none is lost.
    while (freshLeft_ > 0) {
        void* block = fresh_ + --freshLeft_ * blockSize_;
        std::memcpy(block, &free_, sizeof free_);
        free_ = block;
        ++freeCount_;
    }
    chunk->left = 0;
    chunk->next = chunk->buffer + chunk->size;
    chunk->nextChunk = chunks_;
    chunks_ = chunk;
    ++chunkCount_;
    fresh_ = chunk->buffer;
    freshLeft_ = more;
    return true;
}

void* vuBlockPool_C::Take() {
    if (!free_ && freshLeft_ > 0) {
        void* block = fresh_;
        fresh_ += blockSize_;
        --freshLeft_;
        return block;
    }
    if (!free_) AddChunk();
    void* block = free_;
    std::memcpy(&free_, block, sizeof free_);
    --freeCount_;
    return block;
}
