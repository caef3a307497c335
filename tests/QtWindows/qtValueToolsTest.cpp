// The value tools in the real main window: a click selects, the shipped key
// starts the tool, a drag from its handle sets the amount by the pointer's
// horizontal travel, Return keeps the result, and Ctrl+Z takes back the
// drag, then the edit.
#include "ShippedWindowTest.h"
#include "qtVantoApplicationWindow.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "display/Camera.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"

#include <algorithm>
#include <cmath>

namespace {

// Each test starts from one cube seen square on in the front view with no manipulator drawn, so a
// world point on the cube can be turned into a widget point and clicked. Expected positions come
// from half and top, measured on the cube itself, and from the drag's pixels turned into world
// length, so no test depends on a fixed cube size.
class ValueToolsInWindow : public ShippedWindowTest {
protected:
    void SetUp() override
    {
        ShippedWindowTest::SetUp();
        key(Qt::Key_C, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
        cube = shapes()[0];
        // Both maxima start at 0, which works because the cube reaches to positive x and y. Only x
        // is measured for half; the tests use it for z too, so the cube has to be as deep as it is
        // wide and centred on the origin.
        for (const Vertex* vertex : cube->vertices) {
            half = std::max(half, vertex->x);
            top = std::max(top, vertex->y);
        }
        // The pointer picks the pane first; the front view then shows the
        // cube's front face square on.
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        display().setActiveViewCamera(kFrontView);
        // The move manipulator's handles would take the clicks.
        ASSERT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
        repaint();
    }

    SceneSelectionManager& selection() { return controller().selectionManager(); }
    Viewport& pane() { return *display().activeViewport(); }
    void repaint()
    {
        // update() only schedules the paint; processing the events carries it out before the test
        // goes on.
        viewport().update();
        QApplication::processEvents();
    }
    void click(QPoint at)
    {
        moveTo(at, Qt::NoButton);
        QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // A left drag from the tool's handle, travelling right in steps.
    void dragFromHandle(int travel)
    {
        // The handle's place is read once, before the press, because the pivot can move with the
        // drag. The pointer also wobbles in height: a travel of 4 passes (1,1), (2,2), (3,0) and
        // (4,1) and is released at (4,0), so an amount that followed the vertical travel would
        // miss the expected length.
        const QPoint handle = widgetPoint(pivot());
        QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, handle);
        for (int step = 1; step <= travel; ++step)
            moveTo(handle + QPoint(step, step % 3), Qt::LeftButton);
        QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, handle + QPoint(travel, 0));
        // The handle and its label are drawn over the result.
        repaint();
    }
    Point3D pivot() { return Point3D(*tools().manipulationContext().origin()); }
    float worldLength(int pixels)
    {
        // The length is measured at the pivot as it stands at the time of the call, which in these
        // tests is after the drag.
        viewport().makeCurrent();
        return pane().pixelsToWorldLength(float(pixels), pivot());
    }
    // Writes straight into the live preference. The tests store 0 before they press a tool's key,
    // so the edit starts with no offset and the distance measured later comes from the drag alone.
    void setDefaultAmount(int group, float amount)
    {
        *controller().applicationManager().preferences().prefFloatAddress(group, "Default Amount") = amount;
    }
    float highestFrontY() const
    {
        // Only vertices within 0.001 of the front plane count, so those a bevel moves back along
        // the top face drop out. The start of -10 lies below the cube, which stands on the ground,
        // and is returned if no vertex is in the plane.
        float highest = -10;
        for (const Vertex* vertex : cube->vertices)
            if (vertex->z > half - 1e-3f)
                highest = std::max(highest, vertex->y);
        return highest;
    }
    Face* frontFace() const
    {
        // Gives the first face whose normal points almost straight along z, or null when there is
        // none, so the caller has to check it.
        for (Face* face : cube->faces)
            if (face->normal.z > 0.9f)
                return face;
        return nullptr;
    }

