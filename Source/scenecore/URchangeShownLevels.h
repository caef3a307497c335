// The undo step of the level each shape shows, for edits that replace the
// levels with a new base.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Shape;

// Reads the shown levels when built. Record it ahead of the geometry records
// of the same group: undo then runs after theirs and steps the old base back
// up to the level it showed, and redo steps it down before they replace it.
class URchangeShownLevels : public UndoCommand {
public:
    explicit URchangeShownLevels(const Array<Shape*>& shapes);

    bool execute() override { return true; }
    // Trades each shape's shown level with the stored one.
    bool undo() override;
    bool redo() override { return undo(); }

private:
    struct ShownLevel {
        Shape* shape = nullptr;
        int level = 0;
    };

    Array<ShownLevel> shown;
};
