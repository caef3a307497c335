// An undoable edit of the scene, recorded in an UndoHistory.
#pragma once

struct ElementsInAndOut;

// A concrete command captures, when it is built or recorded, what it needs
// to put the scene back; once recorded it belongs to the history (or to the
// group that holds it) and is destroyed only there.
class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

    // Runs once, when the command is recorded, to complete the record.
    // false: there is nothing to keep and the command is not recorded.
    virtual bool execute() = 0;
    // false: the command cannot be undone (redone) and leaves the history.
    virtual bool undo() = 0;
    virtual bool redo() = 0;

    // After execute, undo or redo: appends the mesh elements that call put
    // into the scene and took out of it, and answers true, when besides
    // those it changed no element's selected flag, or rebuilt the selection
    // itself after changing them (execute: what the edit it records selects
    // is not its to tell). false, the default: the command cannot tell.
    virtual bool listElementsInAndOut(ElementsInAndOut&) const { return false; }

    // Commands are numbered as they are built, so that what was in the scene
    // when a command was built can be told from what came later.
    int serial() const { return ownSerial; }
    // The smallest serial of this command and any it holds.
    virtual int oldestSerial() const { return ownSerial; }
    // The serial the next command built will get.
    static int nextSerial() { return lastSerial + 1; }

protected:
    UndoCommand()
        : ownSerial(++lastSerial)
    {
    }

private:
    static inline int lastSerial = 0;
    const int ownSerial;
};
