// Mirror partners of level faces and vertices, following the mirror
// partners of the base faces they come from.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

void SubdivisionLevels::buildLevelMirrorPairs(const Array<Face*>& baseFaces)
{
    if (topLevel() == 0)
        return;
    levelsPaired = false;
    for (int level = 1; level <= topLevel(); ++level)
        levelsPaired = records[level]->arrays.buildMirrorPairs(level, *shape, baseFaces) || levelsPaired;
}
