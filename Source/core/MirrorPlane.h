// The symmetry plane of a mesh or of a shape's instance mirror: a point, a
// normal and the reflection matrix kept in step with them.
#pragma once

#include "core/Matrix4.h"
#include "core/Vertex.h"

class MirrorPlane {
public:
    // The plane x = 0: point (0, 0, 0), normal (1, 0, 0).
    MirrorPlane();
    MirrorPlane(const MirrorPlane& other);
    MirrorPlane& operator=(const MirrorPlane& other);

    // Copies point and normal (used as given: callers pass unit normals),
    // then rebuilds the reflection.
    void set(const Point3D& planePoint, const Point3D& normal);
    // Rebuilds the reflection from point and normal: move the plane point to
    // the origin, reflect, move back.
    void updateMatrix();
    void copyFrom(const MirrorPlane& other);

    Point3D reflectPoint(const Point3D& p) const;
    // The mirrored direction, without the plane's translation.
    Point3D reflectDirection(const Point3D& direction) const;
    // The foot of p on the plane (midpoint of p and its reflection).
    Point3D projectOntoPlane(const Point3D& p) const;

    Vertex point;
    Vertex planeNormal;
    Matrix4 reflection;
};
