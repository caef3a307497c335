// Drag planes of the move and scale handles and their meeting with the pick ray.
#include "tools/DragPlane.h"

#include "core/Vertex.h"
#include "display/Viewport.h"
#include "tools/ManipulationContext.h"

#include <cmath>

namespace {

// Builds a drag plane from three points around the manipulator's origin and intersects it with the
// ray under the cursor. Rays run from window depth 0 to depth 1 of the given viewport, so plane
// and ray must use the same one during a drag.
constexpr float kScreenPlaneStep = 5; // pixels

float screenDistance(const Viewport& viewport, const Point3D& from, const Point3D& to)
{
    Point3D a, b;
    if (!viewport.project(from, a) || !viewport.project(to, b))
        return 0;
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool DragPlane::meetPickRay(const Viewport& viewport, int x, int y, Point3D& hit) const
{
    Point3D nearPoint, farPoint;
    if (!viewport.unproject(float(x), float(y), 0, nearPoint) || !viewport.unproject(float(x), float(y), 1, farPoint))
        return false;
    const Point3D normal = b.minus(a).cross(c.minus(a));
    const Point3D ray = farPoint.minus(nearPoint);
    const float facing = normal.dot(ray);
    // A zero normal means that the points coincide or lie on one line. The other test scales with
    // both lengths, so it measures the angle and not the size of the scene.
    if (normal.length() == 0 || std::fabs(facing) < 1e-12f * normal.length() * ray.length())
        return false;
    // The share of the way from near to far, not clamped. With the plane at z 0, near at z 10 and
    // far at z -10, it is -10 / -20 = 0.5.
    const float t = normal.dot(a.minus(nearPoint)) / facing;
    hit = nearPoint.plus(ray.scaled(t));
    return true;
}

DragPlane handleDragPlane(const ManipulationContext& context, int handle, const Viewport& viewport)
{
    const Point3D origin = *context.origin();
    const Point3D axes[3] = { *context.xAxis(), *context.yAxis(), *context.zAxis() };
    DragPlane plane { origin, origin, origin };
    if (handle >= 0 && handle <= 2) {
        const Point3D along = origin.plus(axes[handle]);
        // The remainder wraps the axes: for handle 1 (Y), next is Z and after is X.
        const Point3D next = origin.plus(axes[(handle + 1) % 3]);
        const Point3D after = origin.plus(axes[(handle + 2) % 3]);
        // The axis that faces the viewer more shows shorter, and dragging in
        // its plane would be steep: keep the other one.
        const bool afterLonger = screenDistance(viewport, origin, after) > screenDistance(viewport, origin, next);
        plane.b = along;
        plane.c = afterLonger ? after : next;
    } else if (handle >= 4 && handle <= 6) {
        static const int kPlaneAxes[3][2] = { { 0, 1 }, { 1, 2 }, { 0, 2 } };
        plane.b = origin.plus(axes[kPlaneAxes[handle - 4][0]]);
        plane.c = origin.plus(axes[kPlaneAxes[handle - 4][1]]);
    } else {
        Point3D window;
        // If the origin cannot be projected, the three points stay equal and meetPickRay() returns
        // false.
        if (viewport.project(origin, window)) {
            viewport.unproject(window.x, window.y + kScreenPlaneStep, window.z, plane.b);
            viewport.unproject(window.x + kScreenPlaneStep, window.y, window.z, plane.c);
        }
    }
    return plane;
}

Point3D pickRayDirection(const Viewport& viewport, int x, int y)
{
    Point3D nearPoint, farPoint;
    if (!viewport.unproject(float(x), float(y), 0, nearPoint) || !viewport.unproject(float(x), float(y), 1, farPoint))
        return Point3D();
    return farPoint.minus(nearPoint).normalized();
}
