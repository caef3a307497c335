// Displacement of level vertices made symmetric again across the base's
// mirror plane, by level and vertex slot.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

// Level positions are re-derived from the rows, so only the displacement
// on top of them can be mirrored to last.
void SubdivisionLevels::symmetrizeDisplacement(int level, const Array<int>& slots)
{
    if (LevelRecord* levelRecord = record(level))
        levelRecord->arrays.symmetrizeDisplacement(slots, shape->symmetryPlane, rowsBelow(level));
}
