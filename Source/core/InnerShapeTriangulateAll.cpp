// Triangulates every face and flags the edges that triangulation added.
#include "core/InnerShape.h"
#include "core/VertexEdgeLists.h"

namespace {

// The neighbours of each vertex through the edges as they stand, kept by
// vertex pointer so that they survive the edges being rebuilt.
class NeighbourRecord {
public:
    explicit NeighbourRecord(const InnerShape& mesh)
        : vertices(mesh.vertices)
    {
        const VertexEdgeLists edgesAt(mesh.vertices, mesh.edges);
        offsets.resize(vertices.count + 1);
        for (int slot = 0; slot < vertices.count; ++slot) {
            offsets[slot] = neighbours.count;
            for (int k = 0; k < edgesAt.countAt(slot); ++k)
                neighbours.append(edgesAt.edgeAt(slot, k)->otherVertex(vertices[slot]));
        }
        offsets[vertices.count] = neighbours.count;
    }

    // Whether an edge joined the two before; needs every vertex's index
    // still at its array position, as the record left it.
    bool wereJoined(const Vertex* a, const Vertex* b) const
    {
        const int slot = a->index;
        if (slot < 0 || slot >= vertices.count || vertices[slot] != a)
            return false;
        for (int k = offsets[slot]; k < offsets[slot + 1]; ++k)
            if (neighbours[k] == b)
                return true;
        return false;
    }

private:
    Array<Vertex*> vertices;
    Array<int> offsets;
    Array<Vertex*> neighbours;
};

} // namespace

void InnerShape::triangulateAll(DroppedElements* dropped)
{
    markChanged();
    const NeighbourRecord before(*this);
    const Array<Face*> all(faces);
    triangulateFaces(all, dropped);
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->index = i;
    for (Edge* edge : edges)
        edge->setFlag(kDiagonal, !before.wereJoined(edge->vertex1, edge->vertex2));
}
