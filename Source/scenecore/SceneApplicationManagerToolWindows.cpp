// The tool-window set and the refresh of windows whose content went out of
// date.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoWindow.h"

namespace {

void appendPresent(Array<VantoWindow*>& list, VantoWindow* window)
{
    if (window)
        list.append(window);
}

} // namespace

void SceneApplicationManager::setToolWindows(const ToolWindowSet& set)
{
    toolWindowSet = set;
    everyToolWindow.clear();
    for (VantoWindow* window : set.windows)
        appendPresent(everyToolWindow, window);
    numericalWindows.clear();
    appendPresent(numericalWindows, set.windows[kNumericalWindow]);
    selectionWindows.clear();
    appendPresent(selectionWindows, set.windows[kSceneInfoWindow]);
    appendPresent(selectionWindows, set.windows[kObjectPropertiesWindow]);
    appendPresent(selectionWindows, set.windows[kSceneEditorWindow]);
    sceneListWindows.clear();
    appendPresent(sceneListWindows, set.windows[kSceneEditorWindow]);
    appendPresent(sceneListWindows, set.windows[kMaterialEditorWindow]);
}

void SceneApplicationManager::showToolWindow(ToolWindowEntry entry)
{
    openToolWindow(entry);
    redrawNow();
}

void SceneApplicationManager::openToolWindow(ToolWindowEntry entry)
{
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
    dirty = false;
}

void SceneApplicationManager::drawOverlay3D()
{
    refreshOpenWindowsIfDirty(numericalWindows, numericalWindowsDirty);
    refreshOpenWindowsIfDirty(sceneListWindows, sceneListWindowsDirty);
    refreshOpenWindowsIfDirty(selectionWindows, selectionWindowsDirty);
}
