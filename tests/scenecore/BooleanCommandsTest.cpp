// Subtract, Combine and Intersect through the dispatcher: the result and the
// originals in the scene, the selection, the refusals and the undo step.
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Runs the boolean commands on two selected shapes and compares the scene, the selection and the
// undo count with what stood before. The fixture supplies an overlapping pair of cubes and a way
// to measure a shape's extent, so a result is recognised by its bounds and not by its exact mesh.
// Selection order matters, because Subtract treats the first and second shape differently. The
// undo count is read after the shapes are in place, so that only the command itself is measured.
class BooleanCommands : public CommandSceneTest {
protected:
    // The cube [-1, 1]^3 and the same cube moved by (1, 0.5, 0.5).
    void addOverlappingCubes(Shape*& left, Shape*& right)
    {
        left = scene.addCube();
        right = scene.addCube();
        // Right then spans 0 to 2 in x and -0.5 to 1.5 in y and z. No face of one cube lies in the
        // plane of a face of the other.
        for (Vertex* vertex : right->vertices)
            vertex->setCoordinates(vertex->x + 1, vertex->y + 0.5f, vertex->z + 0.5f);
        right->renewNormals();
    }

    // The least and greatest coordinate along the axis.
    static std::pair<float, float> range(const Shape& shape, float Point3D::*axis)
    {
        // The bounds start inverted so that the first vertex replaces both. A shape without
        // vertices would return them still inverted.
        std::pair<float, float> bounds(1e9f, -1e9f);
        for (const Vertex* vertex : shape.vertices) {
            bounds.first = std::min(bounds.first, vertex->*axis);
            bounds.second = std::max(bounds.second, vertex->*axis);
        }
        return bounds;
    }
};

TEST_F(BooleanCommands, EachOperationReplacesBothShapesWithTheSelectedResultInOneUndoStep)
{
    // Expected extents in x and y. Subtract cuts one corner out of the left cube, whose bounds
    // stay -1 to 1; Combine reaches from the left cube's -1 to the right cube's 2 and 1.5;
    // Intersect keeps the overlap, 0 to 1 by -0.5 to 1.
    struct Case {
        int command;
        std::pair<float, float> x, y;
    };
    // The second selected shape is taken out of the first. The boolean moves
    // one mesh by a few thousandths to keep faces apart, hence the tolerance.
    const Case cases[] = {
        { commandNumber(Command::BooleanSubtract), { -1, 1 }, { -1, 1 } },
        { commandNumber(Command::BooleanCombine), { -1, 2 }, { -1, 1.5f } },
        { commandNumber(Command::BooleanIntersect), { 0, 1 }, { -0.5f, 1 } },
    };
    for (const Case& c : cases) {
        Shape *left, *right;
        addOverlappingCubes(left, right);
        selectInOrder({ left, right });
        // Read again in each pass, since the undo history is not reset between the cases.
        const int stepsBefore = edits.undoCount();

        run(c.command);
        ASSERT_EQ(objects.allShapesList().count, 1) << c.command;
        Shape* result = objects.allShapesList()[0];
        const std::pair<float, float> x = range(*result, &Point3D::x), y = range(*result, &Point3D::y);
        EXPECT_NEAR(x.first, c.x.first, 0.01f) << c.command;
        EXPECT_NEAR(x.second, c.x.second, 0.01f) << c.command;
        EXPECT_NEAR(y.first, c.y.first, 0.01f) << c.command;
        EXPECT_NEAR(y.second, c.y.second, 0.01f) << c.command;
        ASSERT_EQ(selection.selectedObjects().count, 1);
        EXPECT_EQ(selection.selectedObjects()[0], result);
        EXPECT_EQ(edits.undoCount(), stepsBefore + 1);

        run(Command::Undo);
        ASSERT_EQ(objects.allShapesList().count, 2) << c.command;
        EXPECT_TRUE(objects.allShapesList().contains(left));
        EXPECT_TRUE(objects.allShapesList().contains(right));
        EXPECT_EQ(left->faces.count, 6);
        run(Command::Redo);
        ASSERT_EQ(objects.allShapesList().count, 1);
        // The same object must return, not an equal one computed afresh.
        EXPECT_EQ(objects.allShapesList()[0], result);
        // Without this the next pass would find the old result beside its own and the count of 1
        // would fail.
        objects.clearScene();
    }
}

TEST_F(BooleanCommands, WithoutDeleteOriginalsBothStayUnselectedBesideTheResult)
{
    *controller.applicationManager().preferences().prefBoolAddress(SettingsGroup::Booleans, "Delete Originals") = false;
    Shape *left, *right;
    addOverlappingCubes(left, right);
    selectInOrder({ left, right });

    run(Command::BooleanCombine);
    // Two originals plus the result. The selection has to move from the former to the latter.
    ASSERT_EQ(objects.allShapesList().count, 3);
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(right->isSelected());
    ASSERT_EQ(selection.selectedObjects().count, 1);
    Shape* result = selection.selectedObjects()[0];
    EXPECT_NE(result, left);
    EXPECT_NE(result, right);
    run(Command::Undo);
    EXPECT_EQ(objects.allShapesList().count, 2);
}

TEST_F(BooleanCommands, RefusalsRecordNothingAndLeaveTheShapesAlone)
{
    Shape* cube = scene.addCube();
    Shape* open = ObjectPool<Shape>::create();
    mesh_fixtures::buildOpenBox(*open);
    objects.addShape(open);
    // Taken once before both refusals, so the comparison at the end covers the two together.
    const int stepsBefore = edits.undoCount();

    selectInOrder({ cube });
    run(Command::BooleanSubtract);
    EXPECT_EQ(lastMessage(), "You must select exactly two shapes in order to perform a boolean operation");

    selectInOrder({ cube, open });
    // Drops the message of the first refusal, which would otherwise satisfy the check for a
    // non-empty one.
    window.statusMessages.clear();
    run(Command::BooleanCombine);
    EXPECT_NE(lastMessage(), "");
    EXPECT_EQ(objects.allShapesList().count, 2);
    EXPECT_EQ(cube->faces.count, 6);
    // An open box has five faces, and it must come out of the refused Combine with the same five.
    EXPECT_EQ(open->faces.count, 5);
    EXPECT_EQ(selection.selectedObjects().count, 2);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
}

} // namespace
