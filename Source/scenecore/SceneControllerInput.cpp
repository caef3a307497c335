// Routing viewport input through the managers: presses are offered to every
// manager in a fixed order with the consumed flag; drags, hovers and
// releases stop at the first manager that takes them; keys run their bound
// commands with the phases of a tap or a hold.
#include "display/SceneDisplayManager.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/SceneToolManager.h"

void SceneController::runFromInput(int commandId, int phase, int x, int y)
{
    runCommand(commandId, String(), phase, x, y);
}

void SceneController::mousePress(int x, int y, int button, int modifiers)
{
    const int id = application->bindings().commandForMouse(button, modifiers);
    mousePressPending = false;
    mouseDragged = false;
    bool consumed = display->mousePress(x, y, button, modifiers, id, false);
    consumed = tools->preCheckMousePress(x, y, button, modifiers, id, consumed) || consumed;
    // View navigation starts before tools and selection see the press, and
    // they are told it was consumed.
    if (isViewNavigationCommand(id))
        consumed = commands->mousePress(x, y, button, modifiers, id, consumed) || consumed;
    consumed = tools->mousePress(x, y, button, modifiers, id, consumed) || consumed;
    consumed = selection->mousePress(x, y, button, modifiers, id, consumed) || consumed;
    // An unbound press has nothing to run at its release either.
    if (!consumed && id != -1) {
        mousePressPending = true;
        mouseCommand = id;
    }
    commands->mousePress(x, y, button, modifiers, id, consumed);
    updatePass();
}

void SceneController::mouseDrag(int x, int y)
{
    mouseDragged = true;
    if (!display->mouseDrag(x, y) && !tools->mouseDrag(x, y))
        selection->mouseDrag(x, y);
    updatePass();
}

void SceneController::mouseHover(int x, int y)
{
    if (!display->mouseHover(x, y) && !tools->mouseHover(x, y))
        selection->mouseHover(x, y);
    updatePass();
}

void SceneController::mouseRelease(int x, int y)
{
    if (mousePressPending && mouseDragged) {
        runFromInput(mouseCommand, kPhaseReleaseHold, x, y);
        mousePressPending = false;
    }
    mouseDragged = false;
    if (!display->mouseRelease(x, y) && !tools->mouseRelease(x, y))
        selection->mouseRelease(x, y);
    updatePass();
}

void SceneController::mouseWheel(int x, int y, int code, int modifiers)
{
    const int id = application->bindings().commandForMouse(code, modifiers);
    commands->mousePress(x, y, code, modifiers, id, false);
    updatePass();
}

void SceneController::keyReturn()
{
    tools->onEnterKey();
    updatePass();
}

void SceneController::keyEscape()
{
    tools->onEscapeKey();
    updatePass();
}

void SceneController::keyDelete()
{
    if (!tools->onDeleteKey())
        commands->onDeleteKey();
    updatePass();
}

void SceneController::runKey(int key, int modifiers, int phase, int& pendingCommand)
{
    const int id = application->bindings().commandForKey(key, modifiers);
    if (tools->dispatchKeyToTools(key, modifiers, phase, id)) {
        pendingCommand = commandNumber(Command::NoFunction);
    } else if (id != -1) {
        runFromInput(id, phase, 0, 0);
        pendingCommand = id;
    }
}

void SceneController::keyPress(int key, int modifiers)
{
    runKey(key, modifiers, kPhasePress, keyPressCommand);
    keyHoldCommand = commandNumber(Command::NoFunction);
    updatePass();
}

void SceneController::keyRepeat(int key, int modifiers)
{
    runKey(key, modifiers, kPhaseFirstRepeat, keyHoldCommand);
    updatePass();
}

void SceneController::releaseTappedKey(int key)
{
    if (!tools->dispatchKeyToTools(key, 0, kPhaseReleaseTap, keyPressCommand))
        runFromInput(keyPressCommand, kPhaseReleaseTap, 0, 0);
    keyPressCommand = commandNumber(Command::NoFunction);
}

void SceneController::keyReleaseAfterTap(int key)
{
    releaseTappedKey(key);
    updatePass();
}

void SceneController::keyReleaseAfterHold(int key)
{
    // A repeat that a tool claimed, or that had nothing bound, ends like a tap.
    if (keyHoldCommand == commandNumber(Command::NoFunction))
        releaseTappedKey(key);
    if (!tools->dispatchKeyToTools(key, 0, kPhaseReleaseHold, keyPressCommand))
        runFromInput(keyHoldCommand, kPhaseReleaseHold, 0, 0);
    updatePass();
}
