// Starting the surface tool.
#include "tools/SceneToolManager.h"

// Other tools end first, leaving the surface tool alone when its snapping is initialised.
void SceneToolManager::activateSurfaceTool()
{
    endAllTools();
    appendActiveTool(surfacing);
    surfacing.initSurfaceSnapping(false, true, true);
    requestRedraw();
}

