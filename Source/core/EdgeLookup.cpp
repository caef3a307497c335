// Hash table of edges by their end vertices.
#include "core/EdgeLookup.h"

#include "core/Edge.h"
#include "core/LargeStorage.h"
#include "core/PrefaultedRegions.h"
#include "core/Vertex.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// The table of a 150k-quad mesh (about 450k slots, 7 MiB) is kept for the
// next build. A larger one goes back to the system at once: a 1M-quad
// mesh's table (48 MiB) would add a tenth to the mesh's own bytes until
// the next build, which maps a fresh one in huge pages at a few faults.
constexpr size_t kKeptBytesLimit = size_t(8) << 20;
// A build that needs less than this share of the kept table releases it:
// after a large mesh the small edits that follow do not hold its table.
constexpr int kKeptOversize = 4;
// Below this a fresh table mostly comes from heap pages already mapped.
constexpr size_t kPopulateBytes = size_t(1) << 20;

constexpr int floorLog2(size_t n)
{
    return n > 1 ? 1 + floorLog2(n / 2) : 0;
}

// Vertices are aligned, so the low bits of their offset in a stretch tell
// nothing apart. The rest also places a vertex in its block finely enough
// for neighbours in storage to start at slots of their own.
constexpr int kPlaceShift = floorLog2(alignof(Vertex));

// Lemire's multiply-high reduction of a 32-bit hash onto [0, range).
int reduce(uint32_t hash, int range)
{
    return static_cast<int>((uint64_t(hash) * uint64_t(range)) >> 32);
}

uint32_t mixPair(uint64_t pair)
{
    pair ^= pair >> 31;
    pair *= 0xbf58476d1ce4e5b9ull;
    pair ^= pair >> 29;
    pair *= 0x94d049bb133111ebull;
    return static_cast<uint32_t>(pair >> 32);
}

// The key of the end whose storage places the pair: either end, by a hash
// of both. Placing by the lower end would tie a vertex's load to how its
// neighbours lie in storage, which follows the pools' hand-out order and
// where their regions start: a grid handed out downwards makes half its
// vertices the lower end of three pairs and half of one, and the threes
// spill past their nearby slots.
uint32_t placingKey(uint64_t pair)
{
    const uint32_t low = static_cast<uint32_t>(pair >> 32);
    const uint32_t high = static_cast<uint32_t>(pair);
    return ((low ^ high) * 0x9e3779b9u) >> 31 ? high : low;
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
        large_storage::give(slots, size_t(capacity) * sizeof(Slot));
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
    // Fresh pages come zero from the kernel and are not written again; a
    // large table is mapped in huge pages.
    const size_t bytes = size_t(count) * sizeof(Slot);
    void* storage = large_storage::takeZeroed(bytes);
    if (!storage)
        throw std::bad_alloc(); // as new[] would
    if (bytes >= kPopulateBytes)
        prefaulted_regions::populate(storage, bytes);
    capacity = count;
    return static_cast<Slot*>(storage);
}

// Given to large storage, a table too large to keep here would only be
// kept there, as resident, for reuse.
void EdgeLookup::giveBack(Slot* storage, int capacity)
{
    const size_t bytes = size_t(capacity) * sizeof(Slot);
    if (bytes > kKeptBytesLimit)
        large_storage::handBack(storage, bytes);
    else
        keptStorage.replace(storage, capacity);
}

EdgeLookup::EdgeLookup(int expected, int vertexCount)
{
    if (vertexCount <= 0)
        vertexCount = expected / 2;
    // Two thirds full at the expected count, where growth would start.
    const int tableSize = std::max(16, expected + expected / 2);
    // The vertices' storage split into stretches, each given an equal share
    // of the whole table. A share rounded down to a power of two would leave
    // up to half the table unused and the rest near three quarters full,
    // where a vertex's edges spill past its nearby slots: each spilled probe
    // is a cache miss.
    const int64_t storage = int64_t(vertexCount) * int64_t(sizeof(Vertex));
    const int64_t stretchCount = (storage >> kStretchShift) + 1;
    blockSlots = int(std::max<int64_t>(1, tableSize / stretchCount));
    tableBlocks = tableSize / blockSlots;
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
    // A face's corners mostly lie in one or two stretches.
    if (key == recent[0].key && recent[0].block >= 0)
        return recent[0].block;
    std::swap(recent[0], recent[1]);
    if (key != recent[0].key || recent[0].block < 0)
        recent[0] = { key, givenBlock(key) };
    return recent[0].block;
}

