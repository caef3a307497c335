// Four floats side by side, which the compiler works on in one register:
// three coordinates and a fourth lane that is along for the ride.
#pragma once

#include <cstring>

typedef float Lanes __attribute__((vector_size(16)));
// What comparing lanes gives: all bits set in each lane that passed.
typedef int LaneMask __attribute__((vector_size(16)));

// The four floats from at on.
inline Lanes lanesAt(const float* at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}
