// The vertices one edit merges away, each with the vertex that takes its
// place, applied to the mesh in one pass however many there are.
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"

class VertexMerges {
public:
    VertexMerges();

    // from's place goes to into, or to the vertex into went into itself.
    // A vertex already merged away, or merged into itself, is left alone.
    // Overwrites from's number and key.
    void merge(Vertex* from, Vertex* into);
    bool isMergedAway(const Vertex* vertex) const { return vertex->number == awayMark; }
    // The vertex that ends up holding the vertex's place.
    Vertex* survivorOf(Vertex* vertex);
    bool isEmpty() const { return targets.isEmpty(); }

    // Every edge end and corner (holes too) on a merged-away vertex moves to
    // its survivor, the merged-away vertices leave the vertex array (dropped)
    // and partners pointing at them are cleared. Linear in the mesh.
    void apply(InnerShape& mesh, DroppedElements* dropped);

private:
    int awayMark;
    Array<Vertex*> targets; // by the key of the merged-away vertex
};

// Welds the listed vertices (distinct, of one mesh) as a pass over every
// pair in list order would: a vertex still in place takes in each later one
// still in place no farther away than tolerance (greater than 0). Vertices
// sit in a grid of cells at least tolerance wide, and each is compared only
// with those in its own and the neighbouring cells, so the cost is
// near-linear. Positions do not change; vertices off the finite range never weld.
void weldNearVertices(const Array<Vertex*>& list, float tolerance, VertexMerges& merges);
