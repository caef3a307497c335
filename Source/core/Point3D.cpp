// Point arithmetic and the point pool.
#include "core/Point3D.h"

#include "core/ObjectPool.h"
#include "core/Scalar.h"

void Point3D::recycle()
{
    ObjectPool<Point3D>::release(this);
}

Point3D* allocPoint3D()
{
    return ObjectPool<Point3D>::create();
}

Point3D Point3D::cross(const Point3D& o) const
{
    return Point3D(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float Point3D::tripleProduct(const Point3D& a, const Point3D& b, const Point3D& c)
{
    return a.dot(b.cross(c));
}

Point3D Point3D::coordinatesInBasis(const Point3D& u, const Point3D& v, const Point3D& w) const
{
    const float d = tripleProduct(u, v, w);
    // Catches an exact zero only: nearly dependent vectors still divide, and can give huge
    // coefficients.
    if (d == 0.0f)
        return Point3D(0, 0, 0);
    // Cramer's rule, with this point replacing one basis vector at a time: for (4, 3, 5), u = (2,
    // 0, 0) and v, w the unit y and z, the first is 4 / 2 = 2.
    return Point3D(tripleProduct(*this, v, w) / d, tripleProduct(u, *this, w) / d, tripleProduct(u, v, *this) / d);
}

Point3D Point3D::coordinatesInPlane(const Point3D& u, const Point3D& v) const
{
    // The normal u x v completes the basis and takes up the part off the plane, dropped below; a
    // zero normal gives (0, 0, 0).
    Point3D coefficients = coordinatesInBasis(u, v, u.cross(v));
    coefficients.z = 0;
    return coefficients;
}

Point3D componentMin(const Point3D& a, const Point3D& b)
{
    return Point3D(minFloat(a.x, b.x), minFloat(a.y, b.y), minFloat(a.z, b.z));
}

Point3D componentMax(const Point3D& a, const Point3D& b)
{
    return Point3D(maxFloat(a.x, b.x), maxFloat(a.y, b.y), maxFloat(a.z, b.z));
}
