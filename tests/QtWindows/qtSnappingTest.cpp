// Snapping in the real main window: the shipped keys switch the snapping
// modes, and with grid snapping on a drag of the move manipulator's X cone
// that ends a few pixels past a grid line leaves the cube exactly on it.
#include "ShippedWindowTest.h"

#include "display/Camera.h"
#include "support/PointExpect.h"
#include "tools/Snapping.h"

#include <cmath>

namespace {

class SnappingInWindow : public ShippedWindowTest {
protected:
    void TearDown() override { snappingMode = kNoSnapping; }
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
    moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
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

    moveTo(cone, Qt::NoButton);
    ASSERT_EQ(tools().moveManipulator().activeHandle(), 0) << "hovering the cone makes the X handle current";
    QTest::mousePress(&viewport(), Qt::LeftButton, Qt::NoModifier, cone);
    for (int step = 1; step <= 4; ++step)
        moveTo(cone + QPoint(travel * step / 4, 3 * step), Qt::LeftButton);
    QTest::mouseRelease(&viewport(), Qt::LeftButton, Qt::NoModifier, cone + QPoint(travel, 12));

    const std::vector<Point3D> moved = positions(cube);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + gridLine - pivot.x, start[i].y, start[i].z)) << "vertex " << i;
}

} // namespace
