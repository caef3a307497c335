// Hash table of edges by their end vertices.
#include "core/EdgeLookup.h"

#include "core/Edge.h"

#include <cstdint>

namespace {

uint64_t mixPointers(const Vertex* a, const Vertex* b)
{
    uint64_t low = reinterpret_cast<uintptr_t>(a);
    uint64_t high = reinterpret_cast<uintptr_t>(b);
    if (low > high) {
        const uint64_t swap = low;
        low = high;
        high = swap;
    }
    uint64_t h = low * 0x9e3779b97f4a7c15ull ^ (high + 0x632be59bd9b4e019ull + (low << 6) + (low >> 2));
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return h;
}

bool joins(const Edge* edge, const Vertex* a, const Vertex* b)
{
    return (edge->vertex1 == a && edge->vertex2 == b) || (edge->vertex1 == b && edge->vertex2 == a);
}

} // namespace

EdgeLookup::EdgeLookup(int expected)
{
    int slotCount = 16;
    while (slotCount < 2 * expected)
        slotCount *= 2;
    registered.reserve(expected);
    rehash(slotCount);
}

int EdgeLookup::slotOf(const Vertex* a, const Vertex* b) const
{
    const int mask = slots.count - 1;
    int slot = static_cast<int>(mixPointers(a, b) & static_cast<uint64_t>(mask));
    while (slots[slot] >= 0 && !joins(registered[slots[slot]], a, b))
        slot = (slot + 1) & mask;
    return slot;
}

Edge* EdgeLookup::find(const Vertex* a, const Vertex* b) const
{
    const int index = slots[slotOf(a, b)];
    return index >= 0 ? registered[index] : nullptr;
}

void EdgeLookup::add(Edge* edge)
{
    if (2 * (registered.count + 1) > slots.count)
        rehash(slots.count * 2);
    const int slot = slotOf(edge->vertex1, edge->vertex2);
    if (slots[slot] >= 0)
        return;
    slots[slot] = registered.count;
    registered.append(edge);
}

void EdgeLookup::rehash(int slotCount)
{
    slots.reserve(slotCount);
    slots.resize(slotCount);
    for (int& slot : slots)
        slot = -1;
    const int mask = slotCount - 1;
    for (int i = 0; i < registered.count; ++i) {
        const Edge* edge = registered[i];
        int slot = static_cast<int>(mixPointers(edge->vertex1, edge->vertex2) & static_cast<uint64_t>(mask));
        while (slots[slot] >= 0)
            slot = (slot + 1) & mask;
        slots[slot] = i;
    }
}
