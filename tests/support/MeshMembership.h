// Whether a mesh refers only to its own elements after an edit took some
// out: corners, edge ends, face lists and mirror partners.
#pragma once

#include "core/InnerShape.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <set>

namespace mesh_membership {

// The membership checks alone, without the invariants check's maps of edge
// uses: corners, edge ends and edge face lists refer only to elements still
// in the mesh, and border flags match.
inline ::testing::AssertionResult refersOnlyToMembers(const InnerShape& mesh)
{
    const std::set<const Geometry*> members = [&mesh] {
        std::set<const Geometry*> all(mesh.vertices.begin(), mesh.vertices.end());
        all.insert(mesh.edges.begin(), mesh.edges.end());
        all.insert(mesh.faces.begin(), mesh.faces.end());
        return all;
    }();
    for (const Face* face : mesh.faces)
        for (const FaceCorner& corner : face->corners)
            if (!members.count(corner.vertex) || !members.count(corner.edge))
                return ::testing::AssertionFailure() << "a corner refers to a removed element";
    for (const Edge* edge : mesh.edges) {
        if (!members.count(edge->vertex1) || !members.count(edge->vertex2))
            return ::testing::AssertionFailure() << "an edge ends on a removed vertex";
        for (const Face* face : edge->faces)
            if (!members.count(face))
                return ::testing::AssertionFailure() << "an edge lists a removed face";
        if (edge->hasFlag(kBorder) != (edge->faces.count < 2))
            return ::testing::AssertionFailure() << "a wrong border flag";
    }
    return ::testing::AssertionSuccess();
}

// Mesh invariants, plus: edge ends, mirror partners and vertex face lists
// refer only to elements still in the mesh, and the lists hold no repeats.
inline ::testing::AssertionResult sound(const InnerShape& mesh)
{
    auto result = mesh_invariants::holds(mesh);
    if (!result)
        return result;
    const std::set<const Vertex*> vertices(mesh.vertices.begin(), mesh.vertices.end());
    const std::set<const Edge*> edges(mesh.edges.begin(), mesh.edges.end());
    const std::set<const Face*> faces(mesh.faces.begin(), mesh.faces.end());
    if (vertices.size() != size_t(mesh.vertices.count) || edges.size() != size_t(mesh.edges.count)
        || faces.size() != size_t(mesh.faces.count))
        return ::testing::AssertionFailure() << "an element is listed twice";
    result = refersOnlyToMembers(mesh);
    if (!result)
        return result;
    for (const Face* face : mesh.faces) {
        if (face->mirrorPartner && !faces.count(face->mirrorPartner))
            return ::testing::AssertionFailure() << "a face's partner was removed";
        for (const Face& hole : face->holes)
            if (hole.corners.count == 0)
                return ::testing::AssertionFailure() << "an empty hole stayed";
    }
    for (const Vertex* vertex : mesh.vertices) {
        if (vertex->mirrorPartner && !vertices.count(vertex->mirrorPartner))
            return ::testing::AssertionFailure() << "a vertex's partner was removed";
        for (const Face* face : vertex->faces)
            if (!faces.count(face))
                return ::testing::AssertionFailure() << "a vertex lists a removed face";
    }
    for (int i = 0; i < mesh.vertices.count; ++i)
        if (mesh.vertices[i]->index != i)
            return ::testing::AssertionFailure() << "vertex " << i << " is not renumbered";
    return ::testing::AssertionSuccess();
}

} // namespace mesh_membership
