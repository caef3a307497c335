// A falloff curve: a cubic Bezier through four control points in the unit
// square, sampled once into a table that lookups interpolate. Brushes and
// the soft selection read their weights from it.
#pragma once

#include "core/Point3D.h"

class ProfileCurve {
public:
    static constexpr int kControlPointCount = 4;
    static constexpr int kTableSize = 300;

    // (0, 0), (0, 0.5), (1, 0.5), (1, 1): from about 0.951 at the centre
    // down to 0 at the edge.
    ProfileCurve();

    // Moves point i (0 to 3; others are ignored) to (x, y), then rebuilds
    // the table either way.
    void setControlPoint(int i, float x, float y);
    const Point3D& controlPoint(int i) const { return controlPoints[i]; }
    // Samples the curve anew, after its control points were moved.
    void rebuildTable();
    // The curve's height at x = 1 - t, for a distance fraction t: the centre
    // value at 0 and below (and for NaN), the edge value at 1 and above.
    float evaluate(float t) const;

private:
    Point3D controlPoints[kControlPointCount];
    // Read backwards: entry k is the height at x = (299 - k) / 300.
    float table[kTableSize];
};
