/*
 * Checks a block allocator that works by size class: classFor maps a byte count to a class, take
 * hands out a block of that class, and give returns it under the same class number.
 */
#include "core/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

TEST(SmallBlocks, SizeClasses)
{
    struct Case {
        size_t bytes;
        // Classes 0 to 3 end at 16, 32, 64 and 128 bytes, each limit included; a larger request
        // gets -1.
        int sizeClass;
    } cases[] = { { 1, 0 }, { 16, 0 }, { 17, 1 }, { 32, 1 }, { 64, 2 }, { 65, 3 }, { 128, 3 }, { 129, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(small_blocks::classFor(c.bytes), c.sizeClass) << c.bytes;
}

TEST(SmallBlocks, BlocksAreDistinctWritableAndReusedLastInFirstOut)
{
    std::set<void*> seen;
    void* blocks[5000];
    for (void*& block : blocks) {
        block = small_blocks::take(2);
        // Class 2 serves up to 64 bytes, so this fills the largest request it allows.
        memset(block, 0xAB, 64);
        EXPECT_TRUE(seen.insert(block).second) << "a block was handed out twice";
    }
    small_blocks::give(blocks[17], 2);
    // Taking blocks[17] again also means the loop below gives each block back exactly once.
    EXPECT_EQ(small_blocks::take(2), blocks[17]);
    for (void* block : blocks)
        small_blocks::give(block, 2);
}

// A class whose size does not divide the chunk: its blocks still lie apart,
// whole and aligned for any record.
TEST(SmallBlocks, BlocksOfTheLargestClassDoNotOverlap)
{
    const int sizeClass = small_blocks::kClassCount - 1;
    const size_t bytes = small_blocks::kClassBytes[sizeClass];
    std::set<char*> seen;
    for (int i = 0; i < 2000; ++i) {
        char* block = static_cast<char*>(small_blocks::take(sizeClass));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        memset(block, i & 0xFF, bytes);
        seen.insert(block);
    }
    // The set iterates in ascending address order, so comparing each block with the one before it
    // is enough to find an overlap.
    char* previous = nullptr;
    for (char* block : seen) {
        if (previous) {
            EXPECT_GE(size_t(block - previous), bytes) << "blocks overlap";
        }
        previous = block;
    }
    for (char* block : seen)
        small_blocks::give(block, sizeClass);
}
