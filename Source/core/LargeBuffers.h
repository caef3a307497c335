// Heap buffers of plain records that grow where they lie: a list of a
// million elements that meets one more would otherwise copy itself whole
// and clear twice its size, which for a big mesh's element lists made the
// first one-face edit after loading cost a pass over the mesh.
#pragma once

#include <cstddef>

namespace large_buffers {

// bytes of storage, all zero; null when the heap has none. Fresh memory
// the system maps is zero already and is not written here.
void* takeZeroed(size_t bytes);
// bytes of storage holding no set value.
void* take(size_t bytes);
// The buffer made to hold newBytes, keeping its first oldBytes (newBytes
// is more), zero beyond them when zeroTail. Where the system can move the
// pages instead of copying them it does, and pages the tail covers whole
// are handed back to it, to come back zero when touched. Null when the
// heap has none; the buffer is then left as it was.
void* grow(void* buffer, size_t oldBytes, size_t newBytes, bool zeroTail);
void give(void* buffer);

} // namespace large_buffers