    // The tests go on using this pointer after edits and undos, so they rely on both changing the
    // shape in place.
    Shape* cube = nullptr;
    float half = 0; // the cube spans -half to half across x and z
    float top = 0; // and stands on the ground up to top
};

TEST_F(ValueToolsInWindow, BWidensTheClickedEdgeIntoAStripByTheDragAndCtrlZTakesItBack)
{
    key(Qt::Key_2);
    ASSERT_EQ(selection().selectionMode(), kEdgeMode);
    // This point is the middle of the edge, as far as possible from both corners.
    click(widgetPoint(Point3D(0, top, half)));
    ASSERT_EQ(selection().selectedEdges().count, 1) << "the click takes the front face's top edge";
    setDefaultAmount(140, 0);

    key(Qt::Key_B);
    ASSERT_EQ(tools().activeTools().count, 1);
    ASSERT_EQ(tools().activeTools()[0], &tools().bevelManipulator());
    // The key alone already makes the edit: six faces plus the strip, which has no width yet, so
    // the highest front vertex is still at top.
    EXPECT_EQ(cube->faces.count, 7);
    EXPECT_NEAR(highestFrontY(), top, 1e-4f);

    dragFromHandle(12);
    EXPECT_NEAR(highestFrontY(), top - worldLength(12), 1e-3f) << "the strip opens by the travel";
    key(Qt::Key_Return);
    // The hidden move manipulator is what remains active once a tool has ended, so the tests use
    // it as the sign that no value tool is running.
    EXPECT_EQ(tools().activeTools()[0], &tools().hiddenMoveManipulator()) << "Return ends the tool";
    EXPECT_EQ(cube->faces.count, 7) << "and keeps the bevel";

    // The first undo closes the strip to no width again, and the second removes its face and extra
    // vertices. Return must therefore not add an undo step of its own.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(highestFrontY(), top, 1e-4f);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube->faces.count, 6);
    EXPECT_EQ(cube->vertices.count, 8);
}

TEST_F(ValueToolsInWindow, IInsetsTheClickedFaceAndAltEExtrudesItFurtherByTheDrag)
{
    key(Qt::Key_3);
    // Fetched before the click, so that the selected face can be compared by pointer. The same
    // pointer is used to the end: inset and extrusion must keep this face as the inner or outer
    // one and build the new faces around it.
    Face* front = frontFace();
    ASSERT_NE(front, nullptr);
    click(widgetPoint(Point3D(0, top / 2, half)));
    ASSERT_EQ(selection().selectedFaces().count, 1);
    ASSERT_EQ(selection().selectedFaces()[0], front);
    setDefaultAmount(141, 0);

    key(Qt::Key_I);
    ASSERT_EQ(tools().activeTools()[0], &tools().insetManipulator());
    // Less than half the face, so that the rim does not pass its middle.
    dragFromHandle(4);
    const float travel = worldLength(4);
    // The corners lie at plus and minus the same x, so the absolute value lets one expected number
    // serve for both sides.
    for (const FaceCorner& corner : front->corners)
        EXPECT_NEAR(std::fabs(corner.vertex->x), half - travel, 1e-3f) << "the face shrinks by the travel";
    key(Qt::Key_Z, Qt::ControlModifier);
    for (const FaceCorner& corner : front->corners)
        EXPECT_NEAR(std::fabs(corner.vertex->x), half, 1e-4f);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tools().activeTools()[0], &tools().hiddenMoveManipulator()) << "the second Ctrl+Z ends the tool";

    setDefaultAmount(218, 0);
    // No new click is made here: the extrusion needs the face to be still selected after the two
    // undos.
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(tools().activeTools()[0], &tools().localMoveManipulator());
    // Four side faces join the six; the clicked face itself becomes the end of the extrusion.
    EXPECT_EQ(cube->faces.count, 10);
    dragFromHandle(8);
    EXPECT_NEAR(front->centroid().z, half + worldLength(8), 1e-3f) << "the extrusion is pulled out by the travel";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(front->centroid().z, half, 1e-4f);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube->faces.count, 6) << "then the extrusion";
}

TEST_F(ValueToolsInWindow, AHeldToolKeyRunsItsEditOnceAndUsesTheToolOnlyWhileHeld)
{
    key(Qt::Key_3);
    click(widgetPoint(Point3D(0, top / 2, half)));
    ASSERT_EQ(selection().selectedFaces().count, 1);
    const UndoHistory& history = controller().commandManager().editHistory();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } heldKeys[] = { { Qt::Key_E, Qt::AltModifier }, { Qt::Key_I, Qt::NoModifier } };
    // The keyboard's auto-repeat as window systems deliver it: a marked
    // release and press for every repeat, or plain presses with no release
    // in between.
    const bool markedPairs[] = { true, false };
    for (const auto& held : heldKeys) {
        for (const bool pairs : markedPairs) {
            SCOPED_TRACE(testing::Message() << "key " << held.key << (pairs ? ", marked pairs" : ", plain presses"));
            // A tap shows what one run of the key's command makes.
            const int start = history.undoCount();
            // The number of undo steps and faces is measured and not written down, since it
            // differs from key to key. The tap is then undone, so that the hold starts from the
            // same cube and the same undo count.
            key(held.key, held.modifiers);
            const int tapSteps = history.undoCount() - start;
            const int tapFaces = cube->faces.count;
            for (int step = 0; step < tapSteps; ++step)
                key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(history.undoCount(), start);

            QTest::keyPress(&viewport(), held.key, held.modifiers);
            for (int repeat = 0; repeat < 10; ++repeat) {
                // With marked pairs each repeat is a release and a press, both flagged as
                // auto-repeat. Otherwise it is one unflagged press, which only the missing release
                // tells from a new one.
                if (pairs)
                    QTest::simulateEvent(&viewport(), false, held.key, held.modifiers, QString(), true);
                QTest::simulateEvent(&viewport(), true, held.key, held.modifiers, QString(), pairs);
            }
            // Alt+E takes the cube from 6 to 10 faces. If each of the ten repeats ran it again,
            // four more would come every time, up to 50.
            EXPECT_EQ(cube->faces.count, tapFaces) << "one edit for the whole hold";
            EXPECT_EQ(history.undoCount(), start + tapSteps);
            QTest::keyRelease(&viewport(), held.key, held.modifiers);
            EXPECT_EQ(tools().activeTools()[0], &tools().hiddenMoveManipulator()) << "the release ends the tool";
            for (int step = 0; step < tapSteps; ++step)
                key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(cube->faces.count, 6);
        }
    }
}

