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
