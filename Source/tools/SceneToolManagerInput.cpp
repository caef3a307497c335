// Offering the viewport input, the keys, the commands and undo to the active
// tools, in list order, up to the first that consumes them.
#include "display/SceneDisplayManager.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/SceneToolManager.h"
#include "tools/Tool.h"

namespace {

// Tab held: the press belongs to view navigation and selection, never to a tool.

} // namespace

Viewport* SceneToolManager::activeViewport() const
{
    return displayManagerOf(*managerTable()).activeViewport();
}

Tool* SceneToolManager::offerPress(int x, int y, int button, int modifiers, int boundCommand, bool toFirstTakers)
{
    if (modifiers == viewportCode(ViewportModifier::TabHeld))
        return nullptr;
    Viewport* viewport = activeViewport();
    return toolTaking([&](Tool& tool) {
        return tool.takesPressFirst() == toFirstTakers
            && tool.mousePress(x, y, button, modifiers, boundCommand, viewport);
    });
}

bool SceneToolManager::preCheckMousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed)
{
    if (consumed)
        return true;
    Tool* taker = offerPress(x, y, button, modifiers, boundCommand, true);
    snap.snapAfterMove(taker, x, y);
    return taker != nullptr;
}

bool SceneToolManager::mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed)
{
    if (consumed)
        return true;
    // In edit mode a press on an element moves the frame there instead.
    if (manipulatorEditMode) {
        if (Geometry* hovered = selectionManagerOf(*managerTable()).hover().element()) {
            context.placeFrameOnElement(hovered);
            requestRedraw();
            return true;
        }
    }
    Tool* taker = offerPress(x, y, button, modifiers, boundCommand, false);
    if (!taker)
        return false;
    // The tool that took the press starts its drag at the press point.
    mouseDrag(x, y);
    snap.snapAfterMove(taker, x, y);
    return true;
}

bool SceneToolManager::mouseDrag(int x, int y)
{
    Viewport* viewport = activeViewport();
    Tool* taker = toolTaking([&](Tool& tool) { return tool.mouseDrag(x, y, viewport); });
    snap.snapAfterMove(taker, x, y);
    return taker != nullptr;
}

bool SceneToolManager::mouseHover(int x, int y)
{
    Viewport* viewport = activeViewport();
    return firstToolTaking([&](Tool& tool) { return tool.mouseHover(x, y, viewport); });
}

bool SceneToolManager::mouseRelease(int x, int y)
{
    snap.clearHover();
    Viewport* viewport = activeViewport();
    return firstToolTaking([&](Tool& tool) { return tool.mouseRelease(x, y, viewport); });
}

bool SceneToolManager::onEnterKey()
{
    return firstToolTaking([](Tool& tool) { return tool.onEnterKey(); });
}

bool SceneToolManager::onEscapeKey()
{
    endTemporaryTools();
    return false;
}

bool SceneToolManager::onDeleteKey()
{
    return firstToolTaking([](Tool& tool) { return tool.onDeleteKey(); });
}

bool SceneToolManager::dispatchKeyToTools(int key, int modifiers, int phase, int boundCommand)
{
    return firstToolTaking([&](Tool& tool) { return tool.keyEvent(key, modifiers, phase, boundCommand); });
}

bool SceneToolManager::handleUndo()
{
    return firstToolTaking([](Tool& tool) { return tool.handleUndo(); });
}

bool SceneToolManager::handleRedo()
{
    return firstToolTaking([](Tool& tool) { return tool.handleRedo(); });
}

bool SceneToolManager::handleCommand(int commandId, int phase)
{
    return firstToolTaking([&](Tool& tool) { return tool.handleCommand(commandId, phase); });
}

void SceneToolManager::commandExecuted(int commandId, int phase)
{
    // Menus, on-screen buttons and tool windows run commands in the middle
    // of nothing: whatever drag was under way is over.
    if (phase == kPhaseDirect)
        mouseRelease(-1, -1);
    tellEveryTool([&](Tool& tool) { tool.commandExecuted(commandId, phase); });
}

void SceneToolManager::stopDragging()
{
    tellEveryTool([](Tool& tool) { tool.stopDragging(); });
}
