// The falloff curve's table and its lookup.
#include "tools/ProfileCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ProfileCurve, TheDefaultCurveRunsFromAbout0951AtTheCentreTo0AtTheEdge)
{
    // A curve with no control point touched is the default. Its centre value is about 0.951, not
    // 1, so callers cannot count on full strength at t 0.
    const ProfileCurve curve;
    EXPECT_NEAR(curve.evaluate(0), 0.951f, 0.001f);
    EXPECT_NEAR(curve.evaluate(1), 0, 1e-6f);
    EXPECT_NEAR(curve.evaluate(0.5f), 0.5f, 0.01f) << "the default curve is symmetric about its middle";
    // Each sample is compared with the one before it; the 1e-6 slack lets flat stretches and
    // rounding pass.
    float previous = curve.evaluate(0);
    for (int i = 1; i <= 100; ++i) {
        const float value = curve.evaluate(i / 100.0f);
        EXPECT_LE(value, previous + 1e-6f) << "falls from the centre outwards, at " << i;
        previous = value;
    }
}

TEST(ProfileCurve, ArgumentsOutsideTheUnitRangeReadTheEnds)
{
    const ProfileCurve curve;
    const float inf = std::numeric_limits<float>::infinity();
    // The expected values come from the curve itself, so the table checks the clamping and not the
    // shape. NaN has to read the centre, not the edge.
    const struct {
        float t;
        float expected;
    } cases[] = { { -3, curve.evaluate(0) }, { -inf, curve.evaluate(0) },
        { std::numeric_limits<float>::quiet_NaN(), curve.evaluate(0) }, { 1, curve.evaluate(1) },
        { 7, curve.evaluate(1) }, { inf, curve.evaluate(1) }, { 0.99999994f, curve.evaluate(1) } };
    for (const auto& c : cases)
        EXPECT_NEAR(curve.evaluate(c.t), c.expected, 1e-4f) << "t " << c.t;
}

TEST(ProfileCurve, StraightControlPointsGiveALinearFalloff)
{
    ProfileCurve curve;
    curve.setControlPoint(1, 0.5f, 0.5f);
    curve.setControlPoint(2, 0.5f, 0.5f);
    for (float t : { 0.1f, 0.25f, 0.5f, 0.8f })
        EXPECT_NEAR(curve.evaluate(t), 1 - t, 0.01f) << "t " << t;
}

TEST(ProfileCurve, PointsOutsideTheUnitSquareStillGiveFiniteValues)
{
    ProfileCurve curve;
    curve.setControlPoint(1, 1.8f, -0.7f);
    curve.setControlPoint(2, -0.9f, 2.5f);
    curve.setControlPoint(7, 3, 3);
    EXPECT_FLOAT_EQ(curve.controlPoint(3).x, 1) << "an index past the four points moves nothing";
    // Runs t from -0.1 to 1.1, past both ends.
    for (int i = -10; i <= 110; ++i)
        EXPECT_TRUE(std::isfinite(curve.evaluate(i / 100.0f))) << i;
}
