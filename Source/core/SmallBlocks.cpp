// Size-class free lists carved from 64 KiB chunks.
#include "core/SmallBlocks.h"

#include "core/PrefaultedRegions.h"

#include <new>

namespace small_blocks {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kCacheLineBytes = 64;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[kClassCount] = {};
int liveBlocks[kClassCount] = {};

// Chunks are never freed; remembering them keeps leak checkers from
// reporting the blocks that rest in the free lists.
struct Chunk {
    Chunk* previous;
};
Chunk* chunks = nullptr;

void refill(int sizeClass)
{
    // Line-aligned chunks keep every block within as few cache lines as its
    // size allows: a 64-byte block is one line, not two.
    char* memory = static_cast<char*>(prefaulted_regions::take(kChunkBytes));
    if (!memory)
        memory = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kCacheLineBytes)));
    Chunk* chunk = reinterpret_cast<Chunk*>(memory);
    chunk->previous = chunks;
    chunks = chunk;
    const size_t blockBytes = kClassBytes[sizeClass];
    // The chunk's first block holds the chunk link.
    for (size_t offset = kChunkBytes - blockBytes; offset >= blockBytes; offset -= blockBytes) {
        FreeBlock* block = reinterpret_cast<FreeBlock*>(memory + offset);
        block->next = freeLists[sizeClass];
        freeLists[sizeClass] = block;
    }
}

} // namespace

void* take(int sizeClass)
{
    if (!freeLists[sizeClass])
        refill(sizeClass);
    FreeBlock* block = freeLists[sizeClass];
    freeLists[sizeClass] = block->next;
    ++liveBlocks[sizeClass];
    // Once a level has been recycled its blocks lie scattered, and every take
    // would wait for the memory of the next link before it could pop again: a
    // serial chain of cache misses. Fetching the new head now lets its miss
    // overlap with the caller's work until the next take.
    if (block->next)
        __builtin_prefetch(block->next, 1);
    return block;
}

void give(void* block, int sizeClass)
{
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[sizeClass];
    freeLists[sizeClass] = freed;
    --liveBlocks[sizeClass];
}

int liveCount(int sizeClass)
{
    return liveBlocks[sizeClass];
}

} // namespace small_blocks
