#include "scenecore/LassoOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

Array<int> points(std::initializer_list<int> xy)
{
    Array<int> out;
    for (int v : xy)
        out.append(v);
    return out;
}

// The corners joined as a drag draws them: a point every 4 pixels. A point
// level with the one before it is dropped, so sparse corners alone would
// lose the horizontal sides.
Array<int> dense(std::initializer_list<int> xy)
{
    const Array<int> corners = points(xy);
    const int n = corners.count / 2;
    Array<int> out;
    for (int k = 0; k < n; ++k) {
        const int x0 = corners[2 * k], y0 = corners[2 * k + 1];
        const int x1 = corners[2 * ((k + 1) % n)], y1 = corners[2 * ((k + 1) % n) + 1];
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 4;
        for (int s = 0; s < steps; ++s) {
            out.append(x0 + (x1 - x0) * s / steps);
            out.append(y0 + (y1 - y0) * s / steps);
        }
    }
    return out;
}

TEST(LassoOutline, PointsInsideASquareAndATriangle)
{
    struct Case {
        const char* name;
        Array<int> outline;
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        { "square centre", dense({ 10, 10, 50, 10, 50, 50, 10, 50 }), 30, 30, true },
        { "square left of it", dense({ 10, 10, 50, 10, 50, 50, 10, 50 }), 5, 30, false },
        { "square right of it", dense({ 10, 10, 50, 10, 50, 50, 10, 50 }), 55, 30, false },
        { "square above it", dense({ 10, 10, 50, 10, 50, 50, 10, 50 }), 30, 60, false },
        { "triangle inside", dense({ 10, 10, 90, 10, 10, 90 }), 20, 20, true },
        { "triangle beyond its slope", dense({ 10, 10, 90, 10, 10, 90 }), 70, 70, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LassoOutline lasso;
        ASSERT_TRUE(lasso.build(c.outline));
        EXPECT_EQ(lasso.contains(c.x, c.y), c.inside);
    }
}

TEST(LassoOutline, AnOutlineDrawnTwiceOverAPointLeavesItOutside)
{
    // Back and forth over the same square: every row is crossed four times,
    // an even count left of the centre.
    LassoOutline lasso;
    ASSERT_TRUE(lasso.build(dense({ 10, 10, 50, 10, 50, 50, 10, 50, 10, 11, 50, 11, 50, 49, 10, 49 })));
    EXPECT_FALSE(lasso.contains(30, 30));
}

TEST(LassoOutline, NothingOnOneRowOrWithoutPoints)
{
    LassoOutline lasso;
    EXPECT_FALSE(lasso.build(Array<int>()));
    EXPECT_FALSE(lasso.contains(0, 0));
    EXPECT_FALSE(lasso.build(points({ 10, 20, 40, 20, 90, 20 })));
    EXPECT_FALSE(lasso.contains(40, 20));
}

TEST(LassoOutline, RowsBelowTheWindowAreCutOff)
{
    // A lasso reaching below row 0 keeps its rows from 0 up.
    LassoOutline lasso;
    ASSERT_TRUE(lasso.build(dense({ 10, -40, 50, -40, 50, 50, 10, 50 })));
    EXPECT_EQ(lasso.minY(), 0);
    EXPECT_TRUE(lasso.contains(30, 10));
    EXPECT_FALSE(lasso.contains(30, -10));
}

} // namespace
