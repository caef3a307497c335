// Constraining the active tools' drags to an axis, a plane or the screen,
// and the amounts typed into the tool options.
#include "tools/SceneToolManager.h"
#include "tools/Tool.h"

void SceneToolManager::setAxisConstraint(int handle)
{
    tellEveryTool([handle](Tool& tool) { tool.selectHandle(handle); });
    requestRedraw();
}

void SceneToolManager::constrainToScreen()
{
    tellEveryTool([](Tool& tool) { tool.selectDefaultHandle(); });
    requestRedraw();
}

void SceneToolManager::setMoveAmount(float amount)
{
    context.moveByAmount(amount);
    requestRedraw();
}
