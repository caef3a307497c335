// A level's surface handed out as a mesh: read by a command, or taken over
// as the shape's new control mesh.
#include "shapes/SubdivisionLevels.h"

#include "core/ObjectPool.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"

LevelSurface::LevelSurface(const SubdivisionLevels& levels, int level)
    : surface(levels.shape)
{
    const LevelRecord* levelRecord = levels.record(level);
    if (!levelRecord)
        return;
    copy = ObjectPool<InnerShape>::create();
    levelRecord->arrays.copyInto(level, *copy, *levels.shape);
    surface = copy;
}

LevelSurface::LevelSurface(const Shape& shape, int level)
    : LevelSurface(shape.levels, level)
{
}

LevelSurface::LevelSurface(const Shape& shape)
    : LevelSurface(shape.levels, shape.currentLevel())
{
}

LevelSurface::~LevelSurface()
{
    if (copy)
        copy->recycle();
}

void SubdivisionLevels::takeShownLevelAsMesh(InnerShape& out)
{
    if (shownLevel == 0)
        return;
    records[shownLevel]->arrays.copyInto(shownLevel, out, *shape);
    reset();
}
