// The bookkeeping every topology edit must leave behind: each corner's edge
// joins it to the next corner of its loop, each edge lists exactly the faces
// that use it (the owning face for hole sides), border flags match.
#pragma once

#include "core/InnerShape.h"

#include <gtest/gtest.h>

#include <map>

namespace mesh_invariants {

inline ::testing::AssertionResult holds(const InnerShape& mesh)
{
    std::map<const Edge*, std::map<const Face*, int>> uses;
    auto checkLoop = [&](const Face* owner, const Face& loop) -> ::testing::AssertionResult {
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i) {
            const FaceCorner& corner = loop.corners[i];
            const Vertex* next = loop.corners[(i + 1) % n].vertex;
            if (!mesh.vertices.contains(corner.vertex))
                return ::testing::AssertionFailure() << "corner " << i << " holds a vertex the mesh lacks";
            if (!corner.edge || !mesh.edges.contains(corner.edge))
                return ::testing::AssertionFailure() << "corner " << i << " holds an edge the mesh lacks";
            if (!(corner.edge->hasVertex(corner.vertex) && corner.edge->hasVertex(next)) || corner.vertex == next)
                return ::testing::AssertionFailure() << "corner " << i << "'s edge does not join it to the next corner";
            ++uses[corner.edge][owner];
        }
        return ::testing::AssertionSuccess();
    };
    for (const Face* face : mesh.faces) {
        auto result = checkLoop(face, *face);
        for (const Face& hole : face->holes)
            if (result)
                result = checkLoop(face, hole);
        if (!result)
            return result << " (face " << mesh.faces.indexOf(const_cast<Face*>(face)) << ")";
    }
    for (int e = 0; e < mesh.edges.count; ++e) {
        const Edge* edge = mesh.edges[e];
        std::map<const Face*, int> listed;
        for (const Face* face : edge->faces)
            ++listed[face];
        if (listed != uses[edge])
            return ::testing::AssertionFailure() << "edge " << e << " lists other faces than use it";
        if (edge->hasFlag(kBorder) != (edge->faces.count < 2))
            return ::testing::AssertionFailure() << "edge " << e << " has a wrong border flag";
    }
    return ::testing::AssertionSuccess();
}

} // namespace mesh_invariants
