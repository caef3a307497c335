/*
 * Checks reflection and projection about a plane given by a point and a normal, set in one call,
 * copied, or written field by field.
 */
#include "core/MirrorPlane.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

TEST(MirrorPlane, DefaultIsThePlaneXEqualsZero)
{
    const MirrorPlane plane;
    EXPECT_POINT_NEAR(plane.reflectPoint(Point3D(2, 3, 4)), Point3D(-2, 3, 4));
}

TEST(MirrorPlane, ReflectsPointsAndDirectionsAboutAnOffsetPlane)
{
    MirrorPlane plane;
    plane.set(Point3D(1, 0, 0), Point3D(1, 0, 0));
    // x = 3 lies 2 beyond the plane x = 1, so it lands on 1 - 2 = -1.
    EXPECT_POINT_NEAR(plane.reflectPoint(Point3D(3, 5, 0)), Point3D(-1, 5, 0));
    EXPECT_POINT_NEAR(plane.reflectDirection(Point3D(1, 1, 0)), Point3D(-1, 1, 0));
    EXPECT_POINT_NEAR(plane.projectOntoPlane(Point3D(3, 5, 0)), Point3D(1, 5, 0));

    MirrorPlane copy;
    copy = plane;
    EXPECT_POINT_NEAR(copy.reflectPoint(Point3D(3, 5, 0)), Point3D(-1, 5, 0));
    EXPECT_POINT_NEAR(copy.point, Point3D(1, 0, 0));
}

TEST(MirrorPlane, UpdateMatrixFollowsMovedPointAndNormal)
{
    MirrorPlane plane;
    plane.point.setCoordinates(0, 2, 0);
    plane.planeNormal.setCoordinates(0, 1, 0);
    // Carries the direct field writes into the reflection: y = 5 is 3 above the plane y = 2 and
    // maps to -1.
    plane.updateMatrix();
    EXPECT_POINT_NEAR(plane.reflectPoint(Point3D(7, 5, 1)), Point3D(7, -1, 1));
}
