// A direction held as three packed floats, for fields kept once per element
// (the face normal) where Point3D's element header would only take memory.
#pragma once

#include "core/Point3D.h"

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3() = default;
    Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    // Both ways implicit, so that a Point3D result can be stored here and
    // the stored value passed wherever a Point3D is taken.
    Vector3(const Point3D& p) : x(p.x), y(p.y), z(p.z) {}
    operator Point3D() const { return Point3D(x, y, z); }

    void setCoordinates(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }
    float dot(const Point3D& other) const { return x * other.x + y * other.y + z * other.z; }
    Point3D scaled(float factor) const { return Point3D(x * factor, y * factor, z * factor); }
    Point3D plus(const Point3D& other) const { return Point3D(x + other.x, y + other.y, z + other.z); }
};

// Drawing hands &normal.x to glNormal3fv, which reads three packed floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must stay three packed floats");
