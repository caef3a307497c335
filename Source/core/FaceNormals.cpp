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

// Newell's method: the sum over the loop's edges of their projected areas on
// the coordinate planes. Every corner counts, so a quad whose first three
// corners are collinear still gets its normal, and a concave loop keeps its
// orientation however sharp its reflex corners are. Positions are taken
// relative to the first corner to keep the products small.
Point3D Face::polygonNormal() const
{
    const int n = corners.count;
    if (n == 0)
        return Point3D(0, 0, 0);
    const Point3D origin = *corners[0].vertex;
    double nx = 0, ny = 0, nz = 0;
    // Each corner's offset is taken once and carried to the next edge; a
    // level has millions of faces, and this is most of its normal pass.
    Point3D a = corners[0].vertex->Point3D::minus(origin);
    for (int i = 0; i < n; ++i) {
        const Point3D b = corners[i + 1 < n ? i + 1 : 0].vertex->Point3D::minus(origin);
        nx += double(a.y - b.y) * double(a.z + b.z);
        ny += double(a.z - b.z) * double(a.x + b.x);
        nz += double(a.x - b.x) * double(a.y + b.y);
        a = b;
    }
    return Point3D(float(nx), float(ny), float(nz)).normalized();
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
