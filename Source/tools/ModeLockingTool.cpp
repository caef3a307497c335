// Entering and leaving a tool's own selection mode.
#include "tools/ModeLockingTool.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

bool ModeLockingTool::enterOwnMode(int mode, int cursor)
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    SceneToolManager& tools = toolManagerOf(*managers);
    // Saved ahead of the early exit as well as the switch: leaveOwnMode goes back to whatever this
    // holds, so an end that comes early must not find the mode of an older start.
    savedMode = selection.selectionMode();
    // Ended before it records its start, so no empty step is left to undo.
    if (SceneCommandManager::meshObjectsOf(selection.selectedObjects()).isEmpty()) {
        tools.endTemporaryTools();
        return false;
    }
    modeLocked = true;
    commandManagerOf(*managers).recordUndo(new URinitTool(tools));
    // allowsSelectionModeChange answers from this flag, so it is down for the tool's own switch
    // and up again straight after it.
    modeLocked = false;
    selection.setSelectionMode(mode);
    modeLocked = true;
    applicationManagerOf(*managers).setViewportCursor(cursor);
    return true;
}

void ModeLockingTool::leaveOwnMode()
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    // Down until the saved mode is back, for the same reason as in enterOwnMode; raising it before
    // setSelectionMode would have the tool refuse its own change.
    modeLocked = false;
    selection.selectionChanged(true);
    applicationManagerOf(*managers).setViewportCursor(kArrowCursor);
    selection.setSelectionMode(savedMode);
    modeLocked = true;
}
