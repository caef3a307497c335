// Point rotation, directional scaling and translation, and the turn of one
// direction onto another.
#include "core/PointTransforms.h"

#include <cmath>

namespace {

// Below this |sin| two unit directions count as parallel: their cross
// product is too short to give an axis.
constexpr float kParallelSine = 1e-6f;

// Degrees of the negated arc cosine; rounding can push a cosine past +-1,
// and the resulting not-a-number counts as no turn.
double negatedAngleOf(float cosine)
{
    const double degrees = -std::acos(double(cosine)) * kDegreesPerRadian;
    return std::isnan(degrees) ? 0.0 : degrees;
}

} // namespace

void rotatePointAboutAxis(Point3D& point, const Point3D& axis, double degrees)
{
    Matrix4 rotation;
    rotation.setRotation(axis, degrees);
    rotation.transformPoint(point);
}

void scalePointAlongDirection(Point3D& point, const Point3D& direction, double factor)
{
    Matrix4 scale;
    scale.setScaleAlongDirection(direction, factor);
    scale.transformPoint(point);
}

void scalePointAcrossDirection(Point3D& point, const Point3D& direction, double factor)
{
    Matrix4 scale;
    scale.setScaleAcrossDirection(direction, factor);
    scale.transformPoint(point);
}

void angleBetweenVectors(const Point3D& a, const Point3D& b, Point3D& axis, double& degrees)
{
    const Point3D na = a.normalized();
    const Point3D nb = b.normalized();
    degrees = negatedAngleOf(nb.dot(na));
    axis = na.cross(nb).normalized();
}

bool rotationOntoDirection(const Point3D& from, const Point3D& to, Point3D& axis, double& degrees)
{
    const Point3D nf = from.normalized();
    const Point3D nt = to.normalized();
    const float cosine = nt.dot(nf);
    const Point3D perpendicular = nf.cross(nt);
    if (perpendicular.length() >= kParallelSine) {
        axis = perpendicular;
        degrees = negatedAngleOf(cosine);
        return degrees != 0.0;
    }
    // Parallel: the cross product gives no axis. A zero direction has cosine
    // 0 here and turns nothing, rather than collapsing the points.
    if (cosine >= 0)
        return false;
    Point3D auxiliary(1, 0, 0);
    if (auxiliary.cross(nf).length() < kParallelSine)
        auxiliary = Point3D(0, 1, 0);
    axis = auxiliary.cross(from);
    degrees = -180.0;
    return true;
}

void translatePoints(const Array<Vertex*>& vertices, const Point3D& offset)
{
    for (Vertex* vertex : vertices) {
        vertex->setCoordinates(vertex->x + offset.x, vertex->y + offset.y, vertex->z + offset.z);
        vertex->setNormal(Point3D(0, 0, 0));
    }
}
