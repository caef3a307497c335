// Mouse input the display manager takes itself: activating the pane under a
// press, dragging the borders between panes, carrying on the navigation drag
// a command started, and the Orlen-style mode. Presses over on-screen
// buttons are taken first (OnScreenButtons.cpp).
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

// Offers the press to the on-screen buttons, then the pane borders, then the panes, and stops at
// the first of the first two that takes it. Activating a pane does not take the press: false is
// still returned outside the Orlen-style mode, so the same click can go on to a tool.
bool SceneDisplayManager::mousePress(int x, int y, int button, int /*modifiers*/, int /*boundCommand*/, bool consumed)
{
    if (consumed)
        return true;
    // Recorded before anything can start a drag, since the drags measure their movement from the
    // press point.
    pressX = x;
    pressY = y;
    mouseX = x;
    mouseY = y;
    const ButtonPress pressed = buttons.press(x, y, button);
    if (pressed == ButtonPress::StartedDrag)
        dragMode = kDragButton;
    if (pressed != ButtonPress::Missed)
        return true;
    ViewportLayout& layout = *layouts->current();
    // The borders found are kept in the two lists, and mouseDrag moves exactly those until the
    // release. A press where borders meet can collect both kinds.
    if (layout.collectBordersAt(x, y, width, height, scaledPixels(ViewportLayout::kBorderReach),
            scaledPixels(ViewportLayout::kWindowMargin), verticalBorders, horizontalBorders)) {
        dragMode = kDragBorders;
        return true;
    }
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport* pane = layout.pane(i);
        if (pane == layout.currentPane() || !pane->contains(x, y))
            continue;
        const Viewport* before = layout.currentPane();
        // Read before the switch, because afterwards the current pane is already the new one.
        const bool wasUV = before && before->camera && before->camera->isUvCamera();
        layout.setCurrentPane(i);
        followActivePaneSpace(wasUV);
        // Picking now answers for the new pane.
        onSceneChanged();
        break;
    }
    if (!orlenStyle)
        return false;
    // The middle button starts a zoom and the right one a pan. Any other button ends the mode, and
    // that press is still taken.
    if (button == viewportCode(ViewportButton::Middle) || button == viewportCode(ViewportButton::Right)) {
        const int command = button == viewportCode(ViewportButton::Middle) ? commandNumber(Command::ZoomView)
                                                                           : commandNumber(Command::PanView);
        applicationManagerOf(*managerTable()).runCommand(command, String(), kPhasePress, x, y);
    } else {
        dragMode = kDragIdle;
        orlenStyle = false;
    }
    return true;
}

// Passes the movement to whatever the press or a command started. False means no drag is under way
// here and the caller may use the movement.
bool SceneDisplayManager::mouseDrag(int x, int y)
{
    mouseX = x;
    mouseY = y;
    switch (dragMode) {
    case kDragRotate:
        rotateViewDrag(x, y);
        return true;
    case kDragZoom:
        zoomViewDrag(x, y);
        return true;
    case kDragPan:
        panViewDrag(x, y);
        return true;
    case kDragButton:
        buttons.drag(x, y);
        return true;
    case kDragBorders:
        layouts->current()->moveBorders(x, y, width, height, verticalBorders, horizontalBorders);
        // Resized panes show the scene elsewhere on screen, so the pick buffer must be brought up
        // to date too.
        markSceneChanged();
        requestRedraw();
        return true;
    default:
        return false;
    }
}

// In the Orlen-style mode the view turns without a button held. rotateViewDrag moves the press
// point along, so each hover turns by the movement since the last one.
bool SceneDisplayManager::mouseHover(int x, int y)
{
    mouseX = x;
    mouseY = y;
    if (!orlenStyle)
        return false;
    dragMode = kDragRotate;
    rotateViewDrag(x, y);
    return true;
}

bool SceneDisplayManager::mouseRelease(int x, int y)
{
    // The buttons are told first, while dragMode still says whether one was being dragged.
    const bool buttonReleased = buttons.release(x, y, pressX, pressY, dragMode == kDragButton);
    // Rotating and panning leave the clipping planes alone during the drag, so they are fitted
    // once here.
    if (dragMode == kDragRotate || dragMode == kDragZoom || dragMode == kDragPan)
        fitClipPlanesToScene();
    mouseX = x;
    mouseY = y;
    // The view or the panes moved: the pick buffer must answer for the new view.
    if (dragMode != kDragIdle)
        markSceneChanged();
    dragMode = kDragIdle;
    // Undoes the fast drawing that beginNavigation may have turned on for the shapes.
    clearFastDraw();
    return buttonReleased;
}
