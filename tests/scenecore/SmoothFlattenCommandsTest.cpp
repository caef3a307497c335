// Smooth and Flatten through the dispatcher on a cube: where the vertices go
// and that one Undo brings them back.
#include "core/Face.h"
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs Smooth and Flatten on a cube and compares vertex positions before the command, after it and
// after Undo. The helpers here turn positions into numbers to compare: a flattened vertex has a
// zero dot product between its offset from the plane and the plane's direction, and a moved one
// has an offset of some length. CommandSceneTest supplies the cube, the selection calls and the
// edit history. Start positions are copied as points, because the commands move the vertices in
// place.
float dot(const Point3D& a, const Point3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Vertex has a minus of its own, for vertices only.
Point3D offset(const Point3D& from, const Point3D& to)
{
    // Points from the first argument to the second: (1, 0, 0) and (3, 0, 0) give (2, 0, 0).
    return to.minus(from);
}

float length(const Point3D& p)
{
    return std::sqrt(dot(p, p));
}

using SmoothFlattenCommands = CommandSceneTest;

} // namespace

TEST_F(SmoothFlattenCommands, SmoothPullsAVertexInAndLeavesTheOthers)
{
    Shape* box = cube();
    Vertex* corner = box->vertices[0];
    const Point3D start = *corner;
    const Point3D other = *box->vertices[1];
    selectIn(kVertexMode, { corner });
    // Counted relative to here, so steps recorded while setting up do not matter.
    const int steps = edits.undoCount();
    run(Command::Smooth);
    // Length is taken from the origin, so a corner pulled towards its neighbours gets shorter. The
    // margin keeps rounding from passing as a move.
    EXPECT_LT(length(*corner), length(start) - 1e-3f) << "towards its neighbours, inside the cube";
    EXPECT_EQ(box->vertices[1]->x, other.x);
    EXPECT_EQ(box->vertices[1]->y, other.y);
    EXPECT_EQ(box->vertices[1]->z, other.z);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    run(Command::Undo);
    // Exact comparison: undo has to restore the stored position, not compute it back.
    EXPECT_EQ(corner->x, start.x);
    EXPECT_EQ(corner->y, start.y);
    EXPECT_EQ(corner->z, start.z);
}

TEST_F(SmoothFlattenCommands, FlattenPressesTheVerticesOntoThePlaneAcrossItsAxis)
{
    Shape* box = cube();
    Edge* shared = box->faces[0]->corners[0].edge;
    Face* sides[2] = { shared->faces[0], shared->faces[1] };
    // The faces meet at a right angle, so normals (1, 0, 0) and (0, 1, 0) would give about (0.707,
    // 0.707, 0), between the two.
    const Point3D diagonal = sides[0]->normal.plus(sides[1]->normal).normalized();
    const struct {
        int axis;
        Point3D direction;
        bool twoFaces;
    } cases[] = {
        { 3, Point3D(1, 0, 0), false },
        { 4, Point3D(0, 1, 0), false },
        { 5, Point3D(0, 0, 1), false },
        { 6, diagonal, true },
    };
    for (const auto& c : cases) {
        // Written straight into the preference, before Flatten reads it.
        SCOPED_TRACE(c.axis);
        *application.preferences().prefIntAddress(SettingsGroup::Flatten, "Axis") = c.axis;
        if (c.twoFaces)
            selectIn(kFaceMode, { sides[0], sides[1] });
        else
            selectInOrder({ box });
        const Array<Vertex*> moving = selection.selectedVertices();
        ASSERT_GT(moving.count, 0);
        Point3D centre(0, 0, 0);
        for (const Vertex* vertex : moving)
            centre = centre.plus(*vertex);
        // The mean of the selected vertices, taken before they move. The plane is expected to pass
        // through it.
        centre = centre.scaled(1.0f / float(moving.count));
        const Point3D start = *moving[0];

        run(Command::Flatten);
        for (const Vertex* vertex : moving)
            EXPECT_NEAR(dot(offset(centre, *vertex), c.direction), 0, 1e-4f);
        EXPECT_GT(length(offset(start, *moving[0])), 1e-3f);
        // Also resets the cube, so the next axis starts from the same shape.
        run(Command::Undo);
        EXPECT_NEAR(length(offset(start, *moving[0])), 0, 1e-6f);
    }
}

TEST_F(SmoothFlattenCommands, FlattenAlongLocalXFollowsTheManipulatorFrame)
{
    Shape* box = cube();
    selectInOrder({ box });
    // Copied before the command runs, so the check uses the frame that Flatten started with.
    const Point3D x = *controller.toolManager().manipulationContext().xAxis();
    run(Command::Flatten);
    // Any flattened vertex will do as the point on the plane: if all lie in it, no offset between
    // two of them has a part along x.
    const Point3D first = *box->vertices[0];
    for (const Vertex* vertex : box->vertices)
        EXPECT_NEAR(dot(offset(first, *vertex), x), 0, 1e-4f);
}
