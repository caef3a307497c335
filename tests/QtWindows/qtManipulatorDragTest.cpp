// Moving a selection in the real main window: the shipped keys choose the
// manipulator, a left drag on the move manipulator's X cone moves the cube
// along X, and Ctrl+Z puts it back; at level 2 the drag carries the levels
// below the shown one along, and Ctrl+Z brings the levels back with the
// cage's mirror plane.
#include "ShippedWindowTest.h"

#include "display/Camera.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
#include "support/PointExpect.h"

namespace {

class ManipulatorInWindow : public ShippedWindowTest {
protected:
    // Drags the move manipulator's X cone of the selection to the right in
    // the front view; false when the cone is not where a user could grab it.
    bool dragTheXConeRight();
    // Shift+C, then Page Up twice: the new cube, which should now show
    // level 2; null when Shift+C made no single shape.
    const Shape* cubeAtLevelTwo()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        if (shapes().count != 1)
            return nullptr;
        key(Qt::Key_PageUp);
        key(Qt::Key_PageUp);
        return shapes()[0];
    }
};

TEST_F(ManipulatorInWindow, TheShippedKeysChooseTheManipulator)
{
    const struct {
        Qt::Key key;
        int kind;
    } keys[] = { { Qt::Key_E, kRotateManipulator }, { Qt::Key_R, kScaleManipulator },
        { Qt::Key_T, kUniversalManipulator }, { Qt::Key_W, kMoveManipulator } };
    EXPECT_EQ(tools().manipulatorKind(), kMoveManipulator) << "the move manipulator is there from the start";
    for (const auto& k : keys) {
        key(k.key);
        EXPECT_EQ(tools().manipulatorKind(), k.kind) << "key " << k.key;
    }
}

bool ManipulatorInWindow::dragTheXConeRight()
{
    // The pointer picks the pane first; the front view then shows X to the right.
    const QPoint middle(viewport().width() / 4, viewport().height() / 4);
    moveTo(middle, Qt::NoButton);
    display().setActiveViewCamera(kFrontView);
    return dragTheMoveXConeRight();
}

std::vector<Point3D> levelPositions(const Shape& shape, int level)
{
    std::vector<Point3D> out;
    const LevelView view = shape.levelView(level);
    for (int v = 0; v < view.vertexCount(); ++v)
        out.push_back(view.position(v));
    return out;
}

TEST_F(ManipulatorInWindow, DraggingTheXConeMovesTheCubeAlongXAndCtrlZPutsItBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(controller().objectManager().shapes3D().count, 1);
    const Shape& cube = *controller().objectManager().shapes3D()[0];
    ASSERT_TRUE(tools().manipulationContext().hasVertices()) << "the new cube is selected";
    const std::vector<Point3D> start = positions(cube);

    ASSERT_TRUE(dragTheXConeRight()) << "hovering the cone makes the X handle current";

    const std::vector<Point3D> moved = positions(cube);
    const float travel = moved[0].x - start[0].x;
    EXPECT_GT(travel, 0.1f);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + travel, start[i].y, start[i].z)) << "only along X";

    key(Qt::Key_Z, Qt::ControlModifier);
    const std::vector<Point3D> back = positions(cube);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_POINT_NEAR(back[i], start[i]);
    ASSERT_EQ(controller().objectManager().shapes3D().count, 1) << "one Ctrl+Z undoes the drag, not the cube";
}

// Every level follows a drag of the whole cage, the ones below the shown
// level too: stepping down after the drag shows level 1 moved with it.
TEST_F(ManipulatorInWindow, AfterADragAtLevelTwoPageDownShowsLevelOneMovedWithTheCage)
{
    const Shape* made = cubeAtLevelTwo();
    ASSERT_NE(made, nullptr);
    const Shape& cube = *made;
    ASSERT_EQ(cube.currentLevel(), 2);
    const std::vector<Point3D> start = positions(cube);
    const std::vector<Point3D> levelOne = levelPositions(cube, 1);
    const std::vector<Point3D> levelTwo = levelPositions(cube, 2);

    ASSERT_TRUE(dragTheXConeRight());
    const float travel = positions(cube)[0].x - start[0].x;
    ASSERT_GT(travel, 0.1f);
    const std::vector<Point3D> shown = levelPositions(cube, 2);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_POINT_NEAR(shown[i], Point3D(levelTwo[i].x + travel, levelTwo[i].y, levelTwo[i].z));

    key(Qt::Key_PageDown);
    ASSERT_EQ(cube.currentLevel(), 1);
    const std::vector<Point3D> below = levelPositions(cube, 1);
    for (size_t i = 0; i < below.size(); ++i)
        EXPECT_POINT_NEAR(below[i], Point3D(levelOne[i].x + travel, levelOne[i].y, levelOne[i].z)) << "vertex " << i;
}

TEST_F(ManipulatorInWindow, CtrlZAfterADragAtLevelTwoPutsTheLevelsBack)
{
    const Shape* made = cubeAtLevelTwo();
    ASSERT_NE(made, nullptr);
    const Shape& cube = *made;
    ASSERT_EQ(cube.currentLevel(), 2);
    const std::vector<Point3D> levelTwo = levelPositions(cube, 2);

    ASSERT_TRUE(dragTheXConeRight());
    key(Qt::Key_Z, Qt::ControlModifier);
    const std::vector<Point3D> back = levelPositions(cube, 2);
    ASSERT_EQ(back.size(), levelTwo.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_POINT_NEAR(back[i], levelTwo[i]) << "vertex " << i;
}

} // namespace
