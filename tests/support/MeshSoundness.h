// Checks of a whole mesh's soundness: finite numbers, real faces, edges
// with two faces, consistent winding and the sign of the enclosed volume.
#pragma once

#include "core/InnerShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace mesh_soundness {

inline bool finite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Positions, normals and texture coordinates are all finite numbers.
inline ::testing::AssertionResult allFinite(const InnerShape& mesh)
{
    for (const Vertex* vertex : mesh.vertices)
        if (!finite(*vertex) || !finite(vertex->normalVector()))
            return ::testing::AssertionFailure() << "vertex " << mesh.vertices.indexOf(const_cast<Vertex*>(vertex));
    for (const Face* face : mesh.faces) {
        if (!finite(face->normal))
            return ::testing::AssertionFailure() << "face normal";
        for (const FaceCorner& corner : face->corners)
            if (!std::isfinite(corner.u) || !std::isfinite(corner.v) || !std::isfinite(corner.w))
                return ::testing::AssertionFailure() << "texture coordinates";
    }
    return ::testing::AssertionSuccess();
}

// Every face has at least three corners, on distinct vertices.
inline ::testing::AssertionResult realFaces(const InnerShape& mesh)
{
    for (int f = 0; f < mesh.faces.count; ++f) {
        const Array<FaceCorner>& corners = mesh.faces[f]->corners;
        if (corners.count < 3)
            return ::testing::AssertionFailure() << "face " << f << " has " << corners.count << " corners";
        for (int i = 0; i < corners.count; ++i)
            for (int j = i + 1; j < corners.count; ++j)
                if (corners[i].vertex == corners[j].vertex)
                    return ::testing::AssertionFailure() << "face " << f << " repeats a vertex";
    }
    return ::testing::AssertionSuccess();
}

// Every edge has two faces (one when open is allowed and it lies on the
// border), and the two faces run along it in opposite directions, so the
// faces agree on which side is outside.
inline ::testing::AssertionResult consistentlyWound(const InnerShape& mesh, bool closed)
{
    std::map<std::pair<const Vertex*, const Vertex*>, int> sides;
    for (const Face* face : mesh.faces) {
        const Array<FaceCorner>& corners = face->corners;
        for (int i = 0; i < corners.count; ++i)
            ++sides[{corners[i].vertex, corners[(i + 1) % corners.count].vertex}];
    }
    for (const auto& side : sides) {
        if (side.second != 1)
            return ::testing::AssertionFailure() << "a side runs " << side.second << " times the same way";
        const bool paired = sides.count({side.first.second, side.first.first}) == 1;
        if (closed && !paired)
            return ::testing::AssertionFailure() << "a side without its opposite";
    }
    for (const Edge* edge : mesh.edges) {
        const int faces = edge->faces.count;
        if (faces > 2 || faces < (closed ? 2 : 1))
            return ::testing::AssertionFailure() << "an edge with " << faces << " faces";
    }
    return ::testing::AssertionSuccess();
}

// The volume the faces enclose, positive when they face outward.
inline double signedVolume(const InnerShape& mesh)
{
    double volume = 0;
    for (const Face* face : mesh.faces) {
        const Array<FaceCorner>& corners = face->corners;
        const Point3D& a = *corners[0].vertex;
        for (int i = 1; i + 1 < corners.count; ++i)
            volume += Point3D::tripleProduct(a, *corners[i].vertex, *corners[i + 1].vertex);
    }
    return volume / 6;
}

} // namespace mesh_soundness
