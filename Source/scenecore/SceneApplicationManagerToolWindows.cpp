// The tool-window set and the refresh of windows whose content went out of
// date.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoWindow.h"

// Sorts the windows into refresh lists by the flags in their table rows, so slot n of the set must
// hold the window that row n describes. The lists are emptied first, so a second call replaces the
// earlier set instead of adding to it.
void SceneApplicationManager::setToolWindows(const ToolWindowSet& set)
{
    toolWindowSet = set;
    everyToolWindow.clear();
    numericalWindows.clear();
    selectionWindows.clear();
    sceneListWindows.clear();
    for (int entry = 0; entry < kToolWindowCount; ++entry) {
        VantoWindow* window = set.windows[entry];
        if (!window)
            continue;
        everyToolWindow.append(window);
        const unsigned refresh = toolWindowRow(ToolWindowEntry(entry)).refresh;
        // Each flag is tested on its own, so a window with both the manipulator and the selection
        // flag joins both lists and can refresh twice in one frame.
        if (refresh & kRefreshWithManipulator)
            numericalWindows.append(window);
        if (refresh & kRefreshWithSelection)
            selectionWindows.append(window);
        if (refresh & kRefreshWithSceneList)
            sceneListWindows.append(window);
    }
}

void SceneApplicationManager::showToolWindow(ToolWindowEntry entry)
{
    openToolWindow(entry);
    redrawNow();
}

void SceneApplicationManager::openToolWindow(ToolWindowEntry entry)
{
    // An empty slot is null, and opening it does nothing.
    if (VantoWindow* window = toolWindowSet.windows[entry])
        window->show();
}

void SceneApplicationManager::refreshOpenWindows(const Array<VantoWindow*>& list)
{
    for (VantoWindow* window : list)
        if (window->isVisible())
            window->refresh();
}

// Refreshing only at the next frame lets a burst of edits cost one refresh.
void SceneApplicationManager::refreshOpenWindowsIfDirty(const Array<VantoWindow*>& list, bool& dirty)
{
    if (dirty)
        refreshOpenWindows(list);
    // Cleared even when hidden windows were skipped, so no refresh stays pending for them.
    dirty = false;
}

void SceneApplicationManager::drawOverlay3D()
{
    refreshOpenWindowsIfDirty(numericalWindows, numericalWindowsDirty);
    refreshOpenWindowsIfDirty(sceneListWindows, sceneListWindowsDirty);
    refreshOpenWindowsIfDirty(selectionWindows, selectionWindowsDirty);
}
