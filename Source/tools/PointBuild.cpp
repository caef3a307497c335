// Finding, placing and building through the points of the point tools.
#include "tools/PointBuild.h"

#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

constexpr int kReusePixels = 8;

} // namespace

Vertex* placedPointWithinReach(
    const ManagerTable& table, const Array<Vertex*>& points, int x, int y, const Viewport* viewport)
{
    if (!viewport)
        return nullptr;
    const float pixels = float(displayManagerOf(table).scaledPixels(kReusePixels));
    for (Vertex* point : points) {
        Point3D window;
        // A point that has no window position cannot be hit and is passed over.
        if (!viewport->project(*point, window))
            continue;
        const float dx = window.x - x, dy = window.y - y;
        // Squares are compared, which saves the root, and the limit itself is outside: with a
        // reach of 8, (5, 6) gives 61 < 64 and hits, while (8, 0) gives 64 and misses. The first
        // match in list order wins, even if a later point is nearer.
        if (dx * dx + dy * dy < pixels * pixels)
            return point;
    }
    return nullptr;
}

bool pointInPlacingPlane(
    const Array<Vertex*>& points, const Point3D& origin, int x, int y, const Viewport& viewport, Point3D& placed)
{
    // The last entry, n - 1, is the point being placed and is not used as a reference. With four
    // points the plane goes through 0, 1 and 2; with three, the depth is that of point 1.
    const int n = points.count;
    if (n >= 4)
        return viewport.pickRayPlaneIntersection(float(x), float(y), *points[n - 4], *points[n - 3], *points[n - 2], placed);
    const Point3D& depthOf = n >= 2 ? *points[n - 2] : origin;
    return viewport.unprojectAtPointDepth(depthOf, float(x), float(y), placed);
}

void PolygonBuild::intoObject(Shape& shape, const std::function<void(Shape&, DroppedElements&)>& build)
{
    Array<Shape*> target;
    target.append(&shape);
    commandManagerOf(table).editGeometry(target, build);
    // A refused build took none of the points.
    Array<Vertex*> kept;
    // Ownership is read off the shape after the build: a vertex it now lists is its own, the
    // others remain in created. Of four created points with three taken, one is left for the tool
    // to give back.
    for (Vertex* vertex : created)
        if (!shape.vertices.contains(vertex))
            kept.append(vertex);
    created.assign(kept);
    selectionManagerOf(table).selectionChanged(false);
}

void PolygonBuild::asNewObject(SettingsGroup options, const std::function<Shape*(int)>& make)
{
    // A preference of 0 or less still gives one segment.
    const int segments = std::max(applicationManagerOf(table).preferences().prefInt(options, "Subsegments"), 1);
    SceneObjectManager& objects = objectManagerOf(table);
    SceneSelectionManager& selection = selectionManagerOf(table);
    URaddShapes* record = new URaddShapes(objects, true);
    Shape* made = make(segments);
    objects.addShape(made);
    commandManagerOf(table).recordUndo(record);
    // The flag goes on before selectionChanged, so that the announcement already covers the new
    // object.
    if (isSelectable(made))
        made->setFlag(kSelected);
    selection.selectionChanged(true);
    if (selection.selectionMode() != kVertexMode)
        selection.setSelectionMode(kVertexMode);
}
