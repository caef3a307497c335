// Intersections of lines, segments and rays with planes and triangles, and
// distances between points, lines and segments.
#include "core/Intersections.h"

#include <cmath>

namespace {

// An absolute limit, not a relative one: with a unit normal the denominator is the edge's extent
// along that normal, in model units.
constexpr double kParallel = 1e-9;

// Double-precision working vector; results go back to float points.
struct Vec {
    double x, y, z;

    // Zero by default; intersectThreeFacePlanes uses this as the base point of a face without
    // corners.
    Vec()
        : x(0)
        , y(0)
        , z(0)
    {
    }
    Vec(double px, double py, double pz)
        : x(px)
        , y(py)
        , z(pz)
    {
    }
    // Implicit so that a dereferenced vertex can initialise a Vec directly, as in the lines that
    // set p0.
    Vec(const Point3D& p)
        : x(p.x)
        , y(p.y)
        , z(p.z)
    {
    } // NOLINT: converting on purpose

    Vec operator+(const Vec& o) const { return { x + o.x, y + o.y, z + o.z }; }
    Vec operator-(const Vec& o) const { return { x - o.x, y - o.y, z - o.z }; }
    Vec operator*(double f) const { return { x * f, y * f, z * f }; }
    double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec cross(const Vec& o) const { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    double length() const { return std::sqrt(dot(*this)); }
    // A vector without length stays zero instead of dividing by zero. The plane tests rely on
    // this: a zero normal makes their denominator 0, which isParallel then rejects.
    Vec normalized() const
    {
        const double len = length();
        return len > 0 ? *this * (1.0 / len) : Vec();
    }
    void store(Point3D& out) const { out.setCoordinates(float(x), float(y), float(z)); }
};

bool isParallel(double denominator)
{
    return std::fabs(denominator) < kParallel;
}

// The point at parameter t along the edge's line, stored as float.
void storePointOnEdge(const Edge& edge, double t, Point3D& out)
{
    // t is not clamped: 0 gives vertex1, 1 gives vertex2, and other values run past the ends. From
    // x = 2 to x = 10, t = 0.25 gives x = 4.
    const Vec p0 = *edge.vertex1;
    (p0 + (Vec(*edge.vertex2) - p0) * t).store(out);
}

// Two coordinates of a point, dropping the one the normal faces most.
struct Planar {
    double a, b;
};

// Expects a unit normal, whose largest component is at least about 0.577. If x and y both fail the
// 0.55 test, z must pass it, so the triangle never projects to a line. The first component over
// the limit is dropped: (0.6, 0.8, 0) drops x.
Planar project(const Point3D& p, const Point3D& normal)
{
    if (std::fabs(normal.x) > 0.55f)
        return { p.y, p.z };
    if (std::fabs(normal.y) > 0.55f)
        return { p.x, p.z };
    return { p.x, p.y };
}

} // namespace

bool intersectRayTriangle(const Point3D& origin, const Point3D& direction, const Point3D& c0, const Point3D& c1,
    const Point3D& c2, float& t, float& u, float& v)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float a[3] = {c0.x, c0.y, c0.z};
    const float b[3] = {c1.x, c1.y, c1.z};
    const float c[3] = {c2.x, c2.y, c2.z};
    return intersectRayTriangle(o, d, a, b, c, t, u, v);
}

// Solves origin + t d = c0 + u e1 + v e2 by determinants, so u and v are the weights of c1 and c2.
// For corners (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.25,1) and direction (0,0,-1), det is 1, u
// and v are 0.25 and t is 1.
bool intersectRayTriangle(const float origin[3], const float direction[3], const float c0[3], const float c1[3],
    const float c2[3], float& t, float& u, float& v)
{
    const Vec corner0(c0[0], c0[1], c0[2]);
    const Vec d(direction[0], direction[1], direction[2]);
    const Vec e1 = Vec(c1[0], c1[1], c1[2]) - corner0;
    const Vec e2 = Vec(c2[0], c2[1], c2[2]) - corner0;
    const Vec p = d.cross(e2);
    const double det = e1.dot(p);
    if (isParallel(det))
        return false;
    const Vec s = Vec(origin[0], origin[1], origin[2]) - corner0;
    const double uu = s.dot(p) / det;
    u = float(uu);
    // The limits are tested on the double, not on the rounded float, and include the sides, so a
    // ray through a side shared by two triangles can hit both.
    if (uu < 0 || uu > 1)
        return false;
    const Vec q = s.cross(e1);
    const double vv = d.dot(q) / det;
    v = float(vv);
    if (vv < 0 || uu + vv > 1)
        return false;
    // t counts in lengths of direction, so it is a distance only when direction has unit length.
    t = float(e2.dot(q) / det);
    return true;
}

bool intersectEdgeWithPlane(const Point3D& normal, const Point3D& point, const Edge& edge, Vertex& out)
{
    const Vec n = Vec(normal).normalized();
    const Vec p0 = *edge.vertex1;
    const double den = n.dot(Vec(*edge.vertex2) - p0);
    if (isParallel(den))
        return false;
    storePointOnEdge(edge, n.dot(Vec(point) - p0) / den, out);
    return true;
}

