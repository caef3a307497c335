// Starting a tool undone.
#include "tools/URinitTool.h"

#include "tools/SceneToolManager.h"

bool URinitTool::undo()
{
    // The history step that undoes this rebuilds the selection after it.
    tools.endTemporaryToolsInHistoryStep();
    return true;
}
