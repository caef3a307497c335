// The snapping mode and the grid target: the grid values around a point and
// where a line through it meets their planes.
#include "tools/Snapping.h"

#include "core/Intersections.h"

#include <cmath>

int snappingMode = kNoSnapping;
int snapPixelDistance = 5;
int edgeSnapCounter = 0;

namespace {

Point3D unitAxis(int axis)
{
    return Point3D(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
}

float coordinate(const Point3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// The nearer hit of the line with the planes x_axis = low and x_axis =
// high, when nearer than radius; the low plane wins ties.
bool nearestGridHit(const Point3D& origin, const Point3D& along, int axis, float low, float high, float radius,
    Point3D& hit, float& distance)
{
    const Point3D u = unitAxis((axis + 1) % 3);
    const Point3D v = unitAxis((axis + 2) % 3);
    bool found = false;
    for (const float value : { low, high }) {
        const Point3D onPlane = unitAxis(axis).scaled(value);
        Point3D point;
        if (!intersectLineWithPlane(origin, origin.plus(along), onPlane, onPlane.plus(u), onPlane.plus(v), point))
            continue;
        const float d = origin.distanceTo(point);
        if (d < radius && (!found || d < distance)) {
            hit = point;
            distance = d;
            found = true;
        }
    }
    return found;
}

} // namespace

bool gridSnapTarget(const Point3D& origin, const Point3D& direction, float spacing, float radius, Point3D& target)
{
    const Point3D unitDirection = direction.normalized();
    const bool free = unitDirection.length() == 0;
    target = origin;
    if (!(spacing > 0))
        return free;
    float best = 0;
    bool snapped = false;
    float* coordinates[3] = { &target.x, &target.y, &target.z };
    for (int axis = 0; axis < 3; ++axis) {
        const float o = coordinate(origin, axis);
        const float low = std::trunc(o * (1 / spacing)) * spacing;
        const float high = o > 0 ? low + spacing : low - spacing;
        Point3D hit;
        float distance = 0;
        if (!nearestGridHit(origin, free ? unitAxis(axis) : unitDirection, axis, low, high, radius, hit, distance))
            continue;
        if (free) {
            *coordinates[axis] = coordinate(hit, axis);
        } else if (!snapped || distance < best) {
            target = hit;
            best = distance;
            snapped = true;
        }
    }
    return free || snapped;
}