bool intersectLineWithPlane(
    const Point3D& l0, const Point3D& l1, const Point3D& a, const Point3D& b, const Point3D& c, Point3D& out)
{
    // Points on one line give a zero cross product, hence w = 0 and a false answer below.
    const Vec n = (Vec(b) - Vec(a)).cross(Vec(c) - Vec(a)).normalized();
    const Vec start = l0;
    const Vec along = Vec(l1) - start;
    const double w = n.dot(along);
    if (isParallel(w))
        return false;
    (start + along * (n.dot(Vec(a) - start) / w)).store(out);
    return true;
}

bool intersectEdgeWithFace(const Face& face, const Edge& edge, Vertex& out)
{
    if (face.corners.count < 3)
        return false;
    const Vec c0 = *face.corners[0].vertex;
    // Only the first three corners count: if they lie on one line the answer is false, even when
    // later corners span a plane.
    const Vec n = (Vec(*face.corners[1].vertex) - c0).cross(Vec(*face.corners[2].vertex) - c0).normalized();
    const Vec p0 = *edge.vertex1;
    const double den = n.dot(Vec(*edge.vertex2) - p0);
    if (isParallel(den))
        return false;
    const double t = n.dot(c0 - p0) / den;
    if (t < 0 || t > 1)
        return false;
    storePointOnEdge(edge, t, out);
    return true;
}

bool intersectEdgeWithFaceTriangle(const Face& face, const Edge& edge, Vertex& out)
{
    if (face.corners.count < 3)
        return false;
    const Point3D n = face.normal;
    const Vec normal = n;
    const Point3D& c0 = *face.corners[0].vertex;
    const Point3D& c1 = *face.corners[1].vertex;
    const Point3D& c2 = *face.corners[2].vertex;
    const Vec p0 = *edge.vertex1;
    double den = normal.dot(Vec(*edge.vertex2) - p0);
    // Keeps the division finite so that a point is still written. An edge 0.5 off the plane gets a
    // t of magnitude 5e8; one lying in the plane gets t = 0, its vertex1.
    if (isParallel(den))
        den = kParallel;
    // out must not be a corner of this face, since c0, c1 and c2 are references that are read
    // again after this write.
    storePointOnEdge(edge, normal.dot(Vec(c0) - p0) / den, out);

    const Planar p = project(out, n);
    const Planar a = project(c0, n);
    const Planar b = project(c1, n);
    const Planar c = project(c2, n);
    // Each value is twice the signed area of the point with one side. For corners (0,0), (1,0),
    // (0,1) and point (0.25,0.25) they are 0.25, 0.5 and 0.25, which add up to twice the
    // triangle's area.
    const double f01 = (a.b - b.b) * (p.a - a.a) + (a.a - b.a) * (a.b - p.b);
    const double f12 = (b.b - c.b) * (p.a - b.a) + (b.a - c.a) * (b.b - p.b);
    const double f20 = (p.a - c.a) * (c.b - a.b) + (c.a - a.a) * (c.b - p.b);
    // The other two values must agree in sign, which places the point between the ends of the
    // side. Exactly on a corner two values are 0, so number becomes -1.
    if (isParallel(f01) && f12 * f20 > 0)
        out.number = 0;
    else if (isParallel(f12) && f01 * f20 > 0)
        out.number = 1;
    else if (isParallel(f20) && f01 * f12 > 0)
        out.number = 2;
    else
        out.number = -1;
    // Either sign will do, because the winding and the dropped coordinate both affect it. No
    // tolerance applies here, unlike for number.
    return (f01 > 0 && f12 > 0 && f20 > 0) || (f01 < 0 && f12 < 0 && f20 < 0);
}

bool edgeCrossesFacePlane(const Face& face, const Edge& edge, Vertex& out)
{
    if (face.corners.count == 0)
        return false;
    const Vec c = *face.corners[0].vertex;
    const Vec n(face.normal);
    const double side1 = (Vec(*edge.vertex1) - c).dot(n);
    const double side2 = (Vec(*edge.vertex2) - c).dot(n);
    // An end exactly on the plane gives a product of 0 and goes on to the full test.
    if (side1 * side2 > 0)
        return false;
    return intersectEdgeWithFaceTriangle(face, edge, out);
}

bool intersectEdgeWithFaceTriangles(const Face& face, const Edge& edge, Vertex& out)
{
    Array<Vertex*> triangles;
    face.appendTriangleVertices(triangles);
    for (int i = 0; i + 2 < triangles.count; i += 3) {
        Face triangle(triangles[i], triangles[i + 1], triangles[i + 2]);
        // Must come before the test, which reads the stored normal.
        triangle.updateNormal();
        if (edgeCrossesFacePlane(triangle, edge, out))
            return true;
    }
    return false;
}

