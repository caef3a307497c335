/*
 * Keeps a running total of heap bytes and its highest value in process-wide atomics, updated from
 * whichever thread allocates or frees while counting is on. The updates come from the sanitizer's
 * hooks or from the replaced C allocation functions. Since the state is shared, constructing a
 * second object resets the first one's count, and destroying either stops both.
 */
#include "AllocationPeak.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VANTO_ASAN_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTO_ASAN_HOOKS 1
#endif
#endif

namespace {

std::atomic<bool> counting { false };
std::atomic<long long> held { 0 };
std::atomic<long long> peak { 0 };

void noteAllocated(size_t bytes)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    const long long now = held += static_cast<long long>(bytes);
    long long highest = peak.load();
    // A failed exchange reloads highest, so the loop ends once this total is stored or another
    // thread has stored one at least as high.
    while (now > highest && !peak.compare_exchange_weak(highest, now)) { }
}

// Blocks from before the count make held smaller than zero; the peak only
// looks at the blocks allocated since.
void noteFreed(size_t bytes)
{
    if (counting.load(std::memory_order_relaxed))
        held -= static_cast<long long>(bytes);
}

} // namespace

#ifdef VANTO_ASAN_HOOKS

// Declared here: GCC installs the sanitizer runtime without its headers.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocate)(const volatile void*, size_t), void (*onFree)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}

namespace {

void onAllocate(const volatile void*, size_t bytes)
{
    noteAllocated(bytes);
}

void onFree(const volatile void* block)
{
    noteFreed(__sanitizer_get_allocated_size(block));
}

} // namespace

#else

#include <malloc.h>

extern "C" {

void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void __libc_free(void* block);

// The program's own definitions come before the C library's for every
// library loaded, the toolkit's decoders included.
void* malloc(size_t bytes)
{
    void* block = __libc_malloc(bytes);
    // The usable size can exceed the request; free subtracts the same measure, so the two balance.
    if (block)
        noteAllocated(malloc_usable_size(block));
    return block;
}

void* calloc(size_t count, size_t bytes)
{
    void* block = __libc_calloc(count, bytes);
    if (block)
        noteAllocated(malloc_usable_size(block));
    return block;
}

void* realloc(void* block, size_t bytes)
{
    // Read before the call, because the old block may be gone afterwards.
    const size_t before = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, bytes);
    // A failed realloc leaves the old block alive, so it stays counted. Growing 100 usable bytes
    // to 300 subtracts 100 and then adds 300, so the peak never sees 400.
    if (moved || bytes == 0)
        noteFreed(before);
    if (moved)
        noteAllocated(malloc_usable_size(moved));
    return moved;
}

void free(void* block)
{
    if (block)
        noteFreed(malloc_usable_size(block));
    __libc_free(block);
}
}

#endif

AllocationPeak::AllocationPeak()
{
#ifdef VANTO_ASAN_HOOKS
    // A static local installs the hooks once per process, however many objects are made.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
    (void)installed;
#endif
    held = 0;
    peak = 0;
    counting = true;
}

AllocationPeak::~AllocationPeak()
{
    counting = false;
}

size_t AllocationPeak::bytes() const
{
    return static_cast<size_t>(peak.load());
}