TEST_F(ValueToolsInWindow, TheShippedKeysStartEachToolOnWhatItNeeds)
{
    key(Qt::Key_2);
    click(widgetPoint(Point3D(0, top, half)));
    ASSERT_EQ(selection().selectedEdges().count, 1);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Tool* tool;
    } keys[] = {
        { Qt::Key_D, Qt::AltModifier, &tools().slideManipulator() },
        { Qt::Key_N, Qt::NoModifier, &tools().localMoveManipulator() },
        { Qt::Key_N, Qt::ShiftModifier, &tools().localScaleManipulator() },
        { Qt::Key_N, Qt::AltModifier, &tools().localRotateManipulator() },
        { Qt::Key_T, Qt::AltModifier, &tools().shellManipulator() },
    };
    // The edge is clicked once and nothing is undone between the rows, so every tool starts on the
    // selection and the cube that the one before it left.
    for (const auto& k : keys) {
        key(k.key, k.modifiers);
        ASSERT_EQ(tools().activeTools().count, 1);
        EXPECT_EQ(tools().activeTools()[0], k.tool) << "key " << k.key << " with " << int(k.modifiers);
        repaint();
        key(Qt::Key_Return);
        EXPECT_EQ(tools().activeTools()[0], &tools().hiddenMoveManipulator());
    }
    key(Qt::Key_3);
    click(widgetPoint(Point3D(0, top / 2, half)));
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(tools().activeTools()[0], &tools().orientManipulator());
}

// The clicked edge runs along x, and its ring is the four edges parallel to it. Splitting them
// adds four vertices at x = 0 and cuts the front, top, back and bottom faces in two, which makes
// 10 faces and 12 vertices.
TEST_F(ValueToolsInWindow, HeldLSplitsTheClickedEdgesRingAndSlidesTheNewLoopAndCtrlZTakesItBack)
{
    key(Qt::Key_2);
    click(widgetPoint(Point3D(0, top, half)));
    ASSERT_EQ(selection().selectedEdges().count, 1) << "the click takes the front face's top edge";
    QTest::keyPress(&viewport(), Qt::Key_L);
    ASSERT_EQ(tools().activeTools().count, 1);
    ASSERT_EQ(tools().activeTools()[0], &tools().slideManipulator()) << "the new loop is handed to the slide";
    ASSERT_EQ(cube->faces.count, 10);
    auto loopX = [this] {
        // The loop's vertices are the ones the split added after the corners.
        float x = 0;
        // Relies on the corners keeping indexes 0 to 7 and new vertices being appended. Without a
        // split there is nothing to visit and the result is 0.
        for (int i = 8; i < cube->vertices.count; ++i)
            x = std::max(x, std::fabs(cube->vertices[i]->x));
        return x;
    };
    EXPECT_NEAR(loopX(), 0, 1e-4f) << "through the middle of the ring";

    dragFromHandle(10);
    EXPECT_NEAR(loopX(), worldLength(10), 1e-3f) << "the loop slides along its rails by the travel";
    // The key goes up only after the drag has ended, because its release is what ends the slide.
    QTest::keyRelease(&viewport(), Qt::Key_L);
    EXPECT_FALSE(tools().hasTemporaryTool()) << "the slide lasts while the key is held";
    EXPECT_TRUE(selection().selectedEdges().isEmpty());
    EXPECT_EQ(cube->faces.count, 10) << "the slid loop stays";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(loopX(), 0, 1e-4f);
    // Two more undos follow the drag's own before the faces are counted, one more than the bevel
    // needs.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube->faces.count, 6) << "then the split";
    EXPECT_EQ(cube->vertices.count, 8);
}

} // namespace
