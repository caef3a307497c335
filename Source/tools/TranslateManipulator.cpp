// Moving the context along an axis, in a plane or in the screen plane.
#include "tools/TranslateManipulator.h"

#include "core/Vertex.h"
#include "display/Viewport.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"
#include "tools/ManipulatorSettings.h"

#include <GL/gl.h>

#include <cmath>

// Turns pointer motion into a travel of the context. A drag fixes a plane for its handle and the
// point where the pick ray meets it; each event then takes the whole travel from that point,
// reduces it to the axis for handles 0 to 2, snaps its length and hands it over, so no error adds
// up between events. beginDrag must therefore run before dragTo. Drawing and picking have to agree
// on the handle numbers.
float snappedLength(float length, float snap, float tolerance)
{
    const int high = int((length + tolerance) / snap);
    const int low = int((length - tolerance) / snap);
    // Differing quotients mean a multiple lies within the tolerance: with snap 1 and tolerance
    // 0.1, length 1.95 gives 2 and 1 and becomes 2, while 1.5 gives 1 twice and stays. The casts
    // cut towards zero, so length 0.05 gives 0 twice; the second test catches that band around 0.
    if (low != high || (length - tolerance < 0 && 0 < length + tolerance))
        return float(high) * snap;
    return length;
}

TranslateManipulator::TranslateManipulator(ManipulationContext* shared, bool hidden)
    : TransformManipulator(shared, false, true)
    , handlesHidden(hidden)
{
}

void TranslateManipulator::selectDefaultHandle()
{
    selectHandle(kCentreHandle);
}

Point3D TranslateManipulator::handlePosition()
{
    if (dragHandle == 0)
        return *context->xAxis();
    if (dragHandle == 1)
        return *context->yAxis();
    if (dragHandle == 2)
        return *context->zAxis();
    return Point3D();
}

void TranslateManipulator::beginDrag(int x, int y, Viewport* viewport)
{
    plane = handleDragPlane(*context, dragHandle, *viewport);
    // A ray that misses the plane starts the drag at the pivot.
    start = *context->origin();
    plane.meetPickRay(*viewport, x, y, start);
    context->captureStart();
}

void TranslateManipulator::dragTo(int x, int y, Viewport* viewport, float snap)
{
    Point3D hit;
    if (!plane.meetPickRay(*viewport, x, y, hit))
        return;
    Point3D travel = hit.minus(start);
    if (dragHandle >= 0 && dragHandle <= 2) {
        const Point3D axis = handlePosition();
        // The dot product is the share of the travel along an axis of unit length: (3, 2, 0) along
        // X becomes (3, 0, 0).
        travel = axis.scaled(travel.dot(axis));
    }
    const float length = travel.length();
    // Both tests guard a division: by snap inside snappedLength, and by length when the travel is
    // rescaled below.
    if (snap > 0 && length > 0) {
        const float reach = float(ManipulatorSettings::current().snapReach);
        const float tolerance = viewport->pixelsToWorldLength(reach, *context->origin());
        travel = travel.scaled(snappedLength(length, snap, tolerance) / length);
    }
    context->translateFromStart(travel);
    markNumericalDirty();
}

void TranslateManipulator::drawHandles()
{
    if (handlesHidden)
        return;
    const float offset = settings.handleOffset;
    resetHandleMaterial();
    setHandleColour(centreHandleColour(kCentreHandle));
    drawHandleSphere(0.08f, 4, 2);
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        setHandleColour(axisHandleColour(axis, axis));
        drawHandleLine(0, offset);
        drawHandleCone(0.06f, 0.2f, offset - 0.05f);
        if (settings.planarHandles) {
            setHandleColour(axisHandleColour(axis, axis + 4));
            drawHandlePlate(offset - kPlaneInset);
        }
        glPopMatrix();
    }
}

void TranslateManipulator::drawHandlesForPicking()
{
    if (handlesHidden)
        return;
    const float offset = settings.handleOffset;
    glPushMatrix();
    applyHandleTransform();
    glLoadName(kCentreHandle);
    drawHandleCube(0.08f, 0);
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        glLoadName(GLuint(axis));
        drawHandleCone(0.06f, 0.2f, offset - 0.05f);
        // The picked line starts at 0.3 of the offset, not at 0 as drawn, which leaves the space
        // around the pivot to the centre cube.
        drawHandleLine(0.3f * offset, 0.8f);
        if (settings.planarHandles) {
            glLoadName(GLuint(axis + 4));
            drawHandlePlate(offset - kPlaneInset);
        }
        glPopMatrix();
    }
    glPopMatrix();
}
