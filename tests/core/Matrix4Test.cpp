/*
 * Checks the transforms Matrix4 builds, combines and inverts, mainly by the points they produce.
 * One helper applies a matrix to a copy of a point, the other compares all sixteen elements where
 * the matrices themselves must agree. Several checks rely on a new Matrix4 being the identity. The
 * tests share no state and can run in any order.
 */
#include "core/Matrix4.h"
#include "core/Point3D.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Point3D transformed(const Matrix4& m, const Point3D& p)
{
    // transformPoint overwrites its argument, so the caller's point is copied first.
    Point3D result(p);
    m.transformPoint(result);
    return result;
}

bool sameElements(const Matrix4& a, const Matrix4& b, double tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tolerance)
            return false;
    return true;
}

} // namespace

// Seen with the axis pointing at the viewer, 90 degrees about z takes (1, 0, 0) to (0, -1, 0), the
// opposite of the usual counter-clockwise sense.
TEST(Matrix4, RotationTurnsClockwiseAboutAnAxisFacingTheViewer)
{
    struct Case {
        Point3D point, axis;
        double degrees;
        Point3D expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 90, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, 1}, -90, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 7}, 90, {0, -1, 0}}, // the axis is normalised
        {{0, 1, 0}, {1, 0, 0}, 90, {0, 0, -1}},
        {{2, 3, 4}, {0, 0, 0}, 45, {2, 3, 4}},  // no axis, no turn
    };
    for (const Case& c : cases) {
        Matrix4 m;
        m.setRotation(c.axis, c.degrees);
        EXPECT_POINT_NEAR(transformed(m, c.point), c.expected);
    }
}

TEST(Matrix4, TranslationReflectionAndProduct)
{
    Matrix4 move;
    move.setTranslation(Point3D(1, 2, 3));
    EXPECT_POINT_NEAR(transformed(move, Point3D(1, 1, 1)), Point3D(2, 3, 4));

    Matrix4 reflect;
    reflect.setReflection(Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(transformed(reflect, Point3D(1, 2, 3)), Point3D(1, -2, 3));

    // preMultiply: the argument applies first. Reflect, then move.
    Matrix4 both = move;
    // (1, 2, 3) is reflected to (1, -2, 3), then moved to (2, 0, 6). In the other order the result
    // would be (2, -4, 6).
    both.preMultiply(reflect);
    EXPECT_POINT_NEAR(transformed(both, Point3D(1, 2, 3)), Point3D(2, 0, 6));
}

TEST(Matrix4, InverseOfTranslationAndOfAGeneralMatrix)
{
    Matrix4 move;
    move.setTranslation(Point3D(1, 2, 3));
    ASSERT_TRUE(move.invert());
    Matrix4 expected;
    expected.setTranslation(Point3D(-1, -2, -3));
    EXPECT_TRUE(sameElements(move, expected, 1e-6));

    const float values[16] = {2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -2, 7, 1};
    Matrix4 general;
    general.setFromFloats(values);
    // The last entries of the four groups are 0, 0, 0, 1, so the 3 by 3 block decides: 2 * (3 * 4
    // - 0) - 1 * (0 - 1) = 25.
    EXPECT_NEAR(general.determinant(), 25.0, 1e-9);
    Matrix4 inverse = general;
    ASSERT_TRUE(inverse.invert());
    inverse.preMultiply(general);
    EXPECT_TRUE(sameElements(inverse, Matrix4(), 1e-5));
}

TEST(Matrix4, SingularMatrixIsNotInvertedAndStaysUnchanged)
{
    Matrix4 flatten;
    // Factor 0 squashes z away, which makes the determinant 0.
    flatten.setScaleAlongDirection(Point3D(0, 0, 1), 0);
    Matrix4 before = flatten;
    EXPECT_FALSE(flatten.invert());
    EXPECT_TRUE(sameElements(flatten, before, 0));

    Matrix4 broken;
    broken.element(1, 1) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(broken.invert());
    // NaN equals nothing, itself included, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(broken.element(1, 1)));
    EXPECT_EQ(broken.element(0, 0), 1.0);
}

TEST(Matrix4, DirectionalScales)
{
    struct Case {
        Point3D direction;
        bool along;
        Point3D expected; // image of (1, 1, 1) under factor 2
    };
    // Neither length nor sign of the direction matters: (0, -3, 0) acts like (0, 1, 0). A zero
    // direction scales evenly.
    const Case cases[] = {
        {{0, 0, 0}, true, {2, 2, 2}},
        {{0, 1, 0}, true, {1, 2, 1}},
        {{0, -3, 0}, true, {1, 2, 1}},
        {{1, 0, 0}, true, {2, 1, 1}},
        {{0, 0, 1}, true, {1, 1, 2}},
        {{0, 0, 0}, false, {2, 2, 2}},
        {{0, 1, 0}, false, {2, 1, 2}},
        {{1, 0, 0}, false, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        if (c.along)
            m.setScaleAlongDirection(c.direction, 2);
        else
            m.setScaleAcrossDirection(c.direction, 2);
        EXPECT_POINT_NEAR(transformed(m, Point3D(1, 1, 1)), c.expected);
    }

    // Along a diagonal: the component along d doubles, the rest stays.
    Matrix4 diagonal;
    diagonal.setScaleAlongDirection(Point3D(1, 1, 0), 2);
    EXPECT_POINT_NEAR(transformed(diagonal, Point3D(1, 1, 0)), Point3D(2, 2, 0));
    // 1 * 1 + 1 * -1 + 0 * 5 = 0, so this point has no component along the diagonal.
    EXPECT_POINT_NEAR(transformed(diagonal, Point3D(1, -1, 5)), Point3D(1, -1, 5));
}

TEST(Matrix4, ScaleAllAndCopy)
{
    Matrix4 m;
    m.scaleAll(3);
    EXPECT_EQ(m.element(2, 2), 3.0);
    EXPECT_EQ(m.element(2, 1), 0.0);
    Matrix4 copy;
    copy.copyFrom(m);
    EXPECT_TRUE(sameElements(copy, m, 0));
    // All four diagonal elements are tripled, the last included: 3 * 3 * 3 * 3 = 81.
    EXPECT_NEAR(m.determinant(), 81.0, 1e-9);
}
