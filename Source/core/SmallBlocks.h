// Free lists of small fixed-size blocks for the buffers of the many tiny
// per-element lists (corner loops, face lists of vertices, face lists of
// edges past their first two). A subdivision level makes millions of them;
// taking one from a free list is far cheaper than a general heap
// allocation. Blocks are kept for reuse and never returned to the system.
// Single-threaded, like the rest of the scene model.
#pragma once

#include <cstddef>

namespace small_blocks {

constexpr size_t kClassBytes[] = { 16, 32, 64, 128 };
constexpr int kClassCount = 4;

// The size class that holds the given byte count; -1 when none is large enough.
inline int classFor(size_t bytes)
{
    for (int i = 0; i < kClassCount; ++i)
        if (bytes <= kClassBytes[i])
            return i;
    return -1;
}

void* take(int sizeClass);
void give(void* block, int sizeClass);
// Blocks of the class taken and not yet given back.
int liveCount(int sizeClass);

} // namespace small_blocks
