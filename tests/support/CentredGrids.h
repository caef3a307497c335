// Flat grids centred on x = 0, with or without symmetry across that plane,
// and finding their vertices by position.
#pragma once

#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

namespace centred_grids {

// An n x n grid of unit quads from x = -n/2 to n/2 and y = 0 to n (plane
// z = 0), paired across x = 0 when symmetric.
inline void buildCentredGrid(Shape& shape, int n, bool symmetric)
{
    mesh_fixtures::addGrid(shape, n);
    for (Vertex* vertex : shape.vertices)
        vertex->x -= n / 2.0f;
    shape.buildEdgesFromFaces();
    shape.renewNormals();
    if (symmetric) {
        const Point3D origin(0, 0, 0);
        const Point3D normal(1, 0, 0);
        shape.setSymmetryOn(true);
        shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    }
}

// The first vertex exactly at the position, or null.
inline Vertex* vertexAt(const InnerShape& mesh, float x, float y, float z)
{
    for (Vertex* vertex : mesh.vertices)
        if (vertex->x == x && vertex->y == y && vertex->z == z)
            return vertex;
    return nullptr;
}

} // namespace centred_grids
