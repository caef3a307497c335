// Per-vertex edge lists as offsets into one array.
#include "core/VertexEdgeLists.h"

#include "core/Edge.h"
#include "core/Vertex.h"

VertexEdgeLists::VertexEdgeLists(const Array<Vertex*>& vertexArray, const Array<Edge*>& edges)
    : vertices(vertexArray)
{
    // slotOf trusts an index only if it leads back to the same vertex, so these are set before any
    // edge is looked up.
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->index = i;
    offsets.reserve(vertices.count + 1);
    offsets.resize(vertices.count + 1);
    // Counts go one place ahead, so the running sum turns them into starts: valences 2, 1, 3 give
    // 0, 2, 1, 3, then 0, 2, 3, 6.
    for (const Edge* edge : edges) {
        for (const Vertex* end : {edge->vertex1, edge->vertex2}) {
            const int slot = slotOf(end);
            if (slot >= 0)
                ++offsets[slot + 1];
        }
    }
    for (int i = 0; i < vertices.count; ++i)
        offsets[i + 1] += offsets[i];
    listed.reserve(offsets[vertices.count]);
    listed.resize(offsets[vertices.count]);
    // A copy serves as write positions, leaving offsets at the starts.
    Array<int> filled(offsets);
    for (Edge* edge : edges) {
        for (const Vertex* end : {edge->vertex1, edge->vertex2}) {
            const int slot = slotOf(end);
            if (slot >= 0)
                listed[filled[slot]++] = edge;
        }
    }
}

int VertexEdgeLists::slotOf(const Vertex* vertex) const
{
    if (!vertex)
        return -1;
    const int slot = vertex->index;
    // The index may be stale or from another array, hence the comparison.
    return slot >= 0 && slot < vertices.count && vertices[slot] == vertex ? slot : -1;
}
