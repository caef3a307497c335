// Re-deriving a level's positions from its rows after the level below
// moved, and its normals after that.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "shapes/Shape.h"

const LevelPoint* SubdivisionLevels::positionsBelow(int level, const Array<int>* slots)
{
    if (level > 1)
        return records[level - 1]->arrays.positions.data();
    if (!slots)
        return LevelArrays::gatherBasePositions(*shape, basePositions);
    records[1]->arrays.gatherBasePositions(*shape, *slots, basePositions);
    return basePositions.data();
}

void SubdivisionLevels::evaluateLevelVertices(int level, const Array<int>& slots)
{
    LevelRecord* levelRecord = record(level);
    if (levelRecord)
        levelRecord->arrays.evaluate(positionsBelow(level, &slots), slots);
}

void SubdivisionLevels::stencilOf(int level, int slot, Array<StencilTerm>& out) const
{
    const LevelRecord* levelRecord = record(level);
    if (levelRecord && slot >= 0 && slot < levelRecord->arrays.rows.count())
        levelRecord->arrays.rows.stencilOf(slot, out);
}

void SubdivisionLevels::reevaluatePositions(int level)
{
    LevelRecord* levelRecord = record(level);
    if (levelRecord)
        levelRecord->arrays.evaluate(positionsBelow(level));
}

void SubdivisionLevels::reevaluateLevels(int top)
{
    for (int level = 1; level <= top; ++level)
        reevaluatePositions(level);
}

void SubdivisionLevels::reevaluateLevelsWithShownNormals(int mode)
{
    for (int level = 1; level < shownLevel; ++level) {
        reevaluatePositions(level);
        markNormalsStale(level, mode);
    }
    LevelRecord* shown = record(shownLevel);
    if (!shown)
        return;
    shown->staleNormalsMode = -1;
    shown->arrays.evaluateWithNormals(positionsBelow(shownLevel), InnerShape::isSmoothMode(mode));
}

void SubdivisionLevels::updateShownLevelNormals(int mode)
{
    for (int level = 1; level < shownLevel; ++level)
        markNormalsStale(level, mode);
    updateLevelNormals(shownLevel, mode);
}

void SubdivisionLevels::markNormalsStale(int level, int mode)
{
    if (LevelRecord* levelRecord = record(level))
        levelRecord->staleNormalsMode = mode;
}

bool SubdivisionLevels::hasStaleNormals(int level) const
{
    const LevelRecord* levelRecord = record(level);
    return levelRecord && levelRecord->staleNormalsMode != -1;
}

void SubdivisionLevels::updateStaleNormals(int level)
{
    if (hasStaleNormals(level))
        updateLevelNormals(level, records[level]->staleNormalsMode);
}

void SubdivisionLevels::updateLevelNormals(int level, int mode)
{
    LevelRecord* levelRecord = record(level);
    if (!levelRecord)
        return;
    levelRecord->staleNormalsMode = -1;
    if (InnerShape::isSmoothMode(mode))
        levelRecord->arrays.updateNormals();
    else
        levelRecord->arrays.updateFlatNormals();
}

void SubdivisionLevels::markLevelNormalsCurrent(int mode)
{
    normalsCurrentLevel = shownLevel;
    normalsCurrentMode = mode;
}

bool SubdivisionLevels::takeLevelNormalsCurrent(int mode)
{
    const bool current = normalsCurrentLevel == shownLevel && normalsCurrentMode == mode;
    normalsCurrentLevel = -1;
    return current;
}
