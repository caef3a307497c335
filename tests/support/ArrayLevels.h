// The levels of a shape refined into arrays beside the level stack's own,
// slot for slot, and comparing floats to the bit.
#pragma once

#include "core/InnerShape.h"
#include "shapes/LevelArrays.h"

#include <cstring>

namespace array_levels {

inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameBits(const LevelPoint& a, const float* b)
{
    return sameBits(a.x, b[0]) && sameBits(a.y, b[1]) && sameBits(a.z, b[2]);
}

// Levels 1 .. top (levels[k] is level k) from the base, which the level
// stack must have prepared by building its own level 1.
inline bool refineLevels(InnerShape& base, LevelArrays* levels, int top)
{
    if (!levels[1].refineFrom(base))
        return false;
    for (int level = 2; level <= top; ++level)
        levels[level].refineFrom(levels[level - 1]);
    return true;
}

} // namespace array_levels
