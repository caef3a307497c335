// Sampling the falloff Bezier into its lookup table and reading it back.
#include "tools/ProfileCurve.h"

#include <cmath>

namespace {

// Curve samples at t = 0, 0.001, ..., 0.999; t = 1 itself is not taken.
constexpr int kCurveSamples = 1000;

} // namespace

ProfileCurve::ProfileCurve()
{
    controlPoints[0].setCoordinates(0, 0, 0);
    controlPoints[1].setCoordinates(0, 0.5f, 0);
    controlPoints[2].setCoordinates(1, 0.5f, 0);
    controlPoints[3].setCoordinates(1, 1, 0);
    rebuildTable();
}

void ProfileCurve::setControlPoint(int i, float x, float y)
{
    if (i >= 0 && i < kControlPointCount)
        controlPoints[i].setCoordinates(x, y, 0);
    rebuildTable();
}

void ProfileCurve::rebuildTable()
{
    float xs[kCurveSamples];
    float ys[kCurveSamples];
    const Point3D* p = controlPoints;
    for (int j = 0; j < kCurveSamples; ++j) {
        const float t = j * 0.001f;
        const float s = 1 - t;
        const float b0 = s * s * s;
        const float b1 = 3 * t * s * s;
        const float b2 = 3 * t * t * s;
        const float b3 = t * t * t;
        xs[j] = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x;
        ys[j] = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y;
    }
    for (int k = 0; k < kTableSize; ++k) {
        const float a = static_cast<float>(k) / kTableSize;
        // Control points whose x does not grow with t make this search
        // ambiguous; it still ends, on some bracketing pair.
        int lo = 0;
        int hi = kCurveSamples - 1;
        while (hi != lo + 1) {
            const int mid = (lo + hi) / 2;
            if (a < xs[mid])
                hi = mid;
            else
                lo = mid;
        }
        const float b = std::fabs(a - xs[lo]);
        const float c = std::fabs(a - xs[hi]);
        table[kTableSize - 1 - k] = b + c == 0 ? ys[lo] : (b * ys[hi] + c * ys[lo]) / (b + c);
    }
}

float ProfileCurve::evaluate(float t) const
{
    if (!(t > 0))
        return table[0];
    if (t >= 1)
        return table[kTableSize - 1];
    const float scaled = t * (kTableSize - 1);
    int i = static_cast<int>(std::floor(scaled));
    if (i > kTableSize - 2)
        i = kTableSize - 2;
    const float f = scaled - i;
    return (1 - f) * table[i] + f * table[i + 1];
}
