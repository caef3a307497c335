// The levels of a shape refined into arrays beside the level stack's own,
// slot for slot, comparing floats to the bit, and a mirrored base.
#pragma once

#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"

#include <cmath>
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

// Array levels take a quad's normal from its diagonals, object levels by
// Newell's sum: the same vector, rounded another way.
inline bool sameNormal(const LevelPoint& a, float x, float y, float z)
{
    constexpr float kRounding = 1e-5f;
    return std::fabs(a.x - x) <= kRounding && std::fabs(a.y - y) <= kRounding && std::fabs(a.z - z) <= kRounding;
}

inline bool sameNormal(const LevelPoint& a, const float* b)
{
    return sameNormal(a, b[0], b[1], b[2]);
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

// Symmetry on across x = 0, the base paired as the program pairs it.
inline void mirrorAcrossX(Shape& shape)
{
    const Point3D origin(0, 0, 0), normal(1, 0, 0);
    shape.setSymmetryOn(true);
    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
}

} // namespace array_levels
