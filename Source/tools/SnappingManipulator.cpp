// The snapping manipulator's handles, the routing of its drags to its move
// and rotate members with their snapping, and its start marker and label.
#include "tools/SnappingManipulator.h"

#include "core/Matrix4.h"
#include "core/String.h"
#include "core/Vertex.h"
#include "prefs/LengthUnits.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Moves or turns the manipulation frame through handles that each carry their own kind of
// snapping. The handle number selects both: 0 to 2 move along an axis to the grid, 3 moves onto
// surfaces, 4 to 6 turn by the angle setting, 100 to 102 move to components and 104 to 106 turn
// toward them. A press stores the number and the starting frame; a drag lets the member act first
// and then has the snapper correct the result. The overlay measures its label from the stored
// frame, and picking draws the solids under these same numbers.
constexpr int kCentre = 3;
constexpr int kPointSnapOffset = 100;
// The offsets add up: 100 + 4 + 1 = 105 turns the second axis toward a component. Turning starts
// at 4 because 3 is the centre.
constexpr int kTurnOffset = 4;

bool isAxisHandle(int handle, int first)
{
    return handle >= first && handle <= first + 2;
}

// Without managers the answer is 0, the same amount mouseDrag passes on for handles that have no
// step setting.
float snapSetting(const char* name)
{
    return manipulatorManagers ? applicationManagerOf(*manipulatorManagers)
                                     .preferences()
                                     .prefFloat(SettingsGroup::SnapManipulatorToolOptions, name)
                               : 0;
}

} // namespace

SnappingManipulator::SnappingManipulator(ManipulationContext* shared)
    : CompositeManipulator(shared)
{
}

// The member receives its own handle number with the offsets taken off: 105 gives the rotate
// member and 1. For a number in no range, such as 103 or -1, the result is null and member is left
// unwritten.
TransformManipulator* SnappingManipulator::memberOf(int handle, int& member)
{
    if (handle == kCentre || isAxisHandle(handle, 0)) {
        member = handle;
        return &translate;
    }
    if (isAxisHandle(handle, kPointSnapOffset)) {
        member = handle - kPointSnapOffset;
        return &translate;
    }
    if (isAxisHandle(handle, kTurnOffset)) {
        member = handle - kTurnOffset;
        return &rotate;
    }
    if (isAxisHandle(handle, kPointSnapOffset + kTurnOffset)) {
        member = handle - kPointSnapOffset - kTurnOffset;
        return &rotate;
    }
    return nullptr;
}

bool SnappingManipulator::mousePress(int, int, int, int, int, Viewport*)
{
    // The drag is routed by this copy, so it keeps to the pressed handle even if currentHandle
    // changes.
    memberHandle = currentHandle;
    int handle = -1;
    TransformManipulator* member = memberOf(memberHandle, handle);
    if (!member || !manipulatorsShown()) {
        dragging = false;
        return false;
    }
    dragging = true;
    vertexSnapping = memberHandle == kCentre;
    pointSnapping = memberHandle >= kPointSnapOffset;
    // Surface and component snapping read a pick picture that is drawn after a scene change, so
    // these handles ask for one at the press; grid and angle snapping need none.
    if (vertexSnapping || pointSnapping)
        sceneChanged = true;
    member->activateHandle(handle);
    // Copied by value before the first drag, because the context's own origin and axes change
    // while dragging.
    startPivot = *context->origin();
    startAxes[0] = *context->xAxis();
    startAxes[1] = *context->yAxis();
    startAxes[2] = *context->zAxis();
    return true;
}

