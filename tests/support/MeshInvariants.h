// The bookkeeping every topology edit must leave behind: each corner's edge
// joins it to the next corner of its loop, each edge lists exactly the faces
// that use it (the owning face for hole sides), border flags match, and
// mirror partners stay within the mesh.
#pragma once

#include "core/Face.h"
#include "core/InnerShape.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace mesh_invariants {

inline ::testing::AssertionResult holds(const InnerShape& mesh)
{
    // Sets, not searches of the arrays: readers' mutation tests check every
    // mesh they read.
    const std::set<const Vertex*> vertices(mesh.vertices.begin(), mesh.vertices.end());
    const std::set<const Edge*> edges(mesh.edges.begin(), mesh.edges.end());
    std::map<const Edge*, std::map<const Face*, int>> uses;
    auto checkLoop = [&](const Face* owner, const Face& loop) -> ::testing::AssertionResult {
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i) {
            const FaceCorner& corner = loop.corners[i];
            const Vertex* next = loop.corners[(i + 1) % n].vertex;
            if (!vertices.count(corner.vertex))
                return ::testing::AssertionFailure() << "corner " << i << " holds a vertex the mesh lacks";
            if (!corner.edge || !edges.count(corner.edge))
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
        if (!vertices.count(edge->vertex1) || !vertices.count(edge->vertex2))
            return ::testing::AssertionFailure() << "edge " << e << " ends on a vertex the mesh lacks";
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

// Every mirror partner is an element of the same mesh, never one given back
// to its pool or left in another mesh, and a mesh whose record says it holds
// no partners holds none. (Partners need not answer each other: a later
// pairing step may take one of them for a third element.)
inline ::testing::AssertionResult partnersAreLive(const InnerShape& mesh)
{
    const std::set<const Vertex*> vertices(mesh.vertices.begin(), mesh.vertices.end());
    const std::set<const Face*> faces(mesh.faces.begin(), mesh.faces.end());
    const char* unrecorded = " holds a mirror partner the mesh's record does not count";
    for (int v = 0; v < mesh.vertices.count; ++v) {
        const Vertex* partner = mesh.vertices[v]->mirrorPartner;
        if (partner && !vertices.count(partner))
            return ::testing::AssertionFailure() << "vertex " << v << "'s mirror partner is not in the mesh";
        if (partner && !mesh.mayHoldMirrorPartners())
            return ::testing::AssertionFailure() << "vertex " << v << unrecorded;
    }
    for (int f = 0; f < mesh.faces.count; ++f) {
        const Face* partner = mesh.faces[f]->mirrorPartner;
        if (partner && !faces.count(partner))
            return ::testing::AssertionFailure() << "face " << f << "'s mirror partner is not in the mesh";
        if (partner && !mesh.mayHoldMirrorPartners())
            return ::testing::AssertionFailure() << "face " << f << unrecorded;
    }
    return ::testing::AssertionSuccess();
}

} // namespace mesh_invariants
