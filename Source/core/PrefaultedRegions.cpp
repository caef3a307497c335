// A bump allocator over regions that are mapped whole as they are taken.
#include "core/PrefaultedRegions.h"

#include "core/LargeStorage.h"

#include <cstdint>
#include <sys/mman.h>

namespace prefaulted_regions {

namespace {

constexpr size_t kPageBytes = 4096;
// Whole huge pages: a region is taken from large storage, which maps blocks
// of this size in huge pages, so filling one costs a few page faults.
constexpr size_t kRegionBytes = size_t(8) << 20;
constexpr size_t kAlignment = 64;

// Regions are never freed; the links keep leak checkers from reporting the
// storage that rests in the pools' free lists.
struct Region {
    Region* previous;
};
Region* regions = nullptr;
char* next = nullptr;
char* end = nullptr;

size_t roundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

bool addRegion(size_t bytes)
{
    const size_t regionBytes = roundUp(bytes + kAlignment, kRegionBytes);
    char* memory = static_cast<char*>(large_storage::take(regionBytes));
    if (!memory)
        return false;
    populate(memory, regionBytes);
    Region* region = reinterpret_cast<Region*>(memory);
    region->previous = regions;
    regions = region;
    next = memory + kAlignment;
    end = memory + regionBytes;
    return true;
}

} // namespace

void populate(void* storage, size_t bytes)
{
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(storage) + kPageBytes - 1) & ~(kPageBytes - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(storage) + bytes) & ~(kPageBytes - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void* take(size_t bytes)
{
    bytes = roundUp(bytes, kAlignment);
    if (size_t(end - next) < bytes && !addRegion(bytes))
        return nullptr;
    void* storage = next;
    next += bytes;
    return storage;
}

} // namespace prefaulted_regions
