// Comparing points in tests within float rounding.
#pragma once

#include "core/Point3D.h"

#include <gtest/gtest.h>

#include <cmath>

// The tolerance applies to each axis separately and includes its limit, so the distance between
// accepted points may exceed it. A NaN difference fails every comparison and is reported as a
// mismatch.
inline ::testing::AssertionResult pointNear(const Point3D& actual, const Point3D& expected, float tolerance = 1e-5f)
{
    const Point3D d = actual.minus(expected);
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The variadic tail carries the optional tolerance.
#define EXPECT_POINT_NEAR(actual, ...) EXPECT_TRUE(pointNear((actual), __VA_ARGS__))
