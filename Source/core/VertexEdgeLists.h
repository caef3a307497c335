// The edges at each vertex of a mesh, in flat arrays: one pass builds them,
// whatever the valences, without an allocation per vertex.
#pragma once

#include "core/Array.h"

class Edge;
class Vertex;

class VertexEdgeLists {
public:
    // Sets each vertex's index to its array position and lists every edge at
    // its first end, then at its second (a self-loop twice at its vertex).
    // Ends that are not vertices of the array are not listed.
    VertexEdgeLists(const Array<Vertex*>& vertices, const Array<Edge*>& edges);

    int countAt(int vertexIndex) const { return offsets[vertexIndex + 1] - offsets[vertexIndex]; }
    Edge* edgeAt(int vertexIndex, int k) const { return listed[offsets[vertexIndex] + k]; }
    // The position of the vertex in the array it was built from, -1 when absent.
    int slotOf(const Vertex* vertex) const;

private:
    const Array<Vertex*>& vertices;
    Array<int> offsets;
    Array<Edge*> listed;
};
