// Constraining the active tools' drags to an axis, a plane or the screen,
// and the amounts typed into the tool options.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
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

// An amount only reshapes the step the active tool recorded last; moving
// the context past another step would change the scene outside every step.
void SceneToolManager::setMoveAmount(float amount)
{
    if (ownsNewestStep())
        reshapeOwnStep(amount);
    requestRedraw();
}

void SceneToolManager::moveByAmountWhileActive(Tool& tool, float amount)
{
    if (active.contains(&tool) && ownsNewestStep())
        reshapeOwnStep(amount);
    requestRedraw();
}

// The move joins the tool's step, so that undo takes back the tool with the
// amount it ended at and redo brings back that amount, not the first one.
// A point move trades the positions it keeps with the live ones, so the
// first amount's record already holds where every point stood before the
// amounts: later amounts of the same step only move the points.
void SceneToolManager::reshapeOwnStep(float amount)
{
    if (amount == context.amount())
        return;
    if (context.vertices.isEmpty()) {
        context.moveByAmount(amount);
        return;
    }
    UndoHistory& history = commandManagerOf(*managerTable()).editHistory();
    if (amountMoveMark == history.newestStepMark()) {
        history.reshapeNewest();
    } else {
        commandManagerOf(*managerTable()).recordAmountMove(context);
        history.joinNewestTwo();
    }
    context.moveByAmount(amount);
    claimNewestStep();
    amountMoveMark = history.newestStepMark();
}

// clang-format off
void SceneToolManager::setBevelAmount(float amount) { moveByAmountWhileActive(bevelling, amount); }
void SceneToolManager::setSlideAmount(float amount) { moveByAmountWhileActive(sliding, amount); }
void SceneToolManager::setInsetAmount(float amount) { moveByAmountWhileActive(insetting, amount); }
void SceneToolManager::setLocalMoveAmount(float amount) { moveByAmountWhileActive(localMoving, amount); }
void SceneToolManager::setLocalScaleAmount(float amount) { moveByAmountWhileActive(localScaling, amount); }
void SceneToolManager::setShellAmount(float amount) { moveByAmountWhileActive(shelling, amount); }
// clang-format on
