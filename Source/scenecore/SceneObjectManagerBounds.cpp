// The bounding boxes of 3-D space and UV space.
#include "scenecore/SceneObjectManager.h"

#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "shapes/Shape.h"

namespace {

// The first object's origin starts the box; a list without objects leaves it.
void growBoxOver(const Array<Shape*>& list, Point3D& low, Point3D& high)
{
    for (int i = 0; i < list.count; ++i) {
        const Shape* shape = list[i];
        const Point3D origin = shape->axisOrigin();
        if (i == 0) {
            low = origin;
            high = origin;
        }
        // The origin counts beside the vertices, so an object without vertices still widens the
        // box: origin (0, 0, 0) with vertices from (1, 1, 1) to (2, 2, 2) gives a box from (0, 0,
        // 0) to (2, 2, 2).
        low = componentMin(low, origin);
        high = componentMax(high, origin);
        for (const Vertex* vertex : shape->vertices) {
            low = componentMin(low, *vertex);
            high = componentMax(high, *vertex);
        }
    }
}

} // namespace

// Both boxes are renewed before the display manager is called; without a manager table only the
// boxes change.
void SceneObjectManager::updateSceneBounds()
{
    growBoxOver(objects3D, box3DMin, box3DMax);
    growBoxOver(proxyList, boxUvMin, boxUvMax);
    if (managerTable())
        displayManagerOf(*managerTable()).fitClipPlanesToScene();
}

void SceneObjectManager::appendBoundsCorners(int space, Array<Point3D>& out) const
{
    const Point3D& low = space == kUvSpace ? boxUvMin : box3DMin;
    const Point3D& high = space == kUvSpace ? boxUvMax : box3DMax;
    // Corners go to the end of out, which is not cleared. The first four lie at low.x and the next
    // four repeat their y and z at high.x, so corner i + 4 differs from corner i in x alone.
    out.append(Point3D(low.x, low.y, low.z));
    out.append(Point3D(low.x, low.y, high.z));
    out.append(Point3D(low.x, high.y, high.z));
    out.append(Point3D(low.x, high.y, low.z));
    out.append(Point3D(high.x, low.y, low.z));
    out.append(Point3D(high.x, low.y, high.z));
    out.append(Point3D(high.x, high.y, high.z));
    out.append(Point3D(high.x, high.y, low.z));
}
