// The tool manager's answers for its active tools.
#include "tools/SceneToolManager.h"

bool SceneToolManager::preCheckMousePress(int, int, int, int, int, bool)
{
    return false;
}

bool SceneToolManager::dispatchKeyToTools(int, int, int, int)
{
    return false;
}

bool SceneToolManager::offerCommandToTools(int, int)
{
    return false;
}

bool SceneToolManager::suppressesSceneUpdate() const
{
    return false;
}

int SceneToolManager::selectionChangeAllowed() const
{
    return 1;
}

bool SceneToolManager::allowsSelectionModeChange() const
{
    return true;
}
