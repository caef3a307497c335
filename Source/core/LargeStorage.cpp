// Large blocks: mapped in huge pages and moved by remapping, or heap blocks
// grown by realloc, by the one rule of mappedOnItsOwn.
#include "core/LargeStorage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace large_storage {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;
constexpr size_t kPageBytes = 4096;
constexpr size_t kAlignment = 64;
// Below this a heap block's tail is cleared by writing it: the system call
// costs more.
constexpr size_t kReturnedTailBytes = 64 * 1024;
// Below this a sparse block comes from the heap: mapping it costs more than
// the pages it could leave unmapped.
constexpr size_t kSparseMappedBytes = 64 * 1024;
// Mapped blocks given back are kept for the next take of their size: a level
// built again or an edit's tables taken again then reuse pages mapped
// already, where a fresh mapping has the system clear every huge page anew.
// Few and small enough not to raise a large build's peak by much.
constexpr int kKeptBlockLimit = 16;
constexpr size_t kKeptBytesLimit = size_t(64) << 20;

size_t roundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Where a block takes huge pages, or small ones so that a pass writing a
// region alone makes only that region resident.
void advisePages(void* block, size_t bytes, bool hugePages)
{
    madvise(block, bytes, hugePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}

// A mapping of whole huge pages starting on a huge-page boundary: more is
// mapped than asked, and the ends beyond the boundaries are unmapped. Its
// pages stay zero past the bytes handed out, since nobody is given them.
void* mapOnHugePageBoundary(size_t bytes, bool hugePages)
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
    advisePages(reinterpret_cast<void*>(aligned), bytes, hugePages);
    return reinterpret_cast<void*>(aligned);
}

// Moves a mapped block's pages to a mapping of newBytes; the pages added
// are fresh, so zero.
void* remapHugePages(void* block, size_t oldBytes, size_t newBytes)
{
    if (newBytes == oldBytes)
        return block;
    void* moved = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return nullptr;
    madvise(moved, newBytes, MADV_HUGEPAGE);
    return moved;
}

// Mapped blocks given back and not yet taken again, by their mapped size,
// the one kept longest first.
class KeptBlocks {
public:
    bool keep(void* block, size_t mappedBytes)
    {
        if (count == kKeptBlockLimit || keptBytes + mappedBytes > kKeptBytesLimit)
            return false;
        blocks[count++] = { block, mappedBytes };
        keptBytes += mappedBytes;
        return true;
    }

    // A kept block of mappedBytes, null when none is kept that large. One
    // of exactly that size is preferred; otherwise the smallest larger one
    // is cut down to it, its tail handed back: an edit's tables of sizes no
    // rebuild freed then reuse kept pages rather than fresh ones.
    void* takeBack(size_t mappedBytes)
    {
        int best = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (blocks[i].bytes < mappedBytes || (best >= 0 && blocks[i].bytes >= blocks[best].bytes))
                continue;
            best = i;
            if (blocks[i].bytes == mappedBytes)
                break;
        }
        if (best < 0)
            return nullptr;
        const Block found = remove(best);
        if (found.bytes > mappedBytes)
            munmap(static_cast<char*>(found.block) + mappedBytes, found.bytes - mappedBytes);
        return found.block;
    }

    // Hands blocks back to the system, the one kept longest first, until
    // no more than bytes are kept.
    void handBackBeyond(size_t bytes)
    {
        while (keptBytes > bytes) {
            const Block oldest = remove(0);
            munmap(oldest.block, oldest.bytes);
        }
    }

    size_t bytes() const { return keptBytes; }

private:
    struct Block {
        void* block;
        size_t bytes;
    };

    Block remove(int index)
    {
        const Block removed = blocks[index];
        std::copy(blocks + index + 1, blocks + count, blocks + index);
        --count;
        keptBytes -= removed.bytes;
        return removed;
    }

    Block blocks[kKeptBlockLimit];
    int count = 0;
    size_t keptBytes = 0;
};

KeptBlocks keptBlocks;

// A mapped block of bytes whose pages past bytes are zero, as a fresh
// mapping's are (growing it relies on that), and all zero when zeroed.
void* takeMapped(size_t bytes, bool zeroed)
{
    const size_t mappedBytes = roundUp(bytes, kHugePageBytes);
    char* block = static_cast<char*>(keptBlocks.takeBack(mappedBytes));
    if (!block)
        return mapOnHugePageBoundary(mappedBytes, true);
    // It may have been taken in small pages.
    advisePages(block, mappedBytes, true);
    const size_t dirtyFrom = zeroed ? 0 : bytes;
    std::memset(block + dirtyFrom, 0, mappedBytes - dirtyFrom);
    return block;
}