bool SnappingManipulator::mouseDrag(int x, int y, Viewport* viewport)
{
    float snap = 0;
    if (isAxisHandle(memberHandle, 0))
        snap = snapSetting("Distance Snapping Amount");
    else if (isAxisHandle(memberHandle, kTurnOffset))
        snap = snapSetting("Rotation Snapping Angle");
    const bool taken = dragMember(x, y, viewport, snap);
    // A plain turn is finished here: its angle step went into dragMember, and the snapper has
    // nothing to add.
    if (isAxisHandle(memberHandle, kTurnOffset) || !manipulatorManagers)
        return taken;
    SceneToolManager& tools = toolManagerOf(*manipulatorManagers);
    const Vertex* axes[3] = { context->xAxis(), context->yAxis(), context->zAxis() };
    if (isAxisHandle(memberHandle, 0)) {
        const Point3D travel = Point3D(*context->origin()).minus(startPivot);
        // A zero direction would make snapToGrid snap every axis by itself and pull the frame off
        // the dragged line, so no travel means no grid snap.
        if (travel.length() > 0)
            tools.snapper().snapToGrid(travel.normalized());
    } else if (isAxisHandle(memberHandle, kPointSnapOffset)) {
        tools.snapper().snapToComponent(x, y, *axes[memberHandle - kPointSnapOffset]);
    } else if (memberHandle == kCentre) {
        tools.snapper().snapToSurfaceUnderCursor(x, y);
    } else if (isAxisHandle(memberHandle, kPointSnapOffset + kTurnOffset)) {
        tools.snapper().alignAxisToComponent(x, y, memberHandle - kPointSnapOffset - kTurnOffset);
    } else {
        return false;
    }
    needsRedraw = true;
    return true;
}

void SnappingManipulator::drawShapes(bool picking)
{
    const float offset = settings.handleOffset;
    // Picking names each solid; display colours it.
    const auto mark = [&](int handle, const float* colour) {
        // Replaces the top of the name stack, so the caller must have pushed a name before drawing
        // for picking.
        if (picking)
            glLoadName(GLuint(handle));
        else
            setHandleColour(handle == currentHandle ? settings.selectedColour : colour);
    };
    if (!picking)
        resetHandleMaterial();
    mark(kCentre, manipulatorEditMode ? settings.selectedColour : settings.centreColour);
    drawHandleSphere(0.08f, 4, 2);
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        const float* colour = settings.axisColour(axis);
        mark(axis, colour);
        drawHandleLine(0, offset + kPlaneInset - 0.02f);
        drawHandleCone(0.06f, 0.2f, offset - kPlaneInset - 0.08f);
        mark(axis + kPointSnapOffset, colour);
        // The inner push confines the shift to this sphere; the bar after it is measured from the
        // centre again.
        glPushMatrix();
        glTranslatef(0, 0, offset);
        drawHandleSphere(0.06f, 4, 2);
        glPopMatrix();
        mark(axis + kTurnOffset, colour);
        drawHandleBar(offset + kPlaneInset + 0.04f);
        mark(axis + kPointSnapOffset + kTurnOffset, colour);
        // No push of its own is needed, since this is the axis's last solid and the pop below
        // drops the shift.
        glTranslatef(0, 0, offset + kPlaneInset + 0.16f);
        drawHandleSphere(0.06f, 4, 2);
        glPopMatrix();
    }
}

void SnappingManipulator::drawHandlesForPicking()
{
    glPushMatrix();
    applyHandleTransform();
    drawShapes(true);
    glPopMatrix();
}

void SnappingManipulator::drawOverlay()
{
    Manipulator::drawOverlay();
    if (!dragging || !context->hasVertices())
        return;
    marker.placeAt(startPivot, *context->xAxis(), *context->yAxis(), *context->zAxis());
    marker.drawOverlay();
    drawLabel();
}

void SnappingManipulator::drawLabel()
{
    String text;
    const Point3D pivotNow = *context->origin();
    if (isAxisHandle(currentHandle, 0) || isAxisHandle(currentHandle, kPointSnapOffset)) {
        text = String::format("Distance: %s", lengthUnits.format(startPivot.distanceTo(pivotNow)).c_str());
    } else if (isAxisHandle(currentHandle, kTurnOffset)) {
        const int axis = currentHandle - kTurnOffset;
        const Vertex* axes[3] = { context->xAxis(), context->yAxis(), context->zAxis() };
        // Rounding can take the product of two unit axes slightly above 1, where acos gives no
        // number, hence the clamp. A quarter turn gives 0 and reads 90; the label shows the angle
        // between the axes, so a turn of 200 degrees reads 160.
        const double cosine = std::clamp(double(startAxes[axis].dot(*axes[axis])), -1.0, 1.0);
        text = String::format("Angle: %f", std::fabs(std::acos(cosine)) * kDegreesPerRadian);
    } else {
        return;
    }
    drawLabelAtPivot(text.c_str());
}
