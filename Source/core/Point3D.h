// A 3-D point or vector; the base of every vertex.
#pragma once

#include "core/Geometry.h"

#include <cmath>

class Point3D : public Geometry {
public:
    Point3D() : x(0), y(0), z(0) { resetHeader(); }
    Point3D(float px, float py, float pz) : x(px), y(py), z(pz) { resetHeader(); }
    explicit Point3D(const float* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) { resetHeader(); }
    Point3D(const Point3D& other) : Geometry(), x(other.x), y(other.y), z(other.z) { resetHeader(); }
    // Assignment copies the coordinates only; the flags and scratch fields stay.
    Point3D& operator=(const Point3D& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        return *this;
    }

    void recycle() override;
    ElementType elementType() const override { return ElementType::Point; }

    void setCoordinates(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }

    Point3D plus(const Point3D& other) const { return Point3D(x + other.x, y + other.y, z + other.z); }
    Point3D minus(const Point3D& other) const { return Point3D(x - other.x, y - other.y, z - other.z); }
    Point3D scaled(float factor) const { return Point3D(x * factor, y * factor, z * factor); }
    float dot(const Point3D& other) const { return x * other.x + y * other.y + z * other.z; }
    Point3D cross(const Point3D& other) const;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float distanceTo(const Point3D& other) const { return minus(other).length(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // A zero vector stays (0, 0, 0). Inline: every normal pass calls it per
    // face and per vertex.
    Point3D normalized() const
    {
        const float size = length();
        if (size == 0.0f)
            return Point3D(0, 0, 0);
        const float inverse = 1.0f / size;
        return Point3D(x * inverse, y * inverse, z * inverse);
    }

    // The determinant of the rows a, b, c: a . (b x c).
    static float tripleProduct(const Point3D& a, const Point3D& b, const Point3D& c);
    // Coefficients (a, b, c) with this = a u + b v + c w; (0, 0, 0) when u, v, w are dependent.
    Point3D coordinatesInBasis(const Point3D& u, const Point3D& v, const Point3D& w) const;
    // 2-D coordinates in the plane of u and v (third coefficient 0).
    Point3D coordinatesInPlane(const Point3D& u, const Point3D& v) const;

    float x;
    float y;
    float z;
};

Point3D componentMin(const Point3D& a, const Point3D& b);
Point3D componentMax(const Point3D& a, const Point3D& b);

// A point from the point pool (recycled through Point3D::recycle).
Point3D* allocPoint3D();
