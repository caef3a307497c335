// Hash table of edges by their end vertices.
#include "core/EdgeLookup.h"

#include "core/Edge.h"
#include "core/PrefaultedRegions.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// The table of a 1M-quad mesh (4M slots, 96 MiB) is kept; anything larger
// goes back to the system at once, so one huge import does not pin its
// table for the rest of the session.
constexpr size_t kKeptBytesLimit = size_t(128) << 20;
// A build that needs less than this share of the kept table releases it:
// after a large mesh the small edits that follow do not hold its table.
constexpr int kKeptOversize = 4;
// Below this a fresh table mostly comes from heap pages already mapped.
constexpr size_t kPopulateBytes = size_t(1) << 20;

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

int powerOfTwoAtLeast(int n)
{
    int power = 16;
    while (power < n)
        power *= 2;
    return power;
}

} // namespace

struct EdgeLookup::KeptStorage {
    Slot* slots = nullptr;
    int capacity = 0;

    ~KeptStorage() { replace(nullptr, 0); }

    void replace(Slot* storage, int storageCapacity)
    {
        std::free(slots);
        slots = storage;
        capacity = storageCapacity;
    }
};

EdgeLookup::KeptStorage EdgeLookup::keptStorage;

EdgeLookup::Slot* EdgeLookup::takeSlots(int count, int& capacity)
{
    KeptStorage& kept = keptStorage;
    if (kept.slots && kept.capacity >= count && kept.capacity / kKeptOversize <= count) {
        Slot* storage = kept.slots;
        capacity = kept.capacity;
        kept.slots = nullptr;
        kept.capacity = 0;
        std::fill_n(storage, count, Slot());
        return storage;
    }
    kept.replace(nullptr, 0);
    // calloc leaves fresh pages as the kernel zeroed them instead of writing them again.
    void* storage = std::calloc(size_t(count), sizeof(Slot));
    if (!storage)
        throw std::bad_alloc(); // as new[] would
    const size_t bytes = size_t(count) * sizeof(Slot);
    if (bytes >= kPopulateBytes)
        prefaulted_regions::populate(storage, bytes);
    capacity = count;
    return static_cast<Slot*>(storage);
}

void EdgeLookup::giveBack(Slot* storage, int capacity)
{
    if (size_t(capacity) * sizeof(Slot) > kKeptBytesLimit)
        std::free(storage);
    else
        keptStorage.replace(storage, capacity);
}

EdgeLookup::EdgeLookup(int expected, int vertexCount)
{
    if (vertexCount <= 0)
        vertexCount = expected / 2;
    const int tableSize = powerOfTwoAtLeast(expected + expected / 2);
    // The vertices' storage split into stretches, each given an equal share
    // of the whole table. A share rounded down to a power of two would leave
    // up to half the table unused and the rest near three quarters full,
    // where a vertex's edges spill past its nearby slots: each spilled probe
    // is a cache miss.
    const int64_t storage = int64_t(vertexCount) * int64_t(sizeof(Vertex));
    const int64_t stretchCount = (storage >> kStretchShift) + 1;
    blockSlots = int(std::max<int64_t>(1, tableSize / stretchCount));
    stretches.reserve(powerOfTwoAtLeast(int(2 * stretchCount)));
    stretches.resize(stretches.capacity);
    rehash(tableSize);
}

EdgeLookup::~EdgeLookup()
{
    giveBack(slots, slotCapacity);
}

int EdgeLookup::stretchSlotOf(uintptr_t key) const
{
    const int mask = stretches.count - 1;
    int slot = static_cast<int>((key * 0x9e3779b97f4a7c15ull) >> 32) & mask;
    while (stretches[slot].block >= 0 && stretches[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

int EdgeLookup::blockOf(const Vertex* vertex) const
{
    return stretches[stretchSlotOf(reinterpret_cast<uintptr_t>(vertex) >> kStretchShift)].block;
}

int EdgeLookup::assignBlock(const Vertex* vertex)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(vertex) >> kStretchShift;
    int slot = stretchSlotOf(key);
    if (stretches[slot].block >= 0)
        return stretches[slot].block;
    if (3 * (blocksGiven + 1) > 2 * stretches.count) {
        Array<Stretch> old(std::move(stretches));
        stretches.reserve(old.count * 2);
        stretches.resize(stretches.capacity);
        for (const Stretch& entry : old)
            if (entry.block >= 0)
                stretches[stretchSlotOf(entry.key)] = entry;
        slot = stretchSlotOf(key);
    }
    stretches[slot].key = key;
    stretches[slot].block = blocksGiven;
    return blocksGiven++;
}

int EdgeLookup::slotOf(const Vertex* low, const Vertex* high, int block) const
{
    const int mask = slotCount - 1;
    auto holdsOther
        = [&](int slot) { return slots[slot].edge && (slots[slot].low != low || slots[slot].high != high); };
    const uintptr_t offset = reinterpret_cast<uintptr_t>(low) & ((uintptr_t(1) << kStretchShift) - 1);
    const uintptr_t share = uintptr_t(blockSlots);
    int slot = static_cast<int>(
        (uintptr_t(block) * share + ((offset * share) >> kStretchShift)) & static_cast<uintptr_t>(mask));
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
    // Every registered pair gave its lower end's stretch a block.
    const int block = blockOf(a);
    return block < 0 ? nullptr : slots[slotOf(a, b, block)].edge;
}

EdgeLookup::Slot& EdgeLookup::slotForAdding(const Vertex* a, const Vertex* b)
{
    // Linear probing stays short below two thirds full.
    if (3 * (used + 1) > 2 * slotCount)
        rehash(slotCount * 2);
    order(a, b);
    Slot& slot = slots[slotOf(a, b, assignBlock(a))];
    if (!slot.edge) {
        slot.low = a;
        slot.high = b;
    }
    return slot;
}

void EdgeLookup::add(Edge* edge)
{
    findOrAdd(edge->vertex1, edge->vertex2, [edge] { return edge; });
}

void EdgeLookup::rehash(int newSlotCount)
{
    Slot* old = slots;
    const int oldCount = slotCount;
    const int oldCapacity = slotCapacity;
    slots = takeSlots(newSlotCount, slotCapacity);
    // Each block grows with the table, so the nearby slots keep their share.
    if (oldCount > 0)
        blockSlots *= newSlotCount / oldCount;
    slotCount = newSlotCount;
    for (int i = 0; i < oldCount; ++i)
        if (old[i].edge)
            slots[slotOf(old[i].low, old[i].high, blockOf(old[i].low))] = old[i];
    if (old)
        giveBack(old, oldCapacity);
}
