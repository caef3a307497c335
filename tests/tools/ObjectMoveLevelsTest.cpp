// Moving whole objects that show subdivision levels: the levels' mirror
// planes follow the base's, and the undo step of the move holds nothing of
// the levels themselves.
#include "core/Matrix4.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "shapes/Shape.h"
#include "support/PointExpect.h"
#include "support/SceneFixture.h"
#include "support/ShapeLevelsAccess.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

Point3D position(const Vertex& vertex)
{
    return Point3D(vertex.x, vertex.y, vertex.z);
}

// Gives each test its own scene and moves objects in it through the scene's shared manipulation
// context, so that the undo and redo commands act on real recorded steps.
class ObjectMoveLevels : public ::testing::Test {
protected:
    SceneFixture scene;
    // These references lead from one to the next and start at scene, so the members must stay in
    // this order.
    SceneController& controller = *scene.controller;
    SceneToolManager& tools = controller.toolManager();
    ManipulationContext& context = tools.manipulationContext();

    // The object manipulated alone, as a press on a manipulator leaves it:
    // the undo step recorded, then the context measuring from there.
    void startObjectMove(Shape* object)
    {
        Array<Shape*> objects;
        objects.append(object);
        // The fill comes before the undo step, and the movement after both. The step then holds
        // the object as it was, and one Undo takes back whatever movements follow.
        context.setObjects(objects, object->vertices, true);
        tools.recordMoveUndoAndUpdate(true);
    }
    void run(int id) { controller.runCommand(id, String(), 0, 0, 0); }
    void run(Command command) { run(commandNumber(command)); }

