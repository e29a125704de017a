#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "base/vusys/vuBlockPool.h"
#include "base/vusys/vuChunk.h"

TEST(vuBlockPool, BlocksAreAlignedDistinctAndDoNotOverlap) {
    struct sizeCase { size_t asked; size_t block; };
    for (const sizeCase& c : {sizeCase{1, 8}, {8, 8}, {12, 16}, {100, 104}}) {
        SCOPED_TRACE(c.asked);
        vuBlockPool_C pool(c.asked);
        EXPECT_EQ(c.block, pool.BlockSize());
        EXPECT_EQ(1u, pool.ChunkCount()) << "the first chunk comes with the pool";
        std::set<unsigned char*> seen;
        for (int i = 0; i < 300; ++i) {  // past two chunks of 128
            auto* p = static_cast<unsigned char*>(pool.Take());
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 8);
            ASSERT_TRUE(seen.insert(p).second) << "block handed out twice";
            for (size_t k = sizeof(void*); k < pool.BlockSize(); ++k) ASSERT_EQ(0, p[k]);
            std::memset(p, 0xAB, c.asked);
        }
        EXPECT_EQ(3u, pool.ChunkCount());
        // Overlapping blocks would have overwritten each other's bytes.
        for (unsigned char* p : seen)
            for (size_t k = 0; k < c.asked; ++k) ASSERT_EQ(0xAB, p[k]);
    }
}

TEST(vuBlockPool, AnExtraChunkKeepsTheBlocksAlreadyFree) {
    vuBlockPool_C pool(16);
    pool.Take();
    pool.AddChunk();  // 127 + 128 free blocks now
    std::set<void*> seen;
    for (int i = 0; i < 255; ++i) seen.insert(pool.Take());
    EXPECT_EQ(255u, seen.size());
    EXPECT_EQ(2u, pool.ChunkCount()) << "no chunk added while free blocks were left";
}

TEST(vuChunk, CarvesAlignedPiecesUntilFull) {
    vuChunk_S* chunk = vuChunkCreate(40);
    auto* a = static_cast<unsigned char*>(vuChunkCarve(chunk, 3));
    auto* b = static_cast<unsigned char*>(vuChunkCarve(chunk, 20));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a + 8, b) << "3 bytes take 8";
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % 8);
    EXPECT_EQ(8u, chunk->left);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(0, b[k]) << "zero-filled";
    EXPECT_EQ(nullptr, vuChunkCarve(chunk, 9)) << "9 bytes need 16";
    EXPECT_NE(nullptr, vuChunkCarve(chunk, 8));
    EXPECT_EQ(0u, chunk->left);
    EXPECT_TRUE(vuChunkHolds(chunk, a + 39));
    EXPECT_FALSE(vuChunkHolds(chunk, a + 40));

    chunk->nextChunk = vuChunkCreate(8);
    vuChunkFreeChain(chunk);  // the sanitizer build reports a leak of the second one
}

TEST(vuBlockPool, AReserveHandsOutFreeBlocksFirstThenItsOwnInOrder) {
    vuBlockPool_C pool(24);
    pool.Take();  // 127 free blocks in the first chunk
    ASSERT_TRUE(pool.Reserve(100)) << "already free: nothing to add";
    EXPECT_EQ(1u, pool.ChunkCount());
    ASSERT_TRUE(pool.Reserve(1000));
    EXPECT_EQ(2u, pool.ChunkCount()) << "one chunk for what the free blocks lack";
    std::set<unsigned char*> seen;
    // Takes n blocks; from block ordered on, each must follow the one before it in memory.
    auto take = [&](int n, int ordered) {
        unsigned char* last = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* p = static_cast<unsigned char*>(pool.Take());
            ASSERT_TRUE(seen.insert(p).second) << "block handed out twice";
            for (size_t k = sizeof(void*); k < pool.BlockSize(); ++k) ASSERT_EQ(0, p[k]);
            if (i > ordered) {
                ASSERT_EQ(last + pool.BlockSize(), p) << "reserved blocks come in address order";
            }
            last = p;
            std::memset(p, 0xAB, pool.BlockSize());  // overlapping blocks would show as non-zero
        }
    };
    take(1000, 127);  // the first chunk's free blocks, then the reserve's
    EXPECT_EQ(2u, pool.ChunkCount());
    // A second reserve while reserved blocks are left keeps them.
    ASSERT_TRUE(pool.Reserve(600));
    take(300, 0);
    ASSERT_TRUE(pool.Reserve(600));
    take(600, 300);  // the reserve left, then the new one
    EXPECT_EQ(4u, pool.ChunkCount());
    take(1, 1);
    EXPECT_EQ(5u, pool.ChunkCount()) << "past the reserves the pool grows by chunks again";
    EXPECT_FALSE(pool.Reserve(size_t(1) << 50)) << "memory that cannot be had is refused";
    EXPECT_FALSE(pool.Reserve(size_t(-1) / 8)) << "nor a size that does not fit";
    EXPECT_EQ(5u, pool.ChunkCount());
}
