// The 4 x 4 matrix of placements, rotations, reflections and directional
// scales. Points are row vectors multiplied on the left (p' = p M), so the
// translation sits in row 3 and "A then B" is the product A x B.
#pragma once

class Point3D;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Builders, product, inverse and point transform compute in single precision
// and store doubles; stored matrices and positions are floats everywhere else.
class Matrix4 {
public:
    // The identity, so that a matrix is never read uninitialised.
    Matrix4() { setIdentity(); }

    void setIdentity();
    // The 16 values in storage order (row-major).
    void setFromFloats(const float values[16]);
    void copyFrom(const Matrix4& other);

    double& element(int row, int column) { return m[4 * row + column]; }
    double element(int row, int column) const { return m[4 * row + column]; }

    void scaleAll(double factor);
    double determinant() const;
    // this = other x this: points then go through other first, then the old this.
    void preMultiply(const Matrix4& other);

    // Replaces this by its inverse and answers true. A singular matrix (zero
    // or non-finite determinant) answers false and is left unchanged.
    bool invert();

    // Builders: each replaces the whole matrix.
    void setTranslation(const Point3D& offset);
    // Positive degrees turn points clockwise when the axis points at the
    // viewer: (1, 0, 0) about (0, 0, 1) by 90 goes to (0, -1, 0). The axis is
    // normalised first; a zero axis gives the identity.
    void setRotation(const Point3D& axis, double degrees);
    // Reflection across the plane through the origin with normal n (I - 2 n n^T for a unit n).
    void setReflection(const Point3D& normal);
    // Scale by factor along direction; a zero direction scales uniformly.
    void setScaleAlongDirection(const Point3D& direction, double factor);
    // Scale by factor across direction (unit scale along it); a zero direction scales uniformly.
    void setScaleAcrossDirection(const Point3D& direction, double factor);

    // p' = p M with the translation row, in place.
    void transformPoint(Point3D& point) const;

    double m[16];

private:
    void setDirectionalScale(const Point3D& direction, double factor, bool alongDirection);
};
