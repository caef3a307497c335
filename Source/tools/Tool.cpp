// The base behaviour of every tool hook: consume nothing, allow what the
// selection asks, and leave through the temporary tools' end on Return.
#include "tools/Tool.h"

#include "scenecore/ManagerAccess.h"
#include "tools/SceneToolManager.h"

ManagerTable* Tool::managers = nullptr;
ManagerTable* manipulatorManagers = nullptr;

Tool::Tool()
{
    managers = nullptr;
}

// One line per hook, so the base behaviour reads as a table.
// clang-format off
bool Tool::mousePress(int, int, int, int, int, Viewport*) { return false; }
bool Tool::mouseDrag(int, int, Viewport*) { return false; }
bool Tool::mouseHover(int, int, Viewport*) { return false; }
bool Tool::mouseRelease(int, int, Viewport*) { return false; }
bool Tool::keyEvent(int, int, int, int) { return false; }
bool Tool::onDeleteKey() { return false; }
// clang-format on

bool Tool::onEnterKey()
{
    // Before the tool manager's start-up there is no manager to ask.
    if (managers)
        toolManagerOf(*managers).endTemporaryTools();
    return false;
}

// clang-format off
bool Tool::handleUndo() { return false; }
bool Tool::handleRedo() { return false; }
bool Tool::handleCommand(int, int) { return false; }
void Tool::commandExecuted(int, int) {}
bool Tool::suppressesSceneUpdate() { return false; }
bool Tool::takesPressFirst() { return false; }
bool Tool::allowsSelectionModeChange() { return true; }
bool Tool::allowsSelectionChange() { return true; }
bool Tool::snapsHandle() { return false; }
bool Tool::snapsVertices() { return false; }
bool Tool::forcesVertexSnapping() { return false; }
bool Tool::forcesPointSnapping() { return false; }
void Tool::drawOverlay2D() {}
void Tool::drawOverlay() {}
void Tool::afterFrame() {}
void Tool::selectDefaultHandle() {}
void Tool::selectHandle(int) {}
bool Tool::hasActiveHandle() { return false; }
void Tool::onSelectionChanged() {}
void Tool::shapesLeavingScene(const Array<Shape*>&) {}
void Tool::clearRedrawFlag() { needsRedraw = false; }
void Tool::clearChangedFlag() { sceneChanged = false; }
bool Tool::isTransformManipulator() { return false; }
bool Tool::adjustSize(int) { return false; }
Point3D Tool::handlePosition() { return Point3D(); }
bool Tool::collectVertices(Array<Vertex*>&) { return false; }
void Tool::stopDragging() {}
bool Tool::start() { return true; }
void Tool::end() {}
// clang-format on
