// What every mesh a reader makes must hold, however damaged its file was:
// faces of three corners or more, corners and edges that agree and name only
// the mesh's own elements, and finite coordinates; and it must stand being
// subdivided.
#pragma once

#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace read_mesh_checks {

inline ::testing::AssertionResult soundlyRead(const InnerShape& mesh)
{
    for (int v = 0; v < mesh.vertices.count; ++v)
        if (!mesh_soundness::finite(*mesh.vertices[v]))
            return ::testing::AssertionFailure() << "vertex " << v << " is not finite";
    for (int f = 0; f < mesh.faces.count; ++f) {
        const Array<FaceCorner>& corners = mesh.faces[f]->corners;
        if (corners.count < 3)
            return ::testing::AssertionFailure() << "face " << f << " has " << corners.count << " corners";
        for (const FaceCorner& corner : corners)
            if (!mesh_soundness::finite(Point3D(corner.u, corner.v, corner.w)))
                return ::testing::AssertionFailure() << "face " << f << " has texture coordinates that are not finite";
    }
    return mesh_invariants::holds(mesh);
}

// A model file's reader leaves no point that no side or line ends at (what
// its dropped faces leave), unless points are all a mesh has. Scene files
// keep loose points as the model held them.
inline ::testing::AssertionResult everyPointUsed(const Array<Shape*>& shapes)
{
    for (int s = 0; s < shapes.count; ++s) {
        const Shape& shape = *shapes[s];
        if (shape.edges.isEmpty())
            continue;
        std::unordered_set<const Vertex*> ends;
        for (const Edge* edge : shape.edges)
            ends.insert({ edge->vertex1, edge->vertex2 });
        for (int v = 0; v < shape.vertices.count; ++v)
            if (!ends.count(shape.vertices[v]))
                return ::testing::AssertionFailure() << "vertex " << v << " of shape " << s << " is used by no face or line";
    }
    return ::testing::AssertionSuccess();
}

// Checks every shape of the list (instances have no mesh of their own), then
// subdivides it.
inline ::testing::AssertionResult shapesReadSoundly(const Array<Shape*>& shapes)
{
    for (int s = 0; s < shapes.count; ++s) {
        Shape* shape = shapes[s];
        if (shape->shapeKind() == kShapeKind) {
            ::testing::AssertionResult sound = soundlyRead(*shape);
            if (!sound)
                return sound << " (shape " << s << ")";
        }
        shape->setLevel(2);
    }
    return ::testing::AssertionSuccess();
}

} // namespace read_mesh_checks
