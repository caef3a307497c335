// Arming, setting up and ending the drag of a transform manipulator.
#include "tools/TransformManipulator.h"

#include "scenecore/ManagerAccess.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

TransformManipulator::TransformManipulator(ManipulationContext* shared, bool withDisplacement, bool emptyContextRefuses)
    : Manipulator(shared)
    , recordsDisplacement(withDisplacement)
    , needsVertices(emptyContextRefuses)
{
}

bool TransformManipulator::mousePress(int, int, int, int, int, Viewport*)
{
    if (!manipulatorsShown() || (needsVertices && !context->hasVertices()))
        return false;
    dragHandle = currentHandle;
    if (dragHandle == -1)
        return false;
    dragging = true;
    dragPending = true;
    return true;
}

void TransformManipulator::armHandle(int handle)
{
    if (needsVertices) {
        dragging = false;
        if (!context->hasVertices())
            return;
    }
    dragHandle = handle;
    if (handle != -1) {
        dragging = true;
        dragPending = true;
    }
}

bool TransformManipulator::mouseDrag(int x, int y, Viewport* viewport)
{
    return dragWithSnap(x, y, viewport, 0);
}

bool TransformManipulator::dragWithSnap(int x, int y, Viewport* viewport, float snap)
{
    if (!viewport)
        return false;
    if (dragPending) {
        beginDrag(x, y, viewport);
        dragPending = false;
        if (manipulatorManagers)
            toolManagerOf(*manipulatorManagers).recordMoveUndoAndUpdate(recordsDisplacement);
    }
    if (!dragging)
        return false;
    dragTo(x, y, viewport, snap);
    needsRedraw = true;
    return true;
}

bool TransformManipulator::mouseRelease(int, int, Viewport*)
{
    dragging = false;
    // A press or a constraint armed the handle for this one drag: a press
    // that follows without motion (which picks the handle under the pointer
    // again) selects instead of dragging, and records no empty move.
    dragPending = false;
    currentHandle = -1;
    updateSceneBounds();
    return false;
}
