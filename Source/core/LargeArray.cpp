// Large arrays in huge pages: mapped on their own, aligned to 2 MiB and
// marked for transparent huge pages.
#include "core/LargeArray.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace large_storage {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;
constexpr size_t kAlignment = 64;

size_t roundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Sanitizer builds keep every array a heap block of its own, so that
// overflows stay visible; below a huge page the heap serves as well.
bool fromHeap(size_t bytes)
{
#if defined(VANTO_POOL_POISONING)
    (void)bytes;
    return true;
#else
    return bytes < kHugePageBytes;
#endif
}

// A mapping of whole huge pages starting on a huge-page boundary: more is
// mapped than asked, and the ends beyond the boundaries are unmapped.
void* mapHugePages(size_t bytes)
{
    const size_t mapped = bytes + kHugePageBytes;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = roundUp(begin, kHugePageBytes);
    if (aligned > begin)
        munmap(memory, aligned - begin);
    const uintptr_t tail = aligned + bytes;
    if (begin + mapped > tail)
        munmap(reinterpret_cast<void*>(tail), begin + mapped - tail);
    // Without transparent huge pages the mapping works with small pages.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

Block take(size_t bytes)
{
    Block block;
    if (!fromHeap(bytes))
        block.storage = mapHugePages(roundUp(bytes, kHugePageBytes));
    block.mapped = block.storage != nullptr;
    if (!block.mapped)
        block.storage = ::operator new(roundUp(bytes, kAlignment), std::align_val_t(kAlignment));
    return block;
}

void give(const Block& block, size_t bytes)
{
    if (!block.storage)
        return;
    if (block.mapped)
        munmap(block.storage, roundUp(bytes, kHugePageBytes));
    else
        ::operator delete(block.storage, std::align_val_t(kAlignment));
}

} // namespace large_storage