// Writes zeros over the part of the range that shares a page with memory
// before or after it, and gives back the whole pages between, which a
// private anonymous mapping (every heap block) gives back as zero.
void clear(char* begin, size_t bytes)
{
    if (bytes < kReturnedTailBytes) {
        std::memset(begin, 0, bytes);
        return;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t pagesBegin = roundUp(start, kPageBytes);
    const uintptr_t pagesEnd = (start + bytes) & ~(kPageBytes - 1);
    std::memset(begin, 0, pagesBegin - start);
    if (madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<void*>(pagesBegin), 0, pagesEnd - pagesBegin);
    std::memset(reinterpret_cast<void*>(pagesEnd), 0, start + bytes - pagesEnd);
}

// Whether a block of bytes of a kind mapped on its own from threshold bytes
// is: never in a sanitizer build, so that overflows stay visible.
bool mappedFrom(size_t bytes, size_t threshold)
{
#if defined(VANTO_POOL_POISONING)
    (void)bytes;
    (void)threshold;
    return false;
#else
    return bytes >= threshold;
#endif
}

bool sparseMappedOnItsOwn(size_t bytes)
{
    return mappedFrom(bytes, kSparseMappedBytes);
}

} // namespace

KeptBlocksScope::KeptBlocksScope()
    : keptAtStart(keptBlocks.bytes())
{
}

KeptBlocksScope::~KeptBlocksScope()
{
    keptBlocks.handBackBeyond(keptAtStart);
}

size_t keptBytes()
{
    return keptBlocks.bytes();
}

bool mappedOnItsOwn(size_t bytes)
{
    return mappedFrom(bytes, kHugePageBytes);
}

void* take(size_t bytes)
{
    if (mappedOnItsOwn(bytes))
        return takeMapped(bytes, false);
    return std::aligned_alloc(kAlignment, roundUp(bytes, kAlignment));
}

// Never a kept block: its pages are resident already, and one kept during
// an edit would otherwise go back to the system at the edit's end.
void* takeInSmallPages(size_t bytes)
{
    if (mappedOnItsOwn(bytes))
        return mapOnHugePageBoundary(roundUp(bytes, kHugePageBytes), false);
    return std::aligned_alloc(kAlignment, roundUp(bytes, kAlignment));
}

void* takeZeroed(size_t bytes)
{
    if (mappedOnItsOwn(bytes))
        return takeMapped(bytes, true);
    return std::calloc(bytes, 1);
}

void* grow(void* block, size_t oldBytes, size_t newBytes, bool zeroTail)
{
    if (mappedOnItsOwn(oldBytes))
        return remapHugePages(block, roundUp(oldBytes, kHugePageBytes), roundUp(newBytes, kHugePageBytes));
    if (mappedOnItsOwn(newBytes)) {
        void* moved = mapOnHugePageBoundary(roundUp(newBytes, kHugePageBytes), true);
        if (!moved)
            return nullptr;
        std::memcpy(moved, block, oldBytes);
        std::free(block);
        return moved;
    }
    char* grown = static_cast<char*>(std::realloc(block, newBytes));
    if (grown && zeroTail)
        clear(grown + oldBytes, newBytes - oldBytes);
    return grown;
}

void give(void* block, size_t bytes)
{
    if (!block)
        return;
    if (!mappedOnItsOwn(bytes))
        std::free(block);
    else if (!keptBlocks.keep(block, roundUp(bytes, kHugePageBytes)))
        munmap(block, roundUp(bytes, kHugePageBytes));
}

void handBack(void* block, size_t bytes)
{
    if (block && mappedOnItsOwn(bytes))
        munmap(block, roundUp(bytes, kHugePageBytes));
    else
        std::free(block);
}

// Sparse blocks are never kept: a kept block is resident, and a fresh
// mapping's pages cost nothing until written.
void* takeSparse(size_t bytes)
{
    if (!sparseMappedOnItsOwn(bytes))
        return std::calloc(std::max<size_t>(bytes, 1), 1);
    const size_t mappedBytes = roundUp(bytes, kPageBytes);
    void* block = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    advisePages(block, mappedBytes, false);
    return block;
}

void* growSparse(void* block, size_t oldBytes, size_t newBytes)
{
    if (sparseMappedOnItsOwn(oldBytes)) {
        void* moved = mremap(block, roundUp(oldBytes, kPageBytes), roundUp(newBytes, kPageBytes), MREMAP_MAYMOVE);
        return moved == MAP_FAILED ? nullptr : moved;
    }
    void* grown = takeSparse(newBytes);
    if (!grown)
        return nullptr;
    std::memcpy(grown, block, oldBytes);
    std::free(block);
    return grown;
}

void giveSparse(void* block, size_t bytes)
{
    if (!block)
        return;
    if (sparseMappedOnItsOwn(bytes))
        munmap(block, roundUp(bytes, kPageBytes));
    else
        std::free(block);
}

} // namespace large_storage
