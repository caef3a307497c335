// Narrowing of numbers that come from settings text, where any value may
// appear: out-of-range casts are undefined, so they saturate instead.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

// Cut toward zero and held inside the int range; NaN gives 0.
inline int saturatingInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Held inside the finite float range; NaN gives 0.
inline float saturatingFloat(double value)
{
    if (std::isnan(value))
        return 0.0f;
    if (value > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (value < -static_cast<double>(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(value);
}
