// Bands of quads for loop and ring walks: rows x columns quads at unit
// spacing in z = 0, or, closed, wrapped round the z axis into the side of a
// cylinder without caps. Vertices row by row, faces row by row.
#pragma once

#include "support/MeshFixtures.h"

#include <cmath>

namespace quad_bands {

struct Band {
    int columns = 0;
    int rows = 0;
    bool closed = false;

    int verticesPerRow() const { return closed ? columns : columns + 1; }
    Vertex* vertex(const InnerShape& mesh, int column, int row) const
    {
        return mesh.vertices[row * verticesPerRow() + column % verticesPerRow()];
    }
    Face* face(const InnerShape& mesh, int column, int row) const { return mesh.faces[row * columns + column]; }
    // The side of the quad at (column, row) along the row, at its bottom.
    Edge* rowEdge(const InnerShape& mesh, int column, int row) const
    {
        return mesh.findEdge(vertex(mesh, column, row), vertex(mesh, column + 1, row));
    }
    // The side across the row, on the left of the quad at (column, row).
    Edge* columnEdge(const InnerShape& mesh, int column, int row) const
    {
        return mesh.findEdge(vertex(mesh, column, row), vertex(mesh, column, row + 1));
    }
};

inline Band buildBand(InnerShape& mesh, int columns, int rows, bool closed)
{
    const Band band{columns, rows, closed};
    mesh.vertices.reserve(band.verticesPerRow() * (rows + 1));
    mesh.faces.reserve(columns * rows);
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < band.verticesPerRow(); ++column) {
            const float angle = 2 * 3.14159265f * float(column) / float(columns);
            if (closed)
                mesh_fixtures::addVertex(mesh, std::cos(angle), std::sin(angle), float(row));
            else
                mesh_fixtures::addVertex(mesh, float(column), float(row), 0);
        }
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            mesh.addFace(ObjectPool<Face>::create(band.vertex(mesh, column, row), band.vertex(mesh, column + 1, row),
                                                  band.vertex(mesh, column + 1, row + 1),
                                                  band.vertex(mesh, column, row + 1)));
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    return band;
}

} // namespace quad_bands
