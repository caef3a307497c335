/*
 * Takes displacement snapshots of shapes that hold levels above the shown one, restores them on
 * undo and drops those levels again on redo.
 */
#include "scenecore/URclearHigherLevels.h"

#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

URclearHigherLevels::URclearHigherLevels(const Array<Shape*>& shapes)
{
    for (Shape* shape : shapes)
        if (shape->topLevel() > shape->currentLevel())
            cleared.append({ shape, new DisplacementSnapshot(*shape) });
}

// The snapshots live until here, since undo may run again after a redo.
URclearHigherLevels::~URclearHigherLevels()
{
    for (Cleared& entry : cleared)
        delete entry.levels;
}

bool URclearHigherLevels::undo()
{
    for (Cleared& entry : cleared)
        entry.levels->restoreExactly();
    return true;
}

bool URclearHigherLevels::redo()
{
    for (Cleared& entry : cleared)
        entry.shape->dropLevelsAboveCurrent();
    return true;
}
