// Position order of points.
#include "core/PointSort.h"

namespace {

int compareCoordinate(float a, float b)
{
    // A not-a-number is neither less nor greater, so it ties with everything.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int comparePositions(const Point3D& a, const Point3D& b)
{
    // A tie gives 0, which falls through to y.
    if (int order = compareCoordinate(a.x, b.x))
        return order;
    if (int order = compareCoordinate(a.y, b.y))
        return order;
    return compareCoordinate(a.z, b.z);
}
