// Matrix builders, product, inverse and point transform.
#include "core/Matrix4.h"

#include "core/Point3D.h"

#include <cmath>

namespace {

// Fills out with the adjugate (transposed cofactors) of m and returns the
// determinant, all computed in Real. Built from the 2 x 2 minors of the top
// two and bottom two rows, so each cofactor costs three products.
template <class Real>
Real adjugate(const double* m, Real* out)
{
    // Entries are converted to Real before any product is formed, so the float version rounds its
    // inputs first and then rounds each step as well.
    const Real a00 = Real(m[0]), a01 = Real(m[1]), a02 = Real(m[2]), a03 = Real(m[3]);
    const Real a10 = Real(m[4]), a11 = Real(m[5]), a12 = Real(m[6]), a13 = Real(m[7]);
    const Real a20 = Real(m[8]), a21 = Real(m[9]), a22 = Real(m[10]), a23 = Real(m[11]);
    const Real a30 = Real(m[12]), a31 = Real(m[13]), a32 = Real(m[14]), a33 = Real(m[15]);

    // Both sets of minors take the column pairs in the order 01, 02, 03, 12, 13, 23, which the
    // signs below depend on.
    const Real s0 = a00 * a11 - a10 * a01;
    const Real s1 = a00 * a12 - a10 * a02;
    const Real s2 = a00 * a13 - a10 * a03;
    const Real s3 = a01 * a12 - a11 * a02;
    const Real s4 = a01 * a13 - a11 * a03;
    const Real s5 = a02 * a13 - a12 * a03;
    const Real c0 = a20 * a31 - a30 * a21;
    const Real c1 = a20 * a32 - a30 * a22;
    const Real c2 = a20 * a33 - a30 * a23;
    const Real c3 = a21 * a32 - a31 * a22;
    const Real c4 = a21 * a33 - a31 * a23;
    const Real c5 = a22 * a33 - a32 * a23;

    out[0] = a11 * c5 - a12 * c4 + a13 * c3;
    out[1] = -a01 * c5 + a02 * c4 - a03 * c3;
    out[2] = a31 * s5 - a32 * s4 + a33 * s3;
    out[3] = -a21 * s5 + a22 * s4 - a23 * s3;
    out[4] = -a10 * c5 + a12 * c2 - a13 * c1;
    out[5] = a00 * c5 - a02 * c2 + a03 * c1;
    out[6] = -a30 * s5 + a32 * s2 - a33 * s1;
    out[7] = a20 * s5 - a22 * s2 + a23 * s1;
    out[8] = a10 * c4 - a11 * c2 + a13 * c0;
    out[9] = -a00 * c4 + a01 * c2 - a03 * c0;
    out[10] = a30 * s4 - a31 * s2 + a33 * s0;
    out[11] = -a20 * s4 + a21 * s2 - a23 * s0;
    out[12] = -a10 * c3 + a11 * c1 - a12 * c0;
    out[13] = a00 * c3 - a01 * c1 + a02 * c0;
    out[14] = -a30 * s3 + a31 * s1 - a32 * s0;
    out[15] = a20 * s3 - a21 * s1 + a22 * s0;

    // Laplace expansion: each top minor is paired with the bottom minor of the two other columns,
    // s0 (columns 0, 1) with c5 (columns 2, 3). For the identity only s0 and c5 are 1, giving 1.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

} // namespace

void Matrix4::setIdentity()
{
    // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void Matrix4::setFromFloats(const float values[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

void Matrix4::copyFrom(const Matrix4& other)
{
    for (int i = 0; i < 16; ++i)
        m[i] = other.m[i];
}

void Matrix4::scaleAll(double factor)
{
    // The translation and m[15] are scaled too. transformPoint never divides by m[15], so
    // transformed points come out scaled by the factor.
    for (double& value : m)
        value *= factor;
}

double Matrix4::determinant() const
{
    // Computed in double, unlike invert: a uniform scale of 1e-20 gives about 1e-60 here, but
    // underflows to zero there and is refused.
    double unused[16];
    return adjugate<double>(m, unused);
}

void Matrix4::preMultiply(const Matrix4& other)
{
    // The product is gathered apart because every row of it still reads the old m.
    double product[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += float(other.m[4 * row + k]) * float(m[4 * k + column]);
            product[4 * row + column] = sum;
        }
    }
    for (int i = 0; i < 16; ++i)
        m[i] = product[i];
}

bool Matrix4::invert()
{
    float adjoint[16];
    const float det = adjugate<float>(m, adjoint);
    if (det == 0.0f || !std::isfinite(det))
        return false;
    const float reciprocal = 1.0f / det;
    float inverse[16];
    // A tiny determinant can pass the test above and still overflow: 1e-40 has an infinite float
    // reciprocal. Checking each entry before m is written keeps the matrix unchanged on failure.
    for (int i = 0; i < 16; ++i) {
        inverse[i] = adjoint[i] * reciprocal;
        if (!std::isfinite(inverse[i]))
            return false;
    }
    for (int i = 0; i < 16; ++i)
        m[i] = inverse[i];
    return true;
}

void Matrix4::setTranslation(const Point3D& offset)
{
    setIdentity();
    m[12] = offset.x;
    m[13] = offset.y;
    m[14] = offset.z;
}

void Matrix4::setRotation(const Point3D& axis, double degrees)
{
    setIdentity();
    const Point3D a = axis.normalized();
    // Without a direction there is nothing to turn about, so the identity set above stands.
    if (a.x == 0 && a.y == 0 && a.z == 0)
        return;
    const float angle = float(degrees * kRadiansPerDegree);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = a.x, y = a.y, z = a.z;
    // Each row is the image of one axis. About (0, 0, 1) by 90 degrees, c is nearly 0 and s is 1,
    // so row 0 becomes about (0, -1, 0).
    m[0] = t * x * x + c;
    m[1] = t * x * y - s * z;
    m[2] = t * x * z + s * y;
    m[4] = t * x * y + s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z - s * x;
    m[8] = t * x * z - s * y;
    m[9] = t * y * z + s * x;
    m[10] = t * z * z + c;
}

void Matrix4::setReflection(const Point3D& n)
{
    setIdentity();
    const float x = n.x, y = n.y, z = n.z;
    // Equals 1 - 2x² only for a unit normal, and n is not normalised here: a length of 2 would
    // also scale by 4. For (0, 1, 0) the diagonal is 1, -1, 1, which flips y.
    m[0] = y * y + z * z - x * x;
    m[1] = -2 * x * y;
    m[2] = -2 * x * z;
    m[4] = -2 * x * y;
    m[5] = x * x + z * z - y * y;
    m[6] = -2 * y * z;
    m[8] = -2 * x * z;
    m[9] = -2 * y * z;
    m[10] = x * x + y * y - z * z;
}

void Matrix4::setScaleAlongDirection(const Point3D& direction, double factor)
{
    setDirectionalScale(direction, factor, true);
}

void Matrix4::setScaleAcrossDirection(const Point3D& direction, double factor)
{
    setDirectionalScale(direction, factor, false);
}

// Turns the direction onto the Y axis, scales along (or across) Y, turns back.
void Matrix4::setDirectionalScale(const Point3D& direction, double factor, bool alongDirection)
{
    setIdentity();
    const float f = float(factor);
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) {
        m[0] = m[5] = m[10] = f;
        return;
    }
    // This matrix holds the plain Y scale for now: factor 3 gives the diagonal 1, 3, 1 along and
    // 3, 1, 3 across.
    if (alongDirection)
        m[5] = f;
    else
        m[0] = m[10] = f;

