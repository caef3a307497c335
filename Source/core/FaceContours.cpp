// The contours of a face as a GLU tessellator takes them.
#include "core/FaceContours.h"

#include "core/Vertex.h"

namespace {

void sendContour(GLUtesselator* tessellator, const Array<FaceCorner>& corners, double*& nextPosition)
{
    gluTessBeginContour(tessellator);
    for (const FaceCorner& corner : corners) {
        double* xyz = nextPosition;
        nextPosition += 3;
        xyz[0] = corner.vertex->x;
        xyz[1] = corner.vertex->y;
        xyz[2] = corner.vertex->z;
        gluTessVertex(tessellator, xyz, const_cast<FaceCorner*>(&corner));
    }
    gluTessEndContour(tessellator);
}

// Gathers the contour's points as doubles; false when one is not finite.
bool appendFinitePoints(const Array<FaceCorner>& corners, Array<Point3D>& points)
{
    for (const FaceCorner& corner : corners) {
        if (!corner.vertex->isFinite())
            return false;
        points.append(*corner.vertex);
    }
    return true;
}

} // namespace

bool tessellatorTakes(const Face& face)
{
    Array<Point3D> points;
    if (!appendFinitePoints(face.corners, points))
        return false;
    for (const Face& hole : face.holes)
        if (!appendFinitePoints(hole.corners, points))
            return false;
    if (points.count < 3)
        return false;
    // All on one line when every point lies on the line through the first
    // and the first other point; double products, as float ones of far-off
    // points could overflow.
    const double ax = points[0].x, ay = points[0].y, az = points[0].z;
    int other = 1;
    while (other < points.count && points[other].x == ax && points[other].y == ay && points[other].z == az)
        ++other;
    if (other == points.count)
        return false;
    const double ux = points[other].x - ax, uy = points[other].y - ay, uz = points[other].z - az;
    for (int j = other + 1; j < points.count; ++j) {
        const double vx = points[j].x - ax, vy = points[j].y - ay, vz = points[j].z - az;
        if (uy * vz - uz * vy != 0 || uz * vx - ux * vz != 0 || ux * vy - uy * vx != 0)
            return true;
    }
    return false;
}

void sendFaceContours(GLUtesselator* tessellator, const Face& face, Array<double>& positions)
{
    int cornerTotal = face.corners.count;
    for (const Face& hole : face.holes)
        cornerTotal += hole.corners.count;
    positions.resize(3 * cornerTotal);
    double* nextPosition = positions.items;
    sendContour(tessellator, face.corners, nextPosition);
    for (const Face& hole : face.holes)
        sendContour(tessellator, hole.corners, nextPosition);
}
