// Orthonormal axis frames.
#include "core/AxisFrame.h"

#include <cmath>

namespace {

void copyPosition(Vertex& target, const Point3D& source)
{
    target.setCoordinates(source.x, source.y, source.z);
}

// The unit vector along the coordinate in which direction is smallest in
// magnitude (ties to the lower coordinate): the axis least parallel to it.
Point3D leastAlignedAxis(const Point3D& direction)
{
    const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    if (ax <= ay && ax <= az)
        return Point3D(1, 0, 0);
    if (ay <= az)
        return Point3D(0, 1, 0);
    return Point3D(0, 0, 1);
}

} // namespace

AxisFrame::AxisFrame() : origin(0, 0, 0), xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1) {}

AxisFrame::AxisFrame(const AxisFrame& other)
    : origin(other.origin), xAxis(other.xAxis), yAxis(other.yAxis), zAxis(other.zAxis)
{
}

AxisFrame& AxisFrame::operator=(const AxisFrame& other)
{
    copyPosition(origin, other.origin);
    copyPosition(xAxis, other.xAxis);
    copyPosition(yAxis, other.yAxis);
    copyPosition(zAxis, other.zAxis);
    return *this;
}

namespace {

bool samePosition(const Vertex& a, const Vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

bool AxisFrame::sameAs(const AxisFrame& other) const
{
    return samePosition(origin, other.origin) && samePosition(xAxis, other.xAxis)
        && samePosition(yAxis, other.yAxis) && samePosition(zAxis, other.zAxis);
}

void AxisFrame::moveIfStillAt(const AxisFrame& left, const AxisFrame& wanted)
{
    if (sameAs(left))
        *this = wanted;
}

void AxisFrame::reset()
{
    origin.setCoordinates(0, 0, 0);
    xAxis.setCoordinates(1, 0, 0);
    yAxis.setCoordinates(0, 1, 0);
    zAxis.setCoordinates(0, 0, 1);
}

void AxisFrame::setDirections(const Point3D& first, const Point3D& second)
{
    const Point3D y = first.normalized();
    if (y.x == 0 && y.y == 0 && y.z == 0)
        return;
    Point3D perpendicular = y.cross(second.normalized());
    // A second direction along the first spans no plane; without this the
    // frame would collapse to zero axes.
    if (perpendicular.length() < 1e-6f)
        perpendicular = y.cross(leastAlignedAxis(y));
    const Point3D x = perpendicular.normalized();
    copyPosition(yAxis, y);
    copyPosition(xAxis, x);
    copyPosition(zAxis, x.cross(y).normalized());
}
