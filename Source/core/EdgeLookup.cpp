// Hash table of edges by their end vertices.
#include "core/EdgeLookup.h"

#include "core/Edge.h"

#include <cstdint>
#include <utility>

namespace {

uint64_t mixPointers(const Vertex* low, const Vertex* high)
{
    uint64_t h = reinterpret_cast<uintptr_t>(low) * 0x9e3779b97f4a7c15ull;
    h ^= reinterpret_cast<uintptr_t>(high) + 0x632be59bd9b4e019ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return h;
}

void order(const Vertex*& a, const Vertex*& b)
{
    if (a > b)
        std::swap(a, b);
}

} // namespace

EdgeLookup::EdgeLookup(int expected)
{
    int slotCount = 16;
    while (slotCount < expected + expected / 2)
        slotCount *= 2;
    rehash(slotCount);
}

int EdgeLookup::slotOf(const Vertex* low, const Vertex* high) const
{
    const int mask = slots.count - 1;
    auto holdsOther
        = [&](int slot) { return slots[slot].edge && (slots[slot].low != low || slots[slot].high != high); };
    int slot = static_cast<int>((reinterpret_cast<uintptr_t>(low) >> kAddressShift) & static_cast<uintptr_t>(mask));
    for (int probe = 0; probe < kNearbySlots; ++probe, slot = (slot + 1) & mask)
        if (!holdsOther(slot))
            return slot;
    slot = static_cast<int>(mixPointers(low, high) & static_cast<uint64_t>(mask));
    while (holdsOther(slot))
        slot = (slot + 1) & mask;
    return slot;
}

Edge* EdgeLookup::find(const Vertex* a, const Vertex* b) const
{
    order(a, b);
    return slots[slotOf(a, b)].edge;
}

void EdgeLookup::add(Edge* edge)
{
    // Linear probing stays short below two thirds full.
    if (3 * (used + 1) > 2 * slots.count)
        rehash(slots.count * 2);
    const Vertex* low = edge->vertex1;
    const Vertex* high = edge->vertex2;
    order(low, high);
    Slot& slot = slots[slotOf(low, high)];
    if (slot.edge)
        return;
    slot.low = low;
    slot.high = high;
    slot.edge = edge;
    ++used;
}

void EdgeLookup::rehash(int slotCount)
{
    Array<Slot> old(std::move(slots));
    slots.reserve(slotCount);
    slots.resize(slotCount);
    for (const Slot& entry : old)
        if (entry.edge)
            slots[slotOf(entry.low, entry.high)] = entry;
}
