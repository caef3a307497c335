/*
 * Exercises rotation, scaling, translation and centroids on small inputs whose results can be
 * worked out by hand. Positive degrees turn clockwise as seen from the tip of the axis.
 * angleBetweenVectors reports its angle in the same sense, so its axis and degrees can go straight
 * into rotatePointAboutAxis.
 */
#include "core/PointTransforms.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

TEST(PointTransforms, RotatePointAboutAxis)
{
    Point3D p(1, 0, 0);
    rotatePointAboutAxis(p, Point3D(0, 0, 1), 90);
    EXPECT_POINT_NEAR(p, Point3D(0, -1, 0));
    // A half turn ends at the same place with either sign, so only the 90 degree step above pins
    // the direction.
    rotatePointAboutAxis(p, Point3D(0, 0, 1), -180);
    EXPECT_POINT_NEAR(p, Point3D(0, 1, 0));
}

TEST(PointTransforms, AngleBetweenVectorsTurnsAOntoB)
{
    Point3D axis;
    double degrees = 1;
    angleBetweenVectors(Point3D(1, 0, 0), Point3D(0, 2, 0), axis, degrees);
    EXPECT_NEAR(degrees, -90.0, 1e-4);
    EXPECT_POINT_NEAR(axis, Point3D(0, 0, 1));
    Point3D a(1, 0, 0);
    rotatePointAboutAxis(a, axis, degrees);
    EXPECT_POINT_NEAR(a, Point3D(0, 1, 0));

    // Rounding can push the cosine of equal vectors past 1.
    const Point3D v(0.3f, 0.7f, 0.1f);
    angleBetweenVectors(v, v, axis, degrees);
    // The arc cosine of a value above 1 is NaN, which equals nothing, so this exact comparison
    // would fail on it.
    EXPECT_EQ(degrees, 0.0);
}

TEST(PointTransforms, RotatePointsOntoDirection)
{
    struct Case {
        Point3D from, to, point, expected;
    };
    // In the second row, x onto y is a quarter turn about z: (2, 0, 5) becomes (0, 2, 5), and the
    // target's length of 3 does not stretch the point.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 3, 0}, {2, 0, 5}, {0, 2, 5}},
        {{0, 1, 0}, {0, 1, 0}, {4, 5, 6}, {4, 5, 6}},    // already aligned
        {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}, {0, -1, 0}},  // half turn about z
        {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}},  // about z, not a point reflection
        {{1, 0, 0}, {-1, 0, 0}, {1, 0, 3}, {-1, 0, 3}},  // from along x: axis from (0, 1, 0) x from
        {{0, 1, 0}, {0, 0, 0}, {4, 5, 6}, {4, 5, 6}},    // no target
        {{0, 0, 0}, {0, 1, 0}, {4, 5, 6}, {4, 5, 6}},    // no source: nothing collapses
    };
    for (const Case& c : cases) {
        Point3D p(c.point);
        Array<Point3D*> list;
        list.append(&p);
        rotatePointsOntoDirection(list, c.from, c.to);
        EXPECT_POINT_NEAR(p, c.expected);
    }

    Vertex v(0, 0, 1);
    Array<Vertex*> vertices;
    vertices.append(&v);
    rotatePointsOntoDirection(vertices, Point3D(0, 0, 1), Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(v, Point3D(1, 0, 0));
}

TEST(PointTransforms, ScaleTranslateAndCentroid)
{
    Vertex a(1, 2, 3), b(3, 4, 5);
    a.setNormal(Point3D(0, 1, 0));
    Array<Vertex*> vertices;
    vertices.append(&a);
    vertices.append(&b);

    EXPECT_POINT_NEAR(centroidOfPoints(vertices), Point3D(2, 3, 4));
    // An empty list gives the origin rather than a division by a count of zero.
    EXPECT_POINT_NEAR(centroidOfPoints(Array<Point3D*>()), Point3D(0, 0, 0));

    scalePoints(vertices, 2, 1, -1);
    EXPECT_POINT_NEAR(a, Point3D(2, 2, -3));

    translatePoints(vertices, Point3D(1, 1, 1));
    // b went from (3, 4, 5) to (6, 4, -5) in the scaling, and the shift adds one to each
    // coordinate.
    EXPECT_POINT_NEAR(b, Point3D(7, 5, -4));
    // The normal set at the start reads as zero once the vertex has been scaled and moved.
    EXPECT_POINT_NEAR(a.normalVector(), Point3D(0, 0, 0));

    Point3D p(1, 1, 1);
    scalePointAlongDirection(p, Point3D(0, 0, 1), 3);
    EXPECT_POINT_NEAR(p, Point3D(1, 1, 3));
    // Across the direction, x and y grow from 1 to 3 while the z of 3 stays.
    scalePointAcrossDirection(p, Point3D(0, 0, 1), 3);
    EXPECT_POINT_NEAR(p, Point3D(3, 3, 3));
}
