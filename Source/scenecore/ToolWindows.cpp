// The tool-window set and the refresh of windows whose content went out of
// date.
#include "scenecore/ToolWindows.h"

#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoWindow.h"

namespace {

// Windows are refreshed in list order and hidden ones are passed over; the pointers must not be
// null, which install ensures.
void refreshVisible(const Array<VantoWindow*>& list)
{
    for (VantoWindow* window : list)
        if (window->isVisible())
            window->refresh();
}

// Refreshing only at the next frame lets a burst of edits cost one refresh.
void refreshVisibleIfDirty(const Array<VantoWindow*>& list, bool& dirty)
{
    if (dirty)
        refreshVisible(list);
    // Cleared after the refresh, so a mark set while these windows refresh is dropped too.
    dirty = false;
}

} // namespace

void ToolWindows::install(const ToolWindowSet& windows)
{
    set = windows;
    // Emptied first, so a second install leaves no window of the earlier set in the lists.
    every.clear();
    numericalWindows.clear();
    selectionWindows.clear();
    sceneListWindows.clear();
    for (int entry = 0; entry < kToolWindowCount; ++entry) {
        VantoWindow* window = set.windows[entry];
        if (!window)
            continue;
        every.append(window);
        const unsigned refresh = toolWindowRow(ToolWindowEntry(entry)).refresh;
        // The three tests are independent: a window with two of these flags joins two lists, and
        // refreshes twice in one pass when both are marked.
        if (refresh & kRefreshWithManipulator)
            numericalWindows.append(window);
        if (refresh & kRefreshWithSelection)
            selectionWindows.append(window);
        if (refresh & kRefreshWithSceneList)
            sceneListWindows.append(window);
    }
}

void ToolWindows::show(ToolWindowEntry entry)
{
    open(entry);
    application.redrawNow();
}

void ToolWindows::open(ToolWindowEntry entry)
{
    if (VantoWindow* window = set.windows[entry])
        window->show();
}

void ToolWindows::refreshOutOfDate()
{
    refreshVisibleIfDirty(numericalWindows, numericalDirty);
    refreshVisibleIfDirty(sceneListWindows, sceneListDirty);
    refreshVisibleIfDirty(selectionWindows, selectionDirty);
}

void ToolWindows::refreshOpen()
{
    // The dirty marks stay set, so marked lists refresh again in the next refreshOutOfDate.
    refreshVisible(every);
}
