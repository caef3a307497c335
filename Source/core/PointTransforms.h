// Rotating, scaling and moving points and point lists in place, and the
// angle helpers that turn one direction onto another. Lists hold Point3D or
// Vertex pointers; the listed objects change.
#pragma once

#include "core/Array.h"
#include "core/Matrix4.h"
#include "core/Vertex.h"

#include <type_traits>

void rotatePointAboutAxis(Point3D& point, const Point3D& axis, double degrees);
void scalePointAlongDirection(Point3D& point, const Point3D& direction, double factor);
void scalePointAcrossDirection(Point3D& point, const Point3D& direction, double factor);

// The turn that takes a onto b: rotating a by degrees about axis gives the
// direction of b. degrees is the negated arc cosine (0 when that is not a
// number, as for rounding past 1); axis = normalized(a) x normalized(b), normalised.
void angleBetweenVectors(const Point3D& a, const Point3D& b, Point3D& axis, double& degrees);

// The turn about the origin that takes direction from onto direction to.
// Answers false when there is nothing to turn: the directions already agree,
// or either is the zero vector. Opposite directions give a half turn about an
// axis perpendicular to from.
bool rotationOntoDirection(const Point3D& from, const Point3D& to, Point3D& axis, double& degrees);

// Every listed vertex moves by offset; its normal becomes (0, 0, 0) until recomputed.
void translatePoints(const Array<Vertex*>& vertices, const Point3D& offset);

template <class P>
void rotatePointsAboutAxis(const Array<P*>& points, const Point3D& axis, double degrees)
{
    static_assert(std::is_base_of<Point3D, P>::value, "a list of points");
    Matrix4 rotation;
    rotation.setRotation(axis, degrees);
    for (P* point : points)
        rotation.transformPoint(*point);
}

template <class P>
void rotatePointsOntoDirection(const Array<P*>& points, const Point3D& from, const Point3D& to)
{
    Point3D axis;
    double degrees = 0;
    if (points.count == 0 || !rotationOntoDirection(from, to, axis, degrees))
        return;
    rotatePointsAboutAxis(points, axis, degrees);
}

template <class P>
void scalePoints(const Array<P*>& points, float sx, float sy, float sz)
{
    static_assert(std::is_base_of<Point3D, P>::value, "a list of points");
    for (P* point : points)
        point->setCoordinates(point->x * sx, point->y * sy, point->z * sz);
}

// The average position; (0, 0, 0) for an empty list.
template <class P>
Point3D centroidOfPoints(const Array<P*>& points)
{
    static_assert(std::is_base_of<Point3D, P>::value, "a list of points");
    Point3D sum(0, 0, 0);
    if (points.count == 0)
        return sum;
    for (const P* point : points)
        sum = sum.plus(*point);
    return sum.scaled(1.0f / float(points.count));
}
