// Mouse input the display manager takes itself: activating the pane under a
// press and dragging the borders between panes.
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"

bool SceneDisplayManager::mousePress(int x, int y, int /*button*/, int /*modifiers*/, int /*boundCommand*/,
                                     bool consumed)
{
    if (consumed)
        return true;
    mouseX = x;
    mouseY = y;
    ViewportLayout& layout = *layouts->current();
    if (layout.collectBordersAt(x, y, width, height, verticalBorders, horizontalBorders)) {
        draggingBorders = true;
        return true;
    }
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport* pane = layout.pane(i);
        if (pane == layout.currentPane() || !pane->contains(x, y))
            continue;
        const Viewport* before = layout.currentPane();
        const bool wasUV = before && before->camera && before->camera->isUvCamera();
        layout.setCurrentPane(i);
        followActivePaneSpace(wasUV);
        // Picking now answers for the new pane.
        onSceneChanged();
        break;
    }
    return false;
}

bool SceneDisplayManager::mouseDrag(int x, int y)
{
    mouseX = x;
    mouseY = y;
    if (!draggingBorders)
        return false;
    layouts->current()->moveBorders(x, y, width, height, verticalBorders, horizontalBorders);
    markSceneChanged();
    requestRedraw();
    return true;
}

bool SceneDisplayManager::mouseHover(int x, int y)
{
    mouseX = x;
    mouseY = y;
    return false;
}

bool SceneDisplayManager::mouseRelease(int x, int y)
{
    mouseX = x;
    mouseY = y;
    if (draggingBorders)
        markSceneChanged();
    draggingBorders = false;
    clearFastDraw();
    return false;
}
