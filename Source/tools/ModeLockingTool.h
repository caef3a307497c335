// The base of the tools that work in a selection mode of their own.
#pragma once

#include "tools/Tool.h"

// Its start saves the selection mode in force, switches to the tool's own
// and records the start, so that Undo ends the tool; meanwhile the user
// cannot change the mode. Its end brings the saved mode back.
class ModeLockingTool : public Tool {
public:
    bool allowsSelectionModeChange() override { return !modeLocked; }

protected:
    ModeLockingTool() = default;
    ~ModeLockingTool() = default;

    // With no selected mesh object there is nothing to work on: the
    // temporary tools end at once, nothing is recorded, and it answers false.
    bool enterOwnMode(int mode, int cursor);
    void leaveOwnMode();

    // Lowered only while the tool changes the mode itself.
    bool modeLocked = false;

private:
    int savedMode = 4; // object mode, until a start saves the mode in force
};
