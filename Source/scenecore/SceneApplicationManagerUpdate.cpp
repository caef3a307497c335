// Nested command runs, the update pass and redraws.
#include "display/SceneDisplayManager.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/SceneToolManager.h"

int SceneApplicationManager::runCommand(int commandId, const String& text, int phase, int x, int y)
{
    return controller ? controller->runCommand(commandId, text, phase, x, y) : 0;
}

void SceneApplicationManager::redrawWindow()
{
    if (!redrawsHeld)
        mainWindow->redraw();
}

void SceneApplicationManager::redrawNow()
{
    // Without a manager table there is no display manager to tell, but the steps below still run.
    if (managerTable() && !redrawsHeld)
        displayManagerOf(*managerTable()).onSceneChanged();
    redrawWindow();
    // Pending requests are dropped here so that the next updateManagers does not redraw for them
    // again.
    for (SceneManager* manager : managerList())
        manager->clearRedrawFlag();
    clearRedrawFlag();
}

void SceneApplicationManager::updateManagers()
{
    const Array<SceneManager*>& list = managerList();
    bool changed = false;
    // Collected before any flag is cleared: if only the last of three managers changed, the first
    // two are still notified.
    for (SceneManager* manager : list)
        changed = changed || manager->hasSceneChanged();
    if (changed) {
        const bool displaySuppressed = toolManagerOf(*managerTable()).suppressesSceneUpdate();
        SceneManager* display = &displayManagerOf(*managerTable());
        for (SceneManager* manager : list) {
            // While a tool suppresses the display manager's update, its changed flag is cleared
            // all the same, so the skipped call is not made up on the next pass.
            if (!(displaySuppressed && manager == display))
                manager->onSceneChanged();
            manager->clearChangedFlag();
        }
    }
    bool redraw = changed;
    // Asked after the notifications, so a redraw that a handler requests is served in this pass.
    for (SceneManager* manager : list)
        redraw = redraw || manager->needsRedraw();
    if (redraw)
        redrawWindow();
    for (SceneManager* manager : list)
        manager->clearRedrawFlag();
}

void SceneApplicationManager::drawOverlay3D()
{
    windows.refreshOutOfDate();
}
