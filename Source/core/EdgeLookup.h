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

    int slotOf(const Vertex* low, const Vertex* high) const;
    void rehash(int slotCount);

    Array<Slot> slots; // size a power of two
    int used = 0;
};