    const Point3D u = direction.normalized();
    const Point3D yAxis(0, 1, 0);
    const float cosine = u.dot(yAxis);
    // On the Y axis, either way round, the scale is already right, and the cross product below
    // would give no axis.
    if (cosine == 1.0f || cosine == -1.0f)
        return;
    const double degrees = std::acos(cosine) * kDegreesPerRadian;
    const Point3D axis = u.cross(yAxis).normalized();
    // A negative angle about u x Y turns u onto Y.
    Matrix4 ontoY;
    // For u = (1, 0, 0) the axis is (0, 0, 1) and the angle 90, so -90 takes u to (0, 1, 0).
    ontoY.setRotation(axis, -degrees);
    Matrix4 back;
    back.setRotation(axis, degrees);
    // Row vectors: ontoY first, then the scale, then back.
    Matrix4 result = back;
    // preMultiply puts its argument in front, so the factors are added last to first. This matrix
    // must keep the scale until copyFrom replaces it.
    result.preMultiply(*this);
    result.preMultiply(ontoY);
    copyFrom(result);
}

void Matrix4::transformPoint(Point3D& p) const
{
    // Copied first, since p.x is overwritten while y and z still need the old value. Column 3 is
    // ignored, so there is no perspective divide.
    const float x = p.x, y = p.y, z = p.z;
    p.x = x * float(m[0]) + y * float(m[4]) + z * float(m[8]) + float(m[12]);
    p.y = x * float(m[1]) + y * float(m[5]) + z * float(m[9]) + float(m[13]);
    p.z = x * float(m[2]) + y * float(m[6]) + z * float(m[10]) + float(m[14]);
}
