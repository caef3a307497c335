// Displacement of level vertices reached by level and vertex slot, for the
// manipulation, its undo and the scene files.
#include "shapes/SubdivisionLevels.h"

#include "core/Matrix4.h"
#include "shapes/Shape.h"

// Level 1 reads the base mesh's vertices, a deeper level the positions of the level beneath: level
// 3 reads records[2]. Just one source is set, and the record beneath is used unchecked, so it must
// exist.
LevelArrays::Below SubdivisionLevels::rowsBelow(int level) const
{
    LevelArrays::Below below;
    if (level == 1)
        below.vertices = shape->vertices.items;
    else
        below.positions = records[level - 1]->arrays.positionArray();
    return below;
}

// A level without a record counts 0, so a loop over its slots never reaches the accessors below
// that index records unchecked.
int SubdivisionLevels::levelVertexCount(int level) const
{
    const LevelRecord* levelRecord = record(level);
    return levelRecord ? levelRecord->arrays.vertexSlotCount() : 0;
}

bool SubdivisionLevels::displacementAt(int level, int i, Point3D& vector) const
{
    return records[level]->arrays.displacementAt(i, vector);
}

void SubdivisionLevels::setDisplacementAt(int level, int i, const Point3D& vector)
{
    records[level]->arrays.setDisplacementAt(i, vector, rowsBelow(level));
}

// Passes an empty Below, so the call gets no positions of the level beneath, unlike
// setDisplacementAt.
void SubdivisionLevels::storeDisplacementAt(int level, int i, const Point3D& vector)
{
    records[level]->arrays.setDisplacementAt(i, vector, LevelArrays::Below());
}

void SubdivisionLevels::restoreDisplacementAt(int level, int i, bool held, const Point3D& vector)
{
    // A vertex that held nothing is first set to zero with the rows below at hand;
    // forgetDisplacement receives only the slot.
    setDisplacementAt(level, i, held ? vector : Point3D(0, 0, 0));
    if (!held)
        records[level]->arrays.forgetDisplacement(i);
}

void SubdivisionLevels::transformDisplacement(int level, const Array<Point3D>& startVectors, const Matrix4& transform)
{
    if (LevelRecord* levelRecord = record(level))
        levelRecord->arrays.transformDisplacement(startVectors, transform);
}

// Without a record the slot stays -1, which keeps the null record from being read; out is then
// left as it came.
void SubdivisionLevels::levelVertexSlotsOfBaseFace(const Face* baseFace, int level, Array<int>& out) const
{
    const LevelRecord* levelRecord = record(level);
    const int slot = levelRecord ? baseFaceSlotOf(baseFace) : -1;
    if (slot >= 0 && slot < levelRecord->arrays.mappedBaseFaceCount())
        levelRecord->arrays.vertexSlotsOfBaseFace(slot, level, out);
}
