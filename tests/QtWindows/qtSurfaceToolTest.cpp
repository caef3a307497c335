// The surface tool in the real main window: it starts from its menu entry,
// a square placed by clicks lands on the plane behind it, a click on the
// square's border edge and another beside it lay a quad of the strip on
// the plane, and Ctrl+Z takes the quad back.
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "core/Face.h"
#include "display/Camera.h"
#include "scenecore/CommandIds.h"
#include "core/ObjectPool.h"
#include "tools/Snapping.h"

namespace {

constexpr float kPlaneDepth = -1;

class SurfaceToolInWindow : public ShippedWindowTest {
protected:
    // One square face across the view at the depth, turned to the camera.
    void addPlane(float depth)
    {
        Shape* plane = ObjectPool<Shape>::create();
        Array<Vertex*> corners;
        for (const Point3D& corner : { Point3D(-4, -4, depth), Point3D(4, -4, depth), Point3D(4, 4, depth), Point3D(-4, 4, depth) })
            corners.append(ObjectPool<Vertex>::create(corner));
        plane->appendPolygon(corners);
        plane->renewNormals();
        controller().objectManager().addShape(plane);
    }

    MenuUser user { window };

    // A hover, then a press and release on the spot.
    void clickAt(const Point3D& point)
    {
        const QPoint at = widgetPoint(point);
        ASSERT_TRUE(inActivePane(at));
        moveTo(at, Qt::NoButton);
        leftDrag({ at });
    }
};

TEST_F(SurfaceToolInWindow, TheMenuEntryStartsTheToolThatLaysAStripOnAPlaneAndCtrlZTakesAQuadBack)
{
    moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
    display().setActiveViewCamera(kFrontView);
    addPlane(kPlaneDepth);
    viewport().update();
    QApplication::processEvents();

    ASSERT_TRUE(user.choose(Command::SurfaceTool));
    SurfaceTool& tool = tools().surfaceTool();
    ASSERT_EQ(tools().activeTools().count, 1);
    ASSERT_EQ(tools().activeTools()[0], &tool);
    EXPECT_EQ(snappingMode, kSurfaceSnapping) << "the tool snaps to surfaces from the start";
    Shape* made = tool.createdObject();
    ASSERT_NE(made, nullptr) << "with nothing selected it builds into an object of its own";

    for (const Point3D& corner : { Point3D(-3, -1, 0), Point3D(-1, -1, 0), Point3D(-1, 1, 0), Point3D(-3, 1, 0) })
        clickAt(corner);
    key(Qt::Key_Return);
    ASSERT_EQ(made->faces.count, 1);

    clickAt(Point3D(-1, 0, kPlaneDepth));
    ASSERT_NE(tool.stripBaseEdge(), nullptr) << "a click on the square's border edge starts a strip";
    moveTo(widgetPoint(Point3D(0, 0, 0)), Qt::NoButton);
    clickAt(Point3D(1, 0, 0));
    ASSERT_EQ(made->faces.count, 2);
    EXPECT_EQ(made->faces[1]->corners.count, 4);
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-3f) << "every vertex on the plane";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(made->faces.count, 1) << "Ctrl+Z takes the quad back";
    key(Qt::Key_Escape);
    EXPECT_NE(tools().activeTools()[0], &tool) << "Escape ends the tool";
    EXPECT_EQ(snappingMode, kNoSnapping) << "and the snapping from before comes back";
}

} // namespace
