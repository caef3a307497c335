// Finds the edge joining two vertices in constant time: the edge builders
// look up every corner, so a per-vertex scan would grow with the valence.
#pragma once

#include "core/Array.h"

class Edge;
class Vertex;

// Open addressing keyed by the unordered pair of end vertices. The keys sit
// in the slots, so a probe reads no edge: on large meshes every extra
// pointer followed is a cache miss. Only the first edge registered for a
// pair is found.
//
// Probing starts at a few slots placed by the lower end's address: the
// pools hand out vertices in runs of adjacent storage and faces run over
// neighbouring vertices, so consecutive look-ups mostly hit cache lines
// already loaded. Past those, probing goes on from a well-mixed slot, so the
// many edges of one vertex (the centre of a fan) do not pile up in one run.
class EdgeLookup {
public:
    // Sized for about expected distinct pairs; grows beyond that as needed.
    explicit EdgeLookup(int expected);

    // The registered edge joining a and b in either direction, or null.
    Edge* find(const Vertex* a, const Vertex* b) const;
    // Registers the edge under its two ends unless the pair already has one.
    void add(Edge* edge);

private:
    struct Slot {
        const Vertex* low = nullptr;
        const Vertex* high = nullptr;
        Edge* edge = nullptr;
    };

    // About two pairs per vertex and vertices a hundred bytes apart: one
    // vertex's nearby slots start about three slots after its neighbour's.
    static constexpr int kAddressShift = 5;
    static constexpr int kNearbySlots = 4;

    int slotOf(const Vertex* low, const Vertex* high) const;
    void rehash(int slotCount);

    Array<Slot> slots; // size a power of two
    int used = 0;
};