int EdgeLookup::givenBlock(uintptr_t key)
{
    int slot = stretchSlotOf(key);
    if (stretches[slot].block >= 0)
        return stretches[slot].block;
    // The keys run out past 2^19 stretches. A pool block of vertices spans
    // at most four, so that takes some 20 GB of vertices alone: a mesh the
    // memory could not hold either, and it ends the same way.
    constexpr int64_t kBlockLimit = int64_t(1) << (32 - (kStretchShift - kPlaceShift));
    if (blocksGiven == kBlockLimit)
        throw std::bad_alloc();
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

uint32_t EdgeLookup::keyOf(const Vertex* vertex, int block)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(vertex) & ((uintptr_t(1) << kStretchShift) - 1);
    return (uint32_t(block) << (kStretchShift - kPlaceShift)) | uint32_t(offset >> kPlaceShift);
}

uint64_t EdgeLookup::pairOf(const Vertex* low, int lowBlock, const Vertex* high, int highBlock)
{
    return (uint64_t(keyOf(low, lowBlock)) << 32) | keyOf(high, highBlock);
}

int EdgeLookup::slotOf(uint64_t pair) const
{
    auto holdsOther = [&](int slot) { return slots[slot].edge && slots[slot].pair != pair; };
    constexpr int kPlaceBits = kStretchShift - kPlaceShift;
    const uint32_t placing = placingKey(pair);
    int block = int(placing >> kPlaceBits);
    // Stretches beyond the blocks the table was sized for share them.
    if (block >= tableBlocks)
        block = reduce(uint32_t(block) * 0x9e3779b9u, tableBlocks);
    const uint64_t place = placing & ((uint32_t(1) << kPlaceBits) - 1);
    const uint64_t share = uint64_t(blockSlots);
    int slot = block * blockSlots + static_cast<int>((place * share) >> kPlaceBits);
    for (int probe = 0; probe < kNearbySlots; ++probe) {
        if (!holdsOther(slot))
            return slot;
        if (++slot == slotCount)
            slot = 0;
    }
    slot = reduce(mixPair(pair), slotCount);
    while (holdsOther(slot))
        if (++slot == slotCount)
            slot = 0;
    return slot;
}

Edge* EdgeLookup::find(const Vertex* a, const Vertex* b) const
{
    order(a, b);
    // Every registered pair gave the stretches of its ends a block.
    const int lowBlock = blockOf(a);
    const int highBlock = blockOf(b);
    if (lowBlock < 0 || highBlock < 0)
        return nullptr;
    return slots[slotOf(pairOf(a, lowBlock, b, highBlock))].edge;
}

EdgeLookup::Slot& EdgeLookup::slotForAdding(const Vertex* a, const Vertex* b)
{
    order(a, b);
    const int lowBlock = assignBlock(a);
    const uint64_t pair = pairOf(a, lowBlock, b, assignBlock(b));
    int slot = slotOf(pair);
    // Linear probing stays short below two thirds full. Only a new pair
    // counts: the table is sized to the expected pairs, which the corners
    // keep finding once all are in.
    if (!slots[slot].edge && 3 * (used + 1) > 2 * slotCount) {
        rehash(slotCount * 2);
        slot = slotOf(pair);
    }
    slots[slot].pair = pair;
    return slots[slot];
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
            slots[slotOf(old[i].pair)] = old[i];
    if (old)
        giveBack(old, oldCapacity);
}
