// Displacement of level vertices made symmetric again across the mirror
// plane, by level and vertex index.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"

// Level positions are re-derived from the rows, so only the displacement
// on top of them can be mirrored to last.
void SubdivisionLevels::symmetrizeDisplacement(int level, const Array<int>& slots)
{
    const LevelRecord* levelRecord = level > 0 ? record(level) : nullptr;
    if (!levelRecord || !levelRecord->mesh)
        return;
    InnerShape& mesh = *levelRecord->mesh;
    Array<Vertex*> listed(slots.count);
    for (int slot : slots)
        listed.append(mesh.vertices[slot]);
    mesh.symmetrizeVertices(listed, true);
    // Only listed vertices are written.
    evaluateLevelVertices(level, listed);
}
