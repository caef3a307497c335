// Moving a selection in the real main window: the shipped keys choose the
// manipulator, a left drag on the move manipulator's X cone moves the cube
// along X, and Ctrl+Z puts it back.
#include "qtApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/PointExpect.h"
#include "support/TestFolders.h"
#include "tools/SceneToolManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ManipulatorInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QApplication::setQuitOnLastWindowClosed(false); }

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWindow* surface = viewport().windowHandle();
        ASSERT_TRUE(surface);
        ASSERT_TRUE(QTest::qWaitFor([surface] { return surface->isExposed(); }));
        viewport().setFocus();
    }

    qtVantoGLWidget& viewport() { return window.viewport(); }
    SceneController& controller() { return window.sceneController(); }
    SceneToolManager& tools() { return controller().toolManager(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&viewport(), key, modifiers);
    }
    // Moves reach the widget at once, with the buttons held; QTest's moves
    // go through the window system and carry no buttons.
    void moveTo(QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&viewport(), &move);
    }
    // The widget point where a world point shows in the active pane.
    QPoint widgetPoint(const Point3D& point)
    {
        viewport().makeCurrent();
        Point3D window;
        EXPECT_TRUE(display().activeViewport()->project(point, window));
        return QPoint(int(window.x + 0.5f), viewport().height() - 1 - int(window.y + 0.5f));
    }
    SceneDisplayManager& display() { return controller().displayManager(); }
    std::vector<Point3D> positions(const Shape& shape) const
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : shape.vertices)
            out.emplace_back(vertex->x, vertex->y, vertex->z);
        return out;
    }

    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    ScopedShippedDataFolder shipped { VANTO_SHIPPED_DATA_DIR };
    qtApplicationWindow window;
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

TEST_F(ManipulatorInWindow, DraggingTheXConeMovesTheCubeAlongXAndCtrlZPutsItBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(controller().objectManager().shapes3D().count, 1);
    const Shape& cube = *controller().objectManager().shapes3D()[0];
    ASSERT_TRUE(tools().manipulationContext().hasVertices()) << "the new cube is selected";
    const std::vector<Point3D> start = positions(cube);

    // The pointer picks the pane first; the front view then shows X to the right.
    const QPoint middle(viewport().width() / 4, viewport().height() / 4);
    moveTo(middle, Qt::NoButton);
    display().setActiveViewCamera(kFrontView);
    viewport().update();
    QApplication::processEvents();
    const Point3D pivot = *tools().manipulationContext().origin();
    viewport().makeCurrent();
    const float unit = display().activeViewport()->pixelsToWorldLength(80, pivot);
    const QPoint cone = widgetPoint(pivot.plus(Point3D(0.8f * unit, 0, 0)));
    ASSERT_TRUE(display().activeViewport()->contains(cone.x(), viewport().height() - 1 - cone.y()));

    moveTo(cone, Qt::NoButton);
    ASSERT_EQ(tools().moveManipulator().activeHandle(), 0) << "hovering the cone makes the X handle current";
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, cone);
    for (int step = 1; step <= 4; ++step)
        moveTo(cone + QPoint(10 * step, 6 * step), Qt::LeftButton);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, cone + QPoint(40, 24));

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

} // namespace
