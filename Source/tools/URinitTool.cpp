// Starting a tool undone.
#include "tools/URinitTool.h"

#include "tools/SceneToolManager.h"

bool URinitTool::undo()
{
    tools.endTemporaryTools();
    return true;
}
