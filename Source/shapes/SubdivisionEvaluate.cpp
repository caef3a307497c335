// Re-deriving a level's positions from its rows after the level below
// moved, and its normals after that: what an edit of the base renews on the
// levels, decided in one place.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/WorkCounters.h"
#include "shapes/Shape.h"

// Carries a base edit up to the shown level: positions are summed again from level 1 upward,
// because each level's rows read the level below, and normals are then renewed on the shown level
// alone. Lower levels only get a stale mode, which updateStaleNormals later turns into a real
// update. Levels above the shown one are not touched here.
void SubdivisionLevels::follow(const LevelChange& change)
{
    ++workCounters().levelFollows;
    // Any update forgets a patch's mark; only a whole one without positions
    // may use it.
    const bool shownCurrent = upkeep.takeShownCurrent(shownLevel, change.mode);
    if (change.faces) {
        followRegion(*change.faces, change);
    } else if (change.positions) {
        for (int level = 1; level <= shownLevel; ++level)
            reevaluatePositions(level);
        if (change.normals)
            renewShownNormals(change.mode, nullptr);
    } else if (change.normals && !shownCurrent) {
        renewShownNormals(change.mode, nullptr);
    }
    // Set last, since takeShownCurrent above forgets the mark on each call; it is meant for the
    // next one.
    if (change.patched)
        upkeep.markShownCurrent(shownLevel, change.mode);
}

void SubdivisionLevels::renewShownNormals(int mode, const RegionNormals* region)
{
    // With level 3 shown, levels 1 and 2 are marked; with level 0 shown, nothing is marked and
    // updateLevelNormals finds no record.
    for (int level = 1; level < shownLevel; ++level)
        upkeep.markStale(level, mode);
    // The regional branch clears no stale mark, so it suits only a shown level whose normals were
    // current before the edit.
    if (region && record(shownLevel))
        records[shownLevel]->arrays.renewNormals(InnerShape::isSmoothMode(mode), region);
    else
        updateLevelNormals(shownLevel, mode);
}

const LevelPoint* SubdivisionLevels::positionsBelow(int level, const Array<int>* slots)
{
    // Callers must have checked that the level has a record; slots matter only on level 1, where
    // base positions are gathered into a flat array.
    if (level > 1)
        return records[level - 1]->arrays.positionArray();
    return records[1]->arrays.gatherBasePositions(*shape, upkeep.basePositions(), slots);
}

void SubdivisionLevels::reevaluatePositions(int level, const Array<int>* slots)
{
    if (LevelRecord* levelRecord = record(level))
        levelRecord->arrays.evaluate(positionsBelow(level, slots), slots);
}

void SubdivisionLevels::reevaluateLevels(int top)
{
    for (int level = 1; level <= top; ++level)
        reevaluatePositions(level);
}

void SubdivisionLevels::stencilOf(int level, int slot, Array<StencilTerm>& out) const
{
    const LevelRecord* levelRecord = record(level);
    if (levelRecord && slot >= 0 && slot < levelRecord->arrays.stencilRows().count())
        levelRecord->arrays.stencilRows().stencilOf(slot, out);
}

bool SubdivisionLevels::hasStaleNormals(int level) const
{
    return record(level) && upkeep.staleMode(level) != -1;
}

void SubdivisionLevels::updateStaleNormals(int level)
{
    // The mode is read before the call, which clears the mark.
    if (hasStaleNormals(level))
        updateLevelNormals(level, upkeep.staleMode(level));
}

void SubdivisionLevels::updateLevelNormals(int level, int mode)
{
    LevelRecord* levelRecord = record(level);
    if (!levelRecord)
        return;
    upkeep.markCurrent(level);
    levelRecord->arrays.renewNormals(InnerShape::isSmoothMode(mode));
}

void SubdivisionLevels::setLevelShadingMode(int mode)
{
    for (int level = 1; level <= topLevel(); ++level)
        records[level]->shadingMode = mode;
}

bool SubdivisionLevels::shownLevelIsSmoothShaded() const
{
    // Level 0 has no record here, so the shape's own mode decides.
    const LevelRecord* shown = record(shownLevel);
    return InnerShape::isSmoothMode(shown ? shown->shadingMode : shape->shadingMode());
}
