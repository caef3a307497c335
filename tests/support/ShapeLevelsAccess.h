// The level stack behind a shape, for the tests of the stack itself: code
// outside the shapes reaches levels through Shape and LevelView alone.
#pragma once

#include "shapes/Shape.h"

struct ShapeLevelsAccess {
    static SubdivisionLevels& of(Shape& shape) { return shape.levels; }
    static const SubdivisionLevels& of(const Shape& shape) { return shape.levels; }
};

inline SubdivisionLevels& levelsOf(Shape& shape)
{
    return ShapeLevelsAccess::of(shape);
}

inline const SubdivisionLevels& levelsOf(const Shape& shape)
{
    return ShapeLevelsAccess::of(shape);
}
