// Corner texture coordinates that level faces take from their parents on
// the level below; materials are the base faces' own.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

const LevelArrays* SubdivisionLevels::arraysBelow(int level) const
{
    return level > 1 ? &records[level - 1]->arrays : nullptr;
}

bool SubdivisionLevels::interpolateLevelUvsOf(int baseFace, int level)
{
    LevelRecord* levelRecord = record(level);
    return levelRecord && levelRecord->arrays.interpolateCornerUvsOf(baseFace, level, *shape, arraysBelow(level));
}

bool SubdivisionLevels::interpolateLevelUvs(int level)
{
    LevelRecord* levelRecord = record(level);
    return levelRecord && levelRecord->arrays.interpolateCornerUvs(level, *shape, arraysBelow(level));
}
