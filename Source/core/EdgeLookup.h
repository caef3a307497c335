// Finds the edge joining two vertices in constant time: the edge builders
// look up every corner, so a per-vertex scan would grow with the valence.
#pragma once

#include "core/Array.h"

class Edge;
class Vertex;

// Open addressing over the registered edges, keyed by the unordered pair
// of end vertices. Only the first edge registered for a pair is found.
class EdgeLookup {
public:
    // Sized for about expected edges; grows beyond that as needed.
    explicit EdgeLookup(int expected);

    // The registered edge joining a and b in either direction, or null.
    Edge* find(const Vertex* a, const Vertex* b) const;
    // Registers the edge under its two ends.
    void add(Edge* edge);

private:
    int slotOf(const Vertex* a, const Vertex* b) const;
    void rehash(int slotCount);

    Array<Edge*> registered;
    Array<int> slots; // index into registered, -1 when empty; size a power of two
};
