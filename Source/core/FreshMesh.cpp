// The tail every reader's new mesh shares, run as its scope closes.
#include "core/FreshMesh.h"

#include "core/InnerShape.h"

namespace {

// A point no side or line ends at is what a reader left of a face it
// dropped (corners welded into one, too few corners) or an entry no face
// names: nothing the file models. Kept, Select All would take it and every
// export would write it again. A mesh of points alone keeps them.
void dropPointsOffEdges(InnerShape& mesh)
{
    if (mesh.edges.isEmpty())
        return;
    for (Vertex* vertex : mesh.vertices)
        vertex->number = 0;
    for (Edge* edge : mesh.edges) {
        edge->vertex1->number = 1;
        edge->vertex2->number = 1;
    }
    int kept = 0;
    for (Vertex* vertex : mesh.vertices) {
        if (vertex->number == 0)
            vertex->recycle();
        else
            mesh.vertices[kept++] = vertex;
    }
    mesh.vertices.resize(kept);
    mesh.renumberElements();
}

} // namespace

FreshMesh::~FreshMesh()
{
    if (edges == Edges::Derive)
        mesh.buildEdgesFromFaces();
    dropPointsOffEdges(mesh);
    mesh.renewPositionsAndNormals();
    mesh.centerAxisOnBounds();
}
