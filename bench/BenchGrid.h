// The n x n quad grid the benches load their meshes with: (n + 1)^2
// vertices at unit spacing in the plane z = 0, row by row, and n x n quads
// facing +z; edges are not built.
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

inline void addGrid(InnerShape& mesh, int n)
{
    mesh.vertices.reserve((n + 1) * (n + 1));
    mesh.faces.reserve(n * n);
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n; ++column)
            mesh.addVertex(ObjectPool<Vertex>::create(float(column), float(row), 0.0f));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            mesh.addFace(ObjectPool<Face>::create(
                mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + n + 2], mesh.vertices[a + n + 1]));
        }
    }
}
