// The tail every reader's new mesh shares, run as its scope closes.
#include "core/FreshMesh.h"

#include "core/InnerShape.h"

FreshMesh::~FreshMesh()
{
    if (edges == Edges::Derive)
        mesh.buildEdgesFromFaces();
    mesh.renewPositionsAndNormals();
    mesh.centerAxisOnBounds();
}
