// Scaling the context along an axis, in a plane or uniformly.
#include "tools/ScaleManipulator.h"

#include "core/Vertex.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"

#include <GL/gl.h>

#include <cstdlib>

// Turns a drag into a scale factor about the pivot noted at the press. beginDrag translates the
// armed handle into a scaling mode and captures the start state; dragTo then computes a factor
// relative to the press on each event, from horizontal pixels for the uniform mode and from travel
// on the drag plane for the others. Releasing the mouse or arming a handle clears the mode, so
// dragTo changes nothing until the next beginDrag.
ScaleManipulator::ScaleManipulator(ManipulationContext* shared)
    : TransformManipulator(shared, true, true)
{
}

float ScaleManipulator::uniformFactor(int x, int startX)
{
    // Grows by 0.01 per pixel without compounding: the press pixel gives 1.01, 99 pixels to the
    // right give 2 and 99 to the left 0.5. Inverting keeps the factor above 0 however far left the
    // mouse goes.
    const float factor = 1 + 0.01f * float(std::abs(x - startX) + 1);
    return x < startX ? 1 / factor : factor;
}

bool ScaleManipulator::mouseRelease(int x, int y, Viewport* viewport)
{
    scaling = kScaleNothing;
    return TransformManipulator::mouseRelease(x, y, viewport);
}

void ScaleManipulator::activateHandle(int handle)
{
    scaling = kScaleNothing;
    armHandle(handle);
}

void ScaleManipulator::beginDrag(int x, int y, Viewport* viewport)
{
    // Indexed by handle number, so its order has to match the names loaded in
    // drawHandlesForPicking.
    static const int kScalingOfHandle[7] = { kAlongX, kAlongY, kAlongZ, kUniform, kInXY, kInYZ, kInXZ };
    scaling = dragHandle >= 0 && dragHandle < 7 ? kScalingOfHandle[dragHandle] : kScaleNothing;
    startMouseX = x;
    plane = handleDragPlane(*context, dragHandle, *viewport);
    startPivot = *context->origin();
    start = startPivot;
    plane.meetPickRay(*viewport, x, y, start);
    context->captureStart();
}

void ScaleManipulator::scaleAlong(int axis, bool inPlane, const Point3D& travel, float reach)
{
    const Vertex* axes[3] = { context->xAxis(), context->yAxis(), context->zAxis() };
    const Point3D direction = *axes[axis];
    // Travel counts relative to the press's distance from the pivot: with reach 2, moving 1 along
    // the axis gives 1.5, moving back 2 gives 0, and further back turns the factor negative. A
    // plane scale is measured along this one axis too, X for XY, Y for YZ and Z for XZ.
    const float factor = 1 + travel.dot(direction) / reach;
    // A plane scale leaves the axis across the plane alone: XY keeps Z,
    // YZ keeps X, XZ keeps Y.
    static const int kAcross[3] = { 2, 0, 1 };
    if (inPlane)
        context->scale(startPivot, *axes[kAcross[axis]], factor, true);
    else
        context->scale(startPivot, direction, factor, false);
}

void ScaleManipulator::dragTo(int x, int y, Viewport* viewport, float)
{
    // Handled first because it needs neither the plane nor a reach, so it works even for a press
    // on the pivot.
    if (scaling == kUniform) {
        context->scale(startPivot, Point3D(), uniformFactor(x, startMouseX), false);
        markNumericalDirty();
        return;
    }
    Point3D hit;
    const float reach = start.distanceTo(*context->origin());
    // A press exactly on the pivot has no length to scale by.
    if (!plane.meetPickRay(*viewport, x, y, hit) || reach == 0)
        return;
    const Point3D travel = hit.minus(start);
    switch (scaling) {
    case kAlongX:
        scaleAlong(0, false, travel, reach);
        break;
    case kAlongY:
        scaleAlong(1, false, travel, reach);
        break;
    case kAlongZ:
        scaleAlong(2, false, travel, reach);
        break;
    case kInXY:
        scaleAlong(0, true, travel, reach);
        break;
    case kInYZ:
        scaleAlong(1, true, travel, reach);
        break;
    case kInXZ:
        scaleAlong(2, true, travel, reach);
        break;
    default:
        return;
    }
    markNumericalDirty();
}

void ScaleManipulator::drawHandles()
{
    const float offset = settings.handleOffset;
    resetHandleMaterial();
    setHandleColour(centreHandleColour(kCentreHandle));
    drawHandleCube(0.1f, 0);
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        setHandleColour(axisHandleColour(axis, axis));
        drawHandleLine(0, offset);
        drawHandleCube(0.1f, offset);
        if (settings.planarHandles) {
            setHandleColour(axisHandleColour(axis, axis + 4));
            drawHandlePlate(offset - kPlaneInset);
        }
        glPopMatrix();
    }
}

void ScaleManipulator::drawHandlesForPicking()
{
    const float offset = settings.handleOffset;
    glPushMatrix();
    applyHandleTransform();
    glLoadName(kCentreHandle);
    drawHandleCube(0.1f, 0);
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        glLoadName(GLuint(axis));
        drawHandleCube(0.1f, offset);
        if (settings.planarHandles) {
            // Plane handles are numbered from 4, after the centre's 3: the plate drawn with X is
            // 4, the XY handle.
            glLoadName(GLuint(axis + 4));
            drawHandlePlate(offset - kPlaneInset);
        }
        glPopMatrix();
    }
    glPopMatrix();
}
