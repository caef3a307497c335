// Sizing a refinement step's large tables: each is mapped whole, in one
// call, when it is first taken. In a fresh process, taking their pages one
// fault at a time costs more than the work done on them.
#pragma once

#include "core/Array.h"
#include "core/PrefaultedRegions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace mapped_tables {

constexpr size_t kPageBytes = 4096;
constexpr size_t kMappedTableBytes = 64 * 1024;

// Whether the page holding the byte is mapped already.
inline bool isResident(const void* byte)
{
    const uintptr_t page = reinterpret_cast<uintptr_t>(byte) & ~uintptr_t(kPageBytes - 1);
    unsigned char state = 0;
    return mincore(reinterpret_cast<void*>(page), kPageBytes, &state) == 0 && (state & 1) != 0;
}

// Maps the storage in one call unless it is small or mapped already:
// storage reused from an earlier step is, and walking its pages again would
// cost more than it saves.
inline void mapWhole(void* storage, size_t bytes)
{
    if (bytes < kMappedTableBytes)
        return;
    const char* first = static_cast<const char*>(storage);
    if (!isResident(first) || !isResident(first + bytes - 1))
        prefaulted_regions::populate(storage, bytes);
}

// Room for n entries, none set; what the table held is dropped.
template <class T> void reserveMapped(Array<T>& table, int n)
{
    table.clear();
    table.reserveUninitialized(n);
    mapWhole(table.items, sizeof(T) * size_t(n));
}

// n entries, each to be written before it is read.
template <class T> void sizeMapped(Array<T>& table, int n)
{
    reserveMapped(table, n);
    table.resize(n);
}

// n zero entries.
template <class T> void zeroMapped(Array<T>& table, int n)
{
    sizeMapped(table, n);
    std::fill_n(table.items, n, T());
}

} // namespace mapped_tables
