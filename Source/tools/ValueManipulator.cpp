// The shared behaviour of the value tools: one amount from horizontal
// mouse travel, the handle at the pivot, and the label showing the amount.
#include "tools/ValueManipulator.h"

#include "core/Vertex.h"
#include "display/Viewport.h"
#include "prefs/LengthUnits.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {
// Keeps a running amount that pointer motion raises or lowers. Starting arms the motion at once,
// without a press; hovering is then passed to the tool manager as dragging until a release stops
// it. Two pending flags carry the order: one makes the first drag event record a single undo step
// before anything moves, the other makes the first event after each arming set the reference that
// travel is measured from.
constexpr int kHandle = 0;
// Picked far around the small drawn sphere, so that a press anywhere near
// the pivot takes the handle.
constexpr float kDrawnRadius = 0.065f;
constexpr float kPickedRadius = 4;
constexpr int kSlices = 9;
constexpr int kStacks = 5;

} // namespace

ValueManipulator::ValueManipulator(ManipulationContext* shared, int commandId, bool lengths)
    : Manipulator(shared)
    , name(commandName(commandId))
    , showInLengthUnits(lengths)
{
}

bool ValueManipulator::beginValue()
{
    currentHandle = kHandle;
    recordPending = true;
    // Reaches activateHandle, which sets dragging, so the motion runs from here with no button
    // held.
    selectDefaultHandle();
    needsRedraw = true;
    return true;
}

void ValueManipulator::refuse(const char* message)
{
    if (manipulatorManagers)
        applicationManagerOf(*manipulatorManagers).showMessage(String(message), 0);
}

bool ValueManipulator::mousePress(int, int, int button, int, int, Viewport*)
{
    if (button == viewportCode(ViewportButton::Right)) {
        if (manipulatorManagers)
            toolManagerOf(*manipulatorManagers).endTemporaryTools();
        return true;
    }
    if (activeHandle() == -1)
        return false;
    dragging = true;
    // The pointer may have moved while the motion was stopped; taking a new reference keeps that
    // distance out of the amount.
    referencePending = true;
    return true;
}

bool ValueManipulator::mouseDrag(int x, int, Viewport* viewport)
{
    if (!context || !dragging || !viewport || !manipulatorManagers)
        return false;
    // The step must be recorded before moveByAmount below, so that it holds the positions from
    // before the movement. Later events skip it, which makes the whole motion one step.
    if (recordPending) {
        toolManagerOf(*manipulatorManagers).recordMoveUndoAndUpdate(false);
        recordPending = false;
    }
    const float value = context->amount();
    // Only the horizontal travel counts: the point is taken on the pane's
    // bottom row whatever the pointer's height.
    Point3D along;
    // On failure the old reference stays, so the next event that succeeds covers the skipped
    // travel too.
    if (!viewport->unprojectAtPointDepth(*context->origin(), float(x), 1, along))
        return false;
    // On this event the reference equals the current point, so the travel is 0 and the amount
    // stays as it was.
    if (referencePending) {
        referencePoint = along;
        lastX = float(x);
        referencePending = false;
    }
    const float travel = referencePoint.distanceTo(along);
    // A distance has no sign, so the pixel column supplies the direction: from amount 2 with a
    // travel of 0.5, moving from x 120 to 110 gives 1.5, and to 130 gives 2.5.
    context->moveByAmount(float(x) < lastX ? value - travel : value + travel);
    referencePoint = along;
    lastX = float(x);
    needsRedraw = true;
    return true;
}

bool ValueManipulator::mouseHover(int x, int y, Viewport* viewport)
{
    if (dragging && manipulatorManagers)
        return toolManagerOf(*manipulatorManagers).mouseDrag(x, y);
    return Manipulator::mouseHover(x, y, viewport);
}

bool ValueManipulator::mouseRelease(int, int, Viewport*)
{
    // While recordPending is still set no drag event has recorded a step, so there is no dragged
    // amount to keep.
    if (dragging && !recordPending && manipulatorManagers)
        toolManagerOf(*manipulatorManagers).keepDraggedAmount();
    dragging = false;
    return false;
}

bool ValueManipulator::onDeleteKey()
{
    return onEnterKey();
}

bool ValueManipulator::onEnterKey()
{
    if (manipulatorManagers)
        toolManagerOf(*manipulatorManagers).endTemporaryTools();
    return true;
}

void ValueManipulator::selectDefaultHandle()
{
    activateHandle(kHandle);
}

void ValueManipulator::activateHandle(int)
{
    dragging = true;
    referencePending = true;
}

void ValueManipulator::onSelectionChanged()
{
    // A successful start ends in beginValue, which arms the motion and makes the handle current;
    // both must be cleared after it, not before. The pending record survives, so the next drag
    // still records its step.
    start();
    dragging = false;
    currentHandle = -1;
}

void ValueManipulator::end()
{
    // Setting both pending flags again keeps a later run from reusing this run's reference point
    // or its undo step.
    dragging = false;
    referencePending = true;
    recordPending = true;
    sceneChanged = true;
}

String ValueManipulator::labelText() const
{
    const float value = context ? context->amount() : 0;
    if (showInLengthUnits)
        return String::format("%s: %s", name.c_str(), lengthUnits.format(value).c_str());
    // The %f below writes six decimals, so 1.5 shows as 1.500000; zero gets the short form
    // instead.
    if (value == 0)
        return String::format("%s: 0", name.c_str());
    return String::format("%s: %f", name.c_str(), double(value));
}

void ValueManipulator::drawOverlay()
{
    Manipulator::drawOverlay();
    // The label goes on in the pane's own matrices, after the handle frame.
    drawLabelAtPivot(labelText().c_str());
}

void ValueManipulator::drawHandles()
{
    resetHandleMaterial();
    setHandleColour(currentHandle == -1 ? settings.centreColour : settings.selectedColour);
    drawHandleSphere(kDrawnRadius, kSlices, kStacks);
}

int ValueManipulator::pickHandle(int x, int y, Viewport* viewport)
{
    Point3D window;
    if (!viewport || !viewport->project(pivot(), window))
        return -1;
    // The settings are read again here because the reach below depends on the current handle size.
    settings = ManipulatorSettings::current();
    const float reach = kPickedRadius * float(settings.size);
    const float dx = float(x) - window.x;
    const float dy = float(y) - window.y;
    // Comparing squares avoids a root. With a size of 10 the reach is 40 pixels: an offset of (30,
    // 20) gives 1300 against 1600 and picks the handle.
    return dx * dx + dy * dy <= reach * reach ? kHandle : -1;
}

void ValueManipulator::drawHandlesForPicking()
{
    updateScreenScale();
    glPushMatrix();
    applyHandleTransform();
    glLoadName(kHandle);
    drawHandleSphere(kPickedRadius, kSlices, kStacks);
    glPopMatrix();
}
