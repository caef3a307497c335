// Choosing and constraining the manipulators in the real main window with
// the shipped keys: the hidden and snapping manipulators, a held key that
// switches only while held, drags constrained to one axis, a tweak of the
// vertex under the pointer, edit mode and the frame turned onto a normal.
#include "ShippedWindowTest.h"

#include "core/Face.h"
#include "display/Camera.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/PointExpect.h"

#include <QKeyEvent>

#include <cmath>

namespace {

// Sends key and pointer events to the viewport, then checks the current manipulator, the selection
// and the cube's vertices. The drag tests take positions() before and after a drag and compare
// them vertex by vertex, then expect Ctrl+Z to restore the first set. They start with
// cubeInPerspective(), because the points they project depend on the view it makes active. A test
// that calls holdKey() sends the key's release itself, so that it can look at the state in
// between.
class ToolActivationInWindow : public ShippedWindowTest {
protected:
    // Shift+C makes a cube, selected; the pane under the pointer shows it
    // in perspective.
    Shape& cubeInPerspective()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        EXPECT_EQ(shapes().count, 1);
        // The pointer goes into a pane first, since the camera set next applies to the active
        // view.
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        display().setActiveViewCamera(kPerspectiveView);
        viewport().update();
        // Runs the repaint asked for above before a test projects points into the pane.
        QApplication::processEvents();
        return *shapes()[0];
    }
    // Pressed, repeated by the keyboard, then released.
    void holdKey(Qt::Key key)
    {
        QTest::keyPress(&viewport(), key);
        // The last argument marks the event as an auto-repeat, as a keyboard sends while a key
        // stays down.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&viewport(), &repeat);
    }
    SceneSelectionManager& selection() { return controller().selectionManager(); }
    Point3D frameY()
    {
        const Vertex* y = tools().manipulationContext().yAxis();
        return Point3D(y->x, y->y, y->z);
    }
};