    // Vectors on a few vertices of levels 1 and 2, positions evaluated.
    static void displace(Shape& shape)
    {
        // The levels have to exist before vectors can be put on them, and the renewal at the end
        // has to follow the vectors, so that levelPositions() reads the displaced surface.
        shape.setLevel(2);
        shape.setLevelDisplacement(1, 3, Point3D(0.1f, 0, 0));
        shape.setLevelDisplacement(2, 0, Point3D(0, 0.2f, 0));
        shape.setLevelDisplacement(2, 7, Point3D(0, 0, -0.3f));
        shape.setLevelDisplacement(2, 40, Point3D(0.05f, 0.05f, 0.05f));
        shape.renewPositionsAndNormals();
    }
    static std::vector<Point3D> levelPositions(const Shape& shape, int level)
    {
        std::vector<Point3D> out;
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            out.push_back(view.position(v));
        return out;
    }
    // Counts the vertices for which displacementAt reports a vector; the vector itself is not
    // used.
    static int vectorCount(const Shape& shape, int level)
    {
        int count = 0;
        Point3D vector;
        for (int i = 0; i < levelsOf(shape).levelVertexCount(level); ++i)
            count += levelsOf(shape).displacementAt(level, i, vector) ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(ObjectMoveLevels, ThePlaneFollowsTheMoveItsUndoAndRedoWithLevels)
{
    Shape* cube = scene.addCube();
    cube->setLevel(2);
    ASSERT_EQ(cube->topLevel(), 2);

    startObjectMove(cube);
    context.rotate(Point3D(1, 0, 0), Point3D(0, 0, 1), 90, false);
    // Counts from the start, so the plane's point ends at (0, 3, 0) and not at (1, 4, 0), the
    // offset added to where the turn took it. The normal keeps the turn.
    context.translateFromStart(Point3D(0, 3, 0));
    EXPECT_POINT_NEAR(position(cube->symmetryPlane.planeNormal), Point3D(0, -1, 0));

    // One Undo covers the turn and the shift, since a single step was recorded before them.
    run(Command::Undo);
    EXPECT_POINT_NEAR(position(cube->symmetryPlane.point), Point3D(0, 0, 0));
    run(Command::Redo);
    EXPECT_POINT_NEAR(position(cube->symmetryPlane.point), Point3D(0, 3, 0));
}

// Once a shape's levels are gone, undoing its move leaves another shape's
// plane and levels alone.
TEST_F(ObjectMoveLevels, UndoingAMoveAfterTheLevelsWereRecycledLeavesAnotherShapesLevelAlone)
{
    Shape* moved = scene.addCube();
    Shape* other = scene.addCube();
    moved->setLevel(1);
    startObjectMove(moved);
    context.translateFromStart(Point3D(5, 0, 0));

    // The levels go away between the recorded move and its undo, so the undo has to put the base
    // shape's plane back without them.
    levelsOf(*moved).reset();
    // Set away from the origin, so the check after the undo would notice if this plane were given
    // the values of the moved shape.
    other->symmetryPlane.set(Point3D(0, 0, -2), Point3D(0, 0, 1));
    other->setLevel(1);
    ASSERT_EQ(other->topLevel(), 1);

    run(Command::Undo);
    EXPECT_POINT_NEAR(position(moved->symmetryPlane.point), Point3D(0, 0, 0));
    EXPECT_POINT_NEAR(position(other->symmetryPlane.point), Point3D(0, 0, -2));

    moved->setLevel(1);
}

// Subdivision commutes with turns and scales, so a displaced surface turned
// or scaled whole lies where its own points turned or scaled would.
TEST_F(ObjectMoveLevels, DisplacementTurnsAndScalesWithTheObjectAndComesBackOnUndo)
{
    const struct {
        const char* name;
        // Each case pairs the movement with the same transform as a matrix, both about the world
        // origin. A zero direction stands for scaling evenly in x, y and z.
        std::function<void(ManipulationContext&)> move;
        std::function<void(Matrix4&)> expected;
    } cases[] = {
        { "turn about z", [](ManipulationContext& c) { c.rotate(Point3D(0, 0, 0), Point3D(0, 0, 1), 90, false); },
            [](Matrix4& m) { m.setRotation(Point3D(0, 0, 1), 90); } },
        { "uniform scale", [](ManipulationContext& c) { c.scale(Point3D(0, 0, 0), Point3D(0, 0, 0), 2, false); },
            [](Matrix4& m) { m.setScaleAlongDirection(Point3D(0, 0, 0), 2); } },
        { "scale along x", [](ManipulationContext& c) { c.scale(Point3D(0, 0, 0), Point3D(1, 0, 0), 3, false); },
            [](Matrix4& m) { m.setScaleAlongDirection(Point3D(1, 0, 0), 3); } },
    };
    for (const auto& c : cases) {
        // A new cube for each case, so that the vectors start out the same; startObjectMove then
        // fills the shared context with that cube alone.
        Shape* cube = scene.addCube();
        displace(*cube);
        const std::vector<Point3D> before = levelPositions(*cube, 2);
        const int vectorsBefore = vectorCount(*cube, 1) + vectorCount(*cube, 2);

        startObjectMove(cube);
        c.move(context);
        Matrix4 transform;
        c.expected(transform);
        const std::vector<Point3D> after = levelPositions(*cube, 2);
        // Stops the test on a different count, since the loop below reads both lists by the same
        // index.
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < before.size(); ++i) {
            // Copied because transformPoint changes the point in place, and before is needed again
            // after the undo.
            Point3D expected = before[i];
            transform.transformPoint(expected);
            EXPECT_POINT_NEAR(after[i], expected, 1e-5f) << c.name << ", vertex " << i;
        }
        // A turn or scale changes a vector's value but not which vertices have one: (0.1, 0, 0)
        // scaled by 3 along x becomes (0.3, 0, 0) on the same vertex.
        EXPECT_EQ(vectorCount(*cube, 1) + vectorCount(*cube, 2), vectorsBefore)
            << c.name << ": only the vectors there were move";

        run(Command::Undo);
        // Level positions follow from the base mesh and the vectors, so they match again only if
        // the undo brought back both.
        const std::vector<Point3D> undone = levelPositions(*cube, 2);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_POINT_NEAR(undone[i], before[i], 1e-5f) << c.name << " undone, vertex " << i;
    }
}
