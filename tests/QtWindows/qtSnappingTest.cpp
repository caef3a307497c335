// Snapping in the real main window: the shipped keys switch the snapping
// modes, and with grid snapping on a drag of the move manipulator's X cone
// that ends a few pixels past a grid line leaves the cube exactly on it.
#include "qtApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/PointExpect.h"
#include "support/TestFolders.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SnappingInWindow : public ::testing::Test {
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
    void TearDown() override { snappingMode = kNoSnapping; }

    qtVantoGLWidget& viewport() { return window.viewport(); }
    SceneController& controller() { return window.sceneController(); }
    SceneToolManager& tools() { return controller().toolManager(); }
    SceneDisplayManager& display() { return controller().displayManager(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&viewport(), key, modifiers); }
    // Straight to the widget with the buttons held, as in a hand's drag.
    void pointerTo(QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&viewport(), &move);
    }
    QPoint widgetPoint(const Point3D& point)
    {
        viewport().makeCurrent();
        Point3D shown;
        EXPECT_TRUE(display().activeViewport()->project(point, shown));
        return QPoint(int(std::lround(shown.x)), viewport().height() - 1 - int(std::lround(shown.y)));
    }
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

TEST_F(SnappingInWindow, AltXVAndCSwitchGridComponentAndSurfaceSnappingOnAndOff)
{
    const struct {
        Qt::Key key;
        int mode;
    } keys[] = { { Qt::Key_X, kGridSnapping }, { Qt::Key_V, kComponentSnapping }, { Qt::Key_C, kSurfaceSnapping } };
    for (const auto& k : keys) {
        key(k.key, Qt::AltModifier);
        EXPECT_EQ(snappingMode, k.mode) << "key " << k.key;
    }
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(snappingMode, kNoSnapping) << "the key of the mode in force switches snapping off";
}

TEST_F(SnappingInWindow, WithGridSnappingTheXConeDragEndsOnTheGridLine)
{
    QTest::keyClick(&viewport(), Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(controller().objectManager().shapes3D().count, 1);
    const Shape& cube = *controller().objectManager().shapes3D()[0];
    const std::vector<Point3D> start = positions(cube);
    key(Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(snappingMode, kGridSnapping);

    // The pointer picks the pane first; the front view then shows X to the right.
    pointerTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
    display().setActiveViewCamera(kFrontView);
    viewport().update();
    QApplication::processEvents();
    const Point3D pivot = *tools().manipulationContext().origin();
    viewport().makeCurrent();
    const float pixel = display().activeViewport()->pixelsToWorldLength(1, pivot);
    const QPoint cone = widgetPoint(pivot.plus(Point3D(0.8f * 80 * pixel, 0, 0)));
    // Two pixels past the next grid line: within the five that snap.
    const float gridLine = std::floor(pivot.x) + 1;
    const int travel = int(std::lround((gridLine - pivot.x) / pixel)) + 2;

    pointerTo(cone, Qt::NoButton);
    ASSERT_EQ(tools().moveManipulator().activeHandle(), 0) << "hovering the cone makes the X handle current";
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, cone);
    for (int step = 1; step <= 4; ++step)
        pointerTo(cone + QPoint(travel * step / 4, 3 * step), Qt::LeftButton);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, cone + QPoint(travel, 12));

    const std::vector<Point3D> moved = positions(cube);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + gridLine - pivot.x, start[i].y, start[i].z)) << "vertex " << i;
}

} // namespace