TEST_F(ToolActivationInWindow, QAndShiftWChooseTheHiddenAndSnappingManipulatorsAndAHeldKeySwitchesWhileHeld)
{
    key(Qt::Key_Q);
    EXPECT_EQ(tools().manipulatorKind(), kNoManipulator);
    ASSERT_EQ(tools().activeTools().count, 1);
    EXPECT_EQ(tools().activeTools()[0], &tools().hiddenMoveManipulator());
    key(Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(tools().manipulatorKind(), kSnapManipulator);
    key(Qt::Key_W);
    EXPECT_EQ(tools().manipulatorKind(), kMoveManipulator);

    // W has just chosen the move manipulator, so that is the one the release must bring back.
    holdKey(Qt::Key_E);
    EXPECT_EQ(tools().manipulatorKind(), kRotateManipulator) << "while E is held";
    QTest::keyRelease(&viewport(), Qt::Key_E);
    EXPECT_EQ(tools().manipulatorKind(), kMoveManipulator) << "the release brings the move manipulator back";
    // The held key's manipulator must not stay active beside the one that came back.
    ASSERT_EQ(tools().activeTools().count, 1);

    key(Qt::Key_E);
    EXPECT_EQ(tools().manipulatorKind(), kRotateManipulator) << "a tap leaves it";
}

TEST_F(ToolActivationInWindow, XYAndZConstrainTheNextDragAnywhereToTheirAxis)
{
    Shape& cube = cubeInPerspective();
    // Nothing under the pointer takes the press: only the constraint decides.
    key(Qt::Key_Q);
    const QPoint from = widgetPoint(Point3D(0, 0, 0)) + QPoint(-15, 10);
    ASSERT_TRUE(inActivePane(from));
    const struct {
        Qt::Key key;
        int axis;
    } constraints[] = { { Qt::Key_X, 0 }, { Qt::Key_Y, 1 }, { Qt::Key_Z, 2 } };
    // Each round ends with an undo, so all three axes are tried from the same cube. Z is both a
    // constraint and, with Ctrl, the undo key; the modifier tells them apart.
    for (const auto& c : constraints) {
        const std::vector<Point3D> start = positions(cube);
        key(c.key);
        // The path runs 40 pixels right and 24 down, so that a drag which ignored the constraint
        // would show up on another axis.
        leftDrag({ from, from + QPoint(10, 6), from + QPoint(30, 18), from + QPoint(40, 24) });
        const std::vector<Point3D> moved = positions(cube);
        // The first vertex gives the distance and every vertex must match it, so the test needs no
        // fixed ratio of pixels to world units.
        const float travel = (&moved[0].x)[c.axis] - (&start[0].x)[c.axis];
        EXPECT_GT(std::fabs(travel), 0.01f) << "key " << c.key;
        for (size_t i = 0; i < moved.size(); ++i) {
            Point3D expected = start[i];
            (&expected.x)[c.axis] += travel;
            EXPECT_POINT_NEAR(moved[i], expected, 1e-4f) << "key " << c.key << ": only along its axis";
        }
        key(Qt::Key_Z, Qt::ControlModifier);
        const std::vector<Point3D> back = positions(cube);
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_POINT_NEAR(back[i], start[i], 1e-4f) << "Ctrl+Z after key " << c.key;
    }
}

TEST_F(ToolActivationInWindow, ACtrlAltDragTweaksTheVertexUnderThePointerAndLetsItGo)
{
    Shape& cube = cubeInPerspective();
    key(Qt::Key_1);
    // With nothing selected, the tweak has to find its vertex from the pointer alone.
    ASSERT_EQ(selection().selectedVertices().count, 0);
    // The corner nearest the camera cannot be hidden behind the cube.
    Vertex* nearest = nullptr;
    // Window depths run from 0 to 1, so starting at 2 lets the first corner projected replace it
    // and nearest is set.
    float nearestDepth = 2;
    viewport().makeCurrent();
    for (Vertex* vertex : cube.vertices) {
        Point3D window;
        ASSERT_TRUE(display().activeViewport()->project(Point3D(vertex->x, vertex->y, vertex->z), window));
        if (window.z < nearestDepth) {
            nearestDepth = window.z;
            nearest = vertex;
        }
    }
    const QPoint corner = widgetPoint(Point3D(nearest->x, nearest->y, nearest->z));
    ASSERT_TRUE(inActivePane(corner));
    const std::vector<Point3D> start = positions(cube);

    const Qt::KeyboardModifiers tweak = Qt::ControlModifier | Qt::AltModifier;
    // The hover comes before the press, with the modifiers already down, so the corner is under
    // the pointer when the drag starts.
    moveTo(corner, Qt::NoButton, tweak);
    leftDrag({ corner, corner + QPoint(2, 0), corner + QPoint(20, 10), corner + QPoint(40, 20) }, tweak);

    const std::vector<Point3D> moved = positions(cube);
    for (int i = 0; i < cube.vertices.count; ++i) {
        if (cube.vertices[i] == nearest)
            EXPECT_GT(moved[i].minus(start[i]).length(), 0.05f) << "the corner follows the pointer";
        else
            EXPECT_POINT_NEAR(moved[i], start[i]) << "vertex " << i << " stays";
    }
    EXPECT_EQ(selection().selectedVertices().count, 0) << "the tweaked vertex is not left selected";
    EXPECT_FALSE(tools().manipulatorsSuppressed());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_POINT_NEAR(positions(cube)[cube.vertices.indexOf(nearest)], start[cube.vertices.indexOf(nearest)])
        << "Ctrl+Z puts it back";
}

TEST_F(ToolActivationInWindow, OTurnsTheFrameOntoTheFaceNormalAndBackAndInsertTogglesEditMode)
{
    Shape& cube = cubeInPerspective();
    key(Qt::Key_3);
    // The side facing +X: its normal is not the world's Y.
    Face* side = nullptr;
    // A cube's other sides have a normal x of 0 or -1, so only the +X side passes 0.9.
    for (Face* face : cube.faces)
        if (face->normal.x > 0.9f)
            side = face;
    ASSERT_NE(side, nullptr);
    Array<Geometry*> chosen;
    chosen.append(side);
    // Selected through the manager and not by a click, so the side need not be visible in the
    // pane.
    selection().selectElements(chosen);
    ASSERT_EQ(selection().selectedFaces().count, 1);

    // With the normal at (1, 0, 0), the frame's Y axis turns from (0, 1, 0) onto world X; the
    // second O must turn it back.
    key(Qt::Key_O);
    EXPECT_EQ(tools().autoOrientMode(), kOrientNormal);
    EXPECT_POINT_NEAR(frameY(), Point3D(1, 0, 0), 1e-4f) << "Y along the face normal";
    key(Qt::Key_O);
    EXPECT_EQ(tools().autoOrientMode(), kOrientWorld);
    EXPECT_POINT_NEAR(frameY(), Point3D(0, 1, 0), 1e-4f);

    // The mode is a global that outlives the fixture, so the second press also leaves it off for
    // later tests.
    key(Qt::Key_Insert);
    EXPECT_TRUE(manipulatorEditMode);
    key(Qt::Key_Insert);
    EXPECT_FALSE(manipulatorEditMode);
}

} // namespace
