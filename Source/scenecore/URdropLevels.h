// The undo step that ends an edit making the shown level the new base.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Shape;

// Record it after the geometry records of the same group: their redo patches
// the old levels over the new base, which had none when the edit made it,
// so redo drops them. Their undo builds the old levels again by itself.
class URdropLevels : public UndoCommand {
public:
    explicit URdropLevels(const Array<Shape*>& shapes)
        : shapes(shapes)
    {
    }

    bool execute() override { return true; }
    bool undo() override { return true; }
    bool redo() override;

private:
    Array<Shape*> shapes;
};
