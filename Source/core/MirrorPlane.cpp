// Reflection across a symmetry plane.
#include "core/MirrorPlane.h"

// Mirrors points through one stored matrix, on which directions and projections build too. Only
// that matrix is read for points, so a direct change to point or planeNormal needs updateMatrix
// before it takes effect there. The default plane passes through the origin and needs no
// translation.
MirrorPlane::MirrorPlane() : point(0, 0, 0), planeNormal(1, 0, 0)
{
    reflection.setReflection(planeNormal);
}

MirrorPlane::MirrorPlane(const MirrorPlane& other) : point(other.point), planeNormal(other.planeNormal)
{
    reflection.copyFrom(other.reflection);
}

MirrorPlane& MirrorPlane::operator=(const MirrorPlane& other)
{
    copyFrom(other);
    return *this;
}

void MirrorPlane::copyFrom(const MirrorPlane& other)
{
    point.setCoordinates(other.point.x, other.point.y, other.point.z);
    planeNormal.setCoordinates(other.planeNormal.x, other.planeNormal.y, other.planeNormal.z);
    reflection.copyFrom(other.reflection);
}

void MirrorPlane::set(const Point3D& planePoint, const Point3D& normal)
{
    point.setCoordinates(planePoint.x, planePoint.y, planePoint.z);
    planeNormal.setCoordinates(normal.x, normal.y, normal.z);
    updateMatrix();
}

void MirrorPlane::updateMatrix()
{
    Matrix4 toOrigin;
    toOrigin.setTranslation(point.scaled(-1));
    Matrix4 reflect;
    reflect.setReflection(planeNormal);
    // Built from the last step back to the first. With point (3, 0, 0) and normal (1, 0, 0), x = 5
    // moves to 2, reflects to -2 and returns to 1.
    reflection.setTranslation(point);
    reflection.preMultiply(reflect);
    reflection.preMultiply(toOrigin);
}

Point3D MirrorPlane::reflectPoint(const Point3D& p) const
{
    Point3D result(p);
    reflection.transformPoint(result);
    return result;
}

Point3D MirrorPlane::reflectDirection(const Point3D& direction) const
{
    // Starting the direction at the plane's point, which the reflection leaves in place, lets the
    // translation cancel.
    return reflectPoint(direction.plus(point)).minus(point);
}

Point3D MirrorPlane::projectOntoPlane(const Point3D& p) const
{
    return p.plus(reflectPoint(p)).scaled(0.5f);
}
