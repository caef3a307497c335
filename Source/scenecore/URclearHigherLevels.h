// The undo step of clearing the levels above the shown one: the displacement
// painted there is work a rebuild cannot bring back.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class DisplacementSnapshot;
class Shape;

// Build it before the levels go and record it after: it keeps the shapes that hold levels above
// the shown one, with every level's displacement. Undo builds the levels
// again under the shown one's view and gives each vertex back its vector;
// redo drops them again.
class URclearHigherLevels : public UndoCommand {
public:
    explicit URclearHigherLevels(const Array<Shape*>& shapes);
    ~URclearHigherLevels() override;

    // No shape held a level above the one it shows: there is nothing to
    // record, and recording would cost the redo list.
    bool isEmpty() const { return cleared.isEmpty(); }
    bool execute() override { return true; }
    bool undo() override;
    bool redo() override;

private:
    struct Cleared {
        Shape* shape = nullptr;
        DisplacementSnapshot* levels = nullptr;
    };

    Array<Cleared> cleared;
};