Point3D& intersectThreeFacePlanes(Point3D& out, Face& a, Face& b, Face& c, float offset)
{
    Face* const planes[3] = { &a, &b, &c };
    Vec normals[3];
    double distances[3];
    for (int k = 0; k < 3; ++k) {
        planes[k]->updateNormal();
        normals[k] = Vec(planes[k]->normal);
        const Vec base = planes[k]->corners.count > 0 ? Vec(*planes[k]->corners[0].vertex) : Vec();
        // For a unit normal this is the plane's distance from the origin plus offset. Planes x =
        // 1, y = 2 and z = 3 facing along the positive axes, with offset 0.5, give 1.5, 2.5 and
        // 3.5, and so meet at (1.5, 2.5, 3.5).
        distances[k] = normals[k].dot(base + normals[k] * offset);
    }
    const Vec bc = normals[1].cross(normals[2]);
    const Vec ca = normals[2].cross(normals[0]);
    const Vec ab = normals[0].cross(normals[1]);
    const double den = normals[0].dot(bc);
    if (isParallel(den)) {
        out.setCoordinates(0, 0, 0);
        return out;
    }
    ((bc * distances[0] + ca * distances[1] + ab * distances[2]) * (1.0 / den)).store(out);
    return out;
}

float distanceFromFacePlane(const Face& a, const Face& b)
{
    return float(std::fabs(Vec(a.normal).dot(Vec(b.centroid()) - Vec(a.centroid()))));
}

float distancePointToLine(const Point3D& point, const Edge& edge)
{
    const Vec p0 = *edge.vertex1;
    const Vec along = Vec(*edge.vertex2) - p0;
    const Vec offset = Vec(point) - p0;
    const double len = along.length();
    if (len == 0)
        return float(offset.length());
    // The area of the parallelogram on along and offset, divided by its base, is its height.
    return float(along.cross(offset).length() / len);
}

float distancePointToSegment(const Point3D& point, const Edge& edge, Point3D* closest)
{
    const Vec p0 = *edge.vertex1;
    const Vec p1 = *edge.vertex2;
    const Vec along = p1 - p0;
    const double len = along.length();
    const Vec unit = along.normalized();
    // Measured in length along the edge, not as a fraction, hence the comparison with len.
    const double s = unit.dot(Vec(point) - p0);
    if (len == 0 || s < 0 || s > len) {
        const double d0 = (Vec(point) - p0).length();
        const double d1 = (Vec(point) - p1).length();
        const bool second = d1 < d0;
        if (closest)
            (second ? p1 : p0).store(*closest);
        return float(second ? d1 : d0);
    }
    if (closest)
        (p0 + unit * s).store(*closest);
    return distancePointToLine(point, edge);
}

float closestPointsBetweenEdges(
    const Edge& first, const Edge& second, Point3D& direction, Point3D* closestOnFirst, Point3D* closestOnSecond)
{
    const Vec p0 = *first.vertex1;
    const Vec q0 = *second.vertex1;
    const Vec u = Vec(*first.vertex2) - p0;
    const Vec v = Vec(*second.vertex2) - q0;
    // Comes before any write, and keeps e, a divisor below, from being zero.
    if (u.length() == 0 || v.length() == 0)
        return -1;
    const Vec w = p0 - q0;
    const double a = u.dot(u);
    const double b = u.dot(v);
    const double c = u.dot(w);
    const double d = v.dot(w);
    const double e = v.dot(v);
    // den / (a e) is the squared sine of the angle between the edges, so the
    // parallel test does not depend on how long the edges are.
    const double den = a * e - b * b;
    // For (0,0,0)-(4,0,0) and (1,-1,3)-(1,1,3), a = 16, b = 0, c = -4, d = 2 and e = 4, so s =
    // 16/64 = 0.25 and t = 2/4 = 0.5; the distance is 3.
    const double s = den < kParallel * a * e ? 1.0 : (b * d - c * e) / den;
    // Projects the point chosen at s onto the second line, which also holds for the parallel
    // choice of s.
    const double t = (d + b * s) / e;
    if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
        const Vec c1 = p0 + u * s;
        const Vec c2 = q0 + v * t;
        (c2 - c1).normalized().store(direction);
        if (closestOnFirst)
            c1.store(*closestOnFirst);
        if (closestOnSecond)
            c2.store(*closestOnSecond);
        return float((c1 - c2).length());
    }

    struct EndTest {
        const Vertex* end;
        const Edge* against;
        bool endOnFirst;
    };
    const EndTest tests[4] = { { first.vertex1, &second, true }, { first.vertex2, &second, true },
        { second.vertex1, &first, false }, { second.vertex2, &first, false } };
    float best = 0;
    for (int i = 0; i < 4; ++i) {
        Point3D nearest;
        const float distance = distancePointToSegment(*tests[i].end, *tests[i].against, &nearest);
        // The first test is taken unconditionally, so the starting value of best is never
        // compared.
        if (i > 0 && distance >= best)
            continue;
        best = distance;
        // The tested end may belong to either edge, so the outputs swap roles to keep each point
        // with its own edge.
        Point3D* onEnd = tests[i].endOnFirst ? closestOnFirst : closestOnSecond;
        Point3D* onOther = tests[i].endOnFirst ? closestOnSecond : closestOnFirst;
        if (onEnd)
            *onEnd = *tests[i].end;
        if (onOther)
            *onOther = nearest;
    }
    return best;
}
