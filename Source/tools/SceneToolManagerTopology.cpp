// Starting the topology brush.
#include "tools/SceneToolManager.h"

void SceneToolManager::activateTopologyTool()
{
    // Started again while active, the brush stays as it is: ending it would
    // take its cursor away.
    const bool wasActive = active.contains(&topology);
    if (topology.start() && !wasActive) {
        endAllTools();
        appendActiveTool(topology);
    }
    requestRedraw();
}
