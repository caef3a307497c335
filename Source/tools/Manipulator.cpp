// The hooks every manipulator shares: hover highlighting, consuming a press
// on a handle, and what the snapping reads of it.
#include "tools/Manipulator.h"

#include "core/Vertex.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

// Default behaviour that concrete manipulators build on, with currentHandle as the shared state.
// Hovering picks a handle and stores its id, the colour methods compare against that id to choose
// the selected colour, and a press only tests whether a handle lies under the cursor. Picking and
// dragging go through virtual calls, so a derived class changes the outcome without replacing the
// hover logic. The vertices and the pivot come from the context, which is null in a manipulator
// built without one.
Manipulator::Manipulator(ManipulationContext* shared)
{
    context = shared;
}

Manipulator::Manipulator() = default;

// clang-format off
void Manipulator::activateHandle(int) {}
void Manipulator::drawHandles() {}
void Manipulator::drawHandlesForPicking() {}
int Manipulator::transformKind() { return -1; }
bool Manipulator::isDragging() { return false; }
int Manipulator::activeHandle() { return currentHandle; }
bool Manipulator::mouseDrag(int, int, Viewport*) { return false; }
bool Manipulator::mouseRelease(int, int, Viewport*) { return false; }
bool Manipulator::hasActiveHandle() { return currentHandle != -1; }
// clang-format on

void Manipulator::setFrameOrigin(const Point3D& point)
{
    if (context && context->origin())
        context->setOrigin(point);
}

bool Manipulator::mousePress(int x, int y, int, int, int, Viewport* viewport)
{
    return pickHandle(x, y, viewport) != -1;
}

bool Manipulator::mouseHover(int x, int y, Viewport* viewport)
{
    if (isDragging())
        return mouseDrag(x, y, viewport);
    const int handle = pickHandle(x, y, viewport);
    // Moving off the handles counts as a change too, to -1, so the old highlight is redrawn away.
    // Hovering on within the same handle requests no redraw.
    if (handle != currentHandle) {
        currentHandle = handle;
        needsRedraw = true;
    }
    return false;
}

bool Manipulator::snapsVertices()
{
    return context && context->objects.isEmpty();
}

bool Manipulator::collectVertices(Array<Vertex*>& out)
{
    // Appends to whatever out already holds; without a context nothing is added, yet the result is
    // still true.
    if (context)
        for (Vertex* vertex : context->vertices)
            out.append(vertex);
    return true;
}

void Manipulator::selectDefaultHandle()
{
    activateHandle(kCentreHandle);
    currentHandle = kCentreHandle;
}

void Manipulator::selectHandle(int handle)
{
    // Set before the virtual call, so an override of activateHandle already sees the new id.
    currentHandle = handle;
    activateHandle(handle);
}

Point3D Manipulator::pivot() const
{
    if (useOverridePosition || !context)
        return overridePosition;
    return *context->origin();
}

const float* Manipulator::axisHandleColour(int axis, int handle) const
{
    // The || binds tighter than the ?:, so edit mode gives each handle the selected colour. The
    // pointer leads into settings, whose values change at the next draw or pick.
    return handle == currentHandle || manipulatorEditMode ? settings.selectedColour : settings.axisColour(axis);
}

const float* Manipulator::centreHandleColour(int handle) const
{
    return handle == currentHandle || manipulatorEditMode ? settings.selectedColour : settings.centreColour;
}

bool Manipulator::manipulatorsShown()
{
    return !manipulatorManagers || toolManagerOf(*manipulatorManagers).showManipulators();
}

void Manipulator::updateSceneBounds()
{
    if (manipulatorManagers)
        objectManagerOf(*manipulatorManagers).updateSceneBounds();
}

void Manipulator::markNumericalDirty()
{
    if (manipulatorManagers)
        applicationManagerOf(*manipulatorManagers).toolWindows().markNumericalDirty();
}
