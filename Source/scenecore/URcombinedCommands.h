// A command group: the commands recorded between the begin and the end of a
// group, undone and redone as one step.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class URcombinedCommands : public UndoCommand {
public:
    URcombinedCommands() = default;
    ~URcombinedCommands() override;

    // Takes ownership of the child.
    void append(UndoCommand* child) { children.append(child); }
    int childCount() const { return children.count; }

    // A child that fails stays in the group: the other children already
    // changed the scene, so the step as a whole still happened.
    bool execute() override;
    // In reverse order, so that each child finds the scene as it left it.
    bool undo() override;
    bool redo() override;
    // Every child's elements; false when one child cannot tell.
    bool listElementsInAndOut(ElementsInAndOut& moved) const override;
    // A child may have been built before its group.
    int oldestSerial() const override;

private:
    Array<UndoCommand*> children;
};
