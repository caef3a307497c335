// Storage for the element pools and the small-block lists, carved from
// regions whose pages are mapped in one call when the region is taken. A
// subdivided mesh is millions of small objects: mapping their memory one
// page fault at a time costs more than building them.
#pragma once

#include <cstddef>

namespace prefaulted_regions {

// bytes of storage aligned to 64 bytes, never returned; null when no region
// can be had (the caller then allocates on its own).
void* take(size_t bytes);

// Maps the whole pages inside storage in one call rather than a fault at a
// time; where the kernel cannot populate ahead, they fault in one by one.
void populate(void* storage, size_t bytes);

} // namespace prefaulted_regions
