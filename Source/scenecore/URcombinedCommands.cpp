// The group command: runs its children as one undo step.
#include "scenecore/URcombinedCommands.h"

#include "scenecore/ElementsInAndOut.h"

#include <algorithm>

URcombinedCommands::~URcombinedCommands()
{
    for (UndoCommand* child : children)
        delete child;
}

bool URcombinedCommands::execute()
{
    for (UndoCommand* child : children)
        child->execute();
    return true;
}

bool URcombinedCommands::undo()
{
    for (int i = children.count - 1; i >= 0; --i)
        children[i]->undo();
    return true;
}

// Runs forward, the opposite of undo, so each child meets the scene its predecessors have already
// changed.
bool URcombinedCommands::redo()
{
    for (UndoCommand* child : children)
        child->redo();
    return true;
}

// On false, the list may already hold elements of the children asked earlier.
bool URcombinedCommands::listElementsInAndOut(ElementsInAndOut& moved) const
{
    for (const UndoCommand* child : children)
        if (!child->listElementsInAndOut(moved))
            return false;
    return true;
}

// Starts from the group's own serial: a group numbered 12 with a child from 9 gives 9.
int URcombinedCommands::oldestSerial() const
{
    int oldest = serial();
    for (const UndoCommand* child : children)
        oldest = std::min(oldest, child->oldestSerial());
    return oldest;
}
