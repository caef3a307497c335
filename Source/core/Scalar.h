// Small scalar helpers shared by the geometry code.
#pragma once

inline float minFloat(float a, float b) { return a < b ? a : b; }
inline float maxFloat(float a, float b) { return a > b ? a : b; }
inline int minInt(int a, int b) { return a < b ? a : b; }
inline int maxInt(int a, int b) { return a > b ? a : b; }

// x to an integer power by repeated squaring; a negative power gives the
// reciprocal of the positive one, power 0 gives 1.
template <class Real>
Real raiseToInteger(Real x, int power)
{
    const bool reciprocal = power < 0;
    unsigned int remaining = reciprocal ? 0u - static_cast<unsigned int>(power) : static_cast<unsigned int>(power);
    Real result = 1;
    Real square = x;
    while (remaining) {
        if (remaining & 1u)
            result *= square;
        square *= square;
        remaining >>= 1;
    }
    return reciprocal ? Real(1) / result : result;
}

inline float integerPower(float x, int power) { return raiseToInteger<float>(x, power); }
inline double powInt(double x, int power) { return raiseToInteger<double>(x, power); }
