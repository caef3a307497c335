// Face normals and the point-in-face test.
#include "core/Face.h"

#include "core/Vertex.h"

#include <cmath>

void Face::updateNormal()
{
    if (corners.count == 3) {
        const Vertex& p0 = *corners[0].vertex;
        const Vertex& p1 = *corners[1].vertex;
        const Vertex& p2 = *corners[2].vertex;
        normal = p2.Point3D::minus(p1).cross(p0.Point3D::minus(p1)).normalized();
        return;
    }
    normal = polygonNormal();
}

Point3D Face::polygonNormal() const
{
    return newellNormal(corners.count, [this](int i) -> const Point3D& { return *corners[i].vertex; });
}

namespace {

// The two coordinates of a point in the plane most facing the normal.
struct PlaneProjection {
    int first;
    int second;

    explicit PlaneProjection(const Point3D& normal)
    {
        const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        if (ax >= ay && ax >= az) {
            first = 1;
            second = 2;
        } else if (ay >= ax && ay >= az) {
            first = 0;
            second = 2;
        } else {
            first = 0;
            second = 1;
        }
    }

    static float coordinate(const Point3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
    float g(const Point3D& p) const { return coordinate(p, first); }
    float h(const Point3D& p) const { return coordinate(p, second); }
};

// Counts the loop's edges that cross the ray from (g, h) towards +h. An edge
// spans g half-open (exactly one end below g), so a ray through a corner
// meets only one of the corner's two edges.
bool oddCrossings(const Array<FaceCorner>& corners, const PlaneProjection& plane, float g, float h)
{
    bool inside = false;
    const int n = corners.count;
    for (int i = 0; i < n; ++i) {
        const Point3D& a = *corners[i].vertex;
        const Point3D& b = *corners[(i + 1) % n].vertex;
        const float o = plane.g(a), t = plane.h(a);
        const float u = plane.g(b), v = plane.h(b);
        if ((o < g) == (u < g))
            continue;
        if (t < h && v < h)
            continue;
        if ((t >= h && v >= h) || h <= t + (v - t) * (g - o) / (u - o))
            inside = !inside;
    }
    return inside;
}

} // namespace

bool Face::containsPoint(const Point3D& point)
{
    updateNormal();
    const PlaneProjection plane(normal);
    if (!oddCrossings(corners, plane, plane.g(point), plane.h(point)))
        return false;
    for (Face& hole : holes)
        if (hole.containsPoint(point))
            return false;
    return true;
}
