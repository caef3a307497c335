// Plain buffers on the C heap, grown by realloc: glibc moves a mapped
// block by remapping its pages, without copying or touching them.
#include "core/LargeBuffers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace large_buffers {

namespace {

constexpr size_t kPageBytes = 4096;
// Below this a tail is cleared by writing it: the system call costs more.
constexpr size_t kReturnedTailBytes = 64 * 1024;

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
    const uintptr_t pagesBegin = (start + kPageBytes - 1) & ~(kPageBytes - 1);
    const uintptr_t pagesEnd = (start + bytes) & ~(kPageBytes - 1);
    std::memset(begin, 0, pagesBegin - start);
    if (madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<void*>(pagesBegin), 0, pagesEnd - pagesBegin);
    std::memset(reinterpret_cast<void*>(pagesEnd), 0, start + bytes - pagesEnd);
}

} // namespace

void* takeZeroed(size_t bytes)
{
    return std::calloc(bytes, 1);
}

void* take(size_t bytes)
{
    return std::malloc(bytes);
}

void* grow(void* buffer, size_t oldBytes, size_t newBytes, bool zeroTail)
{
    char* grown = static_cast<char*>(std::realloc(buffer, newBytes));
    if (grown && zeroTail)
        clear(grown + oldBytes, newBytes - oldBytes);
    return grown;
}

void give(void* buffer)
{
    std::free(buffer);
}

} // namespace large_buffers
