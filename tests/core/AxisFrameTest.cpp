/*
 * Checks that a frame built from two directions takes the unit first direction as y, aims z along
 * the second and completes x as y cross z. It also checks what survives a degenerate call, a copy,
 * a reset and an assignment.
 */
#include "core/AxisFrame.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

TEST(AxisFrame, SetDirectionsBuildsARightHandedFrame)
{
    struct Case {
        Point3D first, second, x, y, z;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  // no second: least aligned axis x
        {{0, 0, 5}, {0, 0, 5}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  // second equal to first
        {{0, 0, 5}, {0, 0, -2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, // parallel second spans no plane
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        AxisFrame frame;
        frame.setDirections(c.first, c.second);
        EXPECT_POINT_NEAR(frame.xAxis, c.x);
        EXPECT_POINT_NEAR(frame.yAxis, c.y);
        EXPECT_POINT_NEAR(frame.zAxis, c.z);
        // Unit axes alone would also fit a mirrored frame; x cross y equal to z rules that out.
        EXPECT_POINT_NEAR(frame.xAxis.cross(frame.yAxis), frame.zAxis);
    }
}

TEST(AxisFrame, ZeroFirstDirectionKeepsTheAxes)
{
    AxisFrame frame;
    frame.setDirections(Point3D(0, 0, 1), Point3D(1, 0, 0));
    frame.origin.setCoordinates(1, 2, 3);
    AxisFrame copy(frame);
    // With no first direction the call changes nothing, so y stays (0, 0, 1) until reset puts it
    // back.
    copy.setDirections(Point3D(0, 0, 0), Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(copy.yAxis, Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(copy.origin, Point3D(1, 2, 3));
    copy.reset();
    EXPECT_POINT_NEAR(copy.yAxis, Point3D(0, 1, 0));
    copy = frame;
    EXPECT_POINT_NEAR(copy.xAxis, frame.xAxis);
}
