// The shading mode the levels take over from the shape that owns them.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

void SubdivisionLevels::setLevelShadingMode(int mode)
{
    for (int level = 1; level <= topLevel(); ++level)
        records[level]->shadingMode = mode;
}

bool SubdivisionLevels::shownLevelIsSmoothShaded() const
{
    const LevelRecord* shown = record(shownLevel);
    return InnerShape::isSmoothMode(shown ? shown->shadingMode : shape->shadingMode());
}
