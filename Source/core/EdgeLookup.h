// Finds the edge joining two vertices in constant time: the edge builders
// look up every corner, so a per-vertex scan would grow with the valence.
#pragma once

#include "core/Array.h"

#include <cstdint>

class Edge;
class Vertex;

// Open addressing keyed by the unordered pair of end vertices. The keys sit
// in the slots, so a probe reads no edge: on large meshes every extra
// pointer followed is a cache miss. Only the first edge registered for a
// pair is found.
//
// A slot holds its pair as two 32-bit vertex keys instead of two
// pointers, two thirds of the bytes for the same fill: the table lives
// beside all the edges being made, so its size adds straight to the peak
// of an import. The callers number their vertices only after the edges
// are derived, so the key comes from where the vertex is stored: its
// stretch's block and its place in the stretch. With vertices 8-byte
// aligned that tells apart 2^19 stretches, 32 GiB of vertex storage; past
// that it fails as an allocation does rather than mixing up pairs.
//
// Probing starts at a few slots placed by where one end is stored, the end
// a hash of the pair picks: the pools hand out vertices in runs of
// adjacent storage and faces run over neighbouring vertices, so
// consecutive look-ups mostly hit cache lines already loaded, and each
// vertex places about half its pairs whatever order its neighbours lie
// in. Each stretch of vertex storage gets a block of the table of its own,
// in the order the stretches are first seen, so storage scattered over the
// address space does not fold onto the same slots. Past the nearby slots
// probing goes on from a well-mixed slot, so the many edges of one vertex
// (the centre of a fan) do not pile up in one run.
//
// Edits derive edges again and again, so the last slot table's storage is
// kept for the next lookup, unless it is far larger than the next one
// needs. A large mesh's table (tens of megabytes) goes back to the system
// when its lookup ends instead: kept, it would weigh on the mesh's
// footprint until the next build (see EdgeLookup.cpp).
class EdgeLookup {
public:
    // Sized for about expected distinct pairs among about vertexCount
    // vertices (0: about half as many as pairs); grows beyond that as needed.
    explicit EdgeLookup(int expected, int vertexCount = 0);
    ~EdgeLookup();
    EdgeLookup(const EdgeLookup&) = delete;
    EdgeLookup& operator=(const EdgeLookup&) = delete;

    // The registered edge joining a and b in either direction, or null.
    Edge* find(const Vertex* a, const Vertex* b) const;
    // Registers the edge under its two ends unless the pair already has one.
    void add(Edge* edge);
    // The registered edge joining a and b in either direction; when there is
    // none, registers and answers make(), an edge joining them. One probe
    // where find followed by add would take two.
    template <class Make> Edge* findOrAdd(const Vertex* a, const Vertex* b, Make make);

private:
    struct Slot {
        uint64_t pair = 0; // the lower end's key in the high half
        Edge* edge = nullptr;
    };
    // A stretch of vertex storage and the table block it was given.
    struct Stretch {
        uintptr_t key = 0;
        int block = -1;
    };

    static constexpr int kStretchShift = 16;
    static constexpr int kNearbySlots = 4;

    // The block of the stretch holding the vertex; -1 when it has none.
    int blockOf(const Vertex* vertex) const;
    int stretchSlotOf(uintptr_t key) const;
    int assignBlock(const Vertex* vertex);
    // The block of the stretch, given it now when it has none.
    int givenBlock(uintptr_t key);
    static uint32_t keyOf(const Vertex* vertex, int block);
    // The pair of a and b (ordered) within the blocks of their stretches.
    static uint64_t pairOf(const Vertex* low, int lowBlock, const Vertex* high, int highBlock);
    int slotOf(uint64_t pair) const;
    // The slot of the pair, growing the table first when a new pair would
    // pass two thirds full; an empty slot comes with the pair written in.
    Slot& slotForAdding(const Vertex* a, const Vertex* b);
    void rehash(int newSlotCount);
    // The storage kept from the last lookup, shared by every lookup.
    struct KeptStorage;
    static KeptStorage keptStorage;
    // Storage for at least count empty slots (capacity: how many it holds),
    // the kept storage when it suits; giveBack offers storage for keeping.
    static Slot* takeSlots(int count, int& capacity);
    static void giveBack(Slot* storage, int capacity);

    Slot* slots = nullptr;
    int slotCount = 0;
    int slotCapacity = 0;
    int used = 0;
    int blockSlots = 1; // slots in each stretch's block
    int tableBlocks = 1; // blocks the table holds; later stretches share them
    Array<Stretch> stretches; // size a power of two
    Stretch recent[2]; // the stretches of the last two vertices given blocks
    int blocksGiven = 0;
};

template <class Make> Edge* EdgeLookup::findOrAdd(const Vertex* a, const Vertex* b, Make make)
{
    Slot& slot = slotForAdding(a, b);
    if (!slot.edge) {
        slot.edge = make();
        ++used;
    }
    return slot.edge;
}
