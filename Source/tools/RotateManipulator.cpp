// Turning the context about a frame axis, freely, or about the view direction.
#include "tools/RotateManipulator.h"

#include "core/Matrix4.h"
#include "core/Vertex.h"
#include "display/Viewport.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Turns a mouse drag into one axis and one angle and hands both to the shared context. beginDrag
// records the press and the frame's axes, so it has to run before dragTo, which picks the bar,
// free or ring calculation by dragHandle. Each calculation measures from the press, not from the
// previous event, and snapping acts on that whole angle. The picking pass repeats the drawn
// shapes, except the axis lines.
constexpr int kScreenRing = 7;
constexpr float kMaxSnapTolerance = 5;

// Degrees between two unit vectors; 0 when rounding leaves no number.
float angleBetween(const Point3D& u, const Point3D& w)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos has no result; a
    // NaN input passes through the clamp and is caught below.
    const double cosine = std::clamp(double(u.dot(w)), -1.0, 1.0);
    const double angle = std::acos(cosine) * kDegreesPerRadian;
    return std::isnan(angle) ? 0 : float(angle);
}

} // namespace

RotateManipulator::RotateManipulator(ManipulationContext* shared)
    : TransformManipulator(shared, true, false)
{
}

float RotateManipulator::snapTolerance(float snap)
{
    // At least the middle third of each step stays unsnapped: a snap of 6 gives 2, while 30 gives
    // 5 instead of 10.
    return std::min(snap / 3, kMaxSnapTolerance);
}

float RotateManipulator::snappedAngle(float degrees, float snap)
{
    const float tolerance = snapTolerance(snap);
    // The casts truncate toward zero, so 0 needs its own test below. With snap 15 the tolerance is
    // 5: 12 gives 0 and 1 and becomes 15, 7 gives 0 twice and stays, 3 straddles 0 and becomes 0.
    const int low = int((degrees - tolerance) / snap);
    const int high = int((degrees + tolerance) / snap);
    if (low == high && !(degrees - tolerance < 0 && 0 < degrees + tolerance))
        return degrees;
    // Widening away from zero before truncating serves both signs: -12 becomes int(-17 / 15) * 15
    // = -15.
    const float side = degrees < 0 ? -1.0f : 1.0f;
    return float(int((degrees + side * tolerance) / snap)) * snap;
}

void RotateManipulator::selectDefaultHandle()
{
    activateHandle(kScreenRing);
    currentHandle = kScreenRing;
}

void RotateManipulator::beginDrag(int x, int y, Viewport* viewport)
{
    const Point3D origin = *context->origin();
    const Vertex* axes[3] = { context->xAxis(), context->yAxis(), context->zAxis() };
    // Spanned by the bar's axis and the next one: bar 0 gets the XY plane and turns about Z.
    if (dragHandle >= 0 && dragHandle <= 2)
        ringPlane = { origin.plus(*axes[dragHandle]), origin.plus(*axes[(dragHandle + 1) % 3]), origin };
    pressX = x;
    pressY = y;
    for (int i = 0; i < 3; ++i)
        startAxes[i] = *axes[i];
    start = origin;
    ringPlane.meetPickRay(*viewport, x, y, start);
    context->captureStart();
}

bool RotateManipulator::barRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const
{
    // The bar on X turns about Z, on Y about X, on Z about Y.
    axis = startAxes[(dragHandle + 2) % 3];
    const Point3D origin = *context->origin();
    Point3D hit;
    if (!ringPlane.meetPickRay(*viewport, x, y, hit))
        return false;
    const Point3D u = start.minus(origin).normalized();
    const Point3D w = hit.minus(origin).normalized();
    degrees = angleBetween(u, w);
    // The angle comes without a sign. Positive goes with hit cross press, as in ringRotation:
    // about Z, dragging from X to Y yields -90.
    if (w.cross(u).dot(axis) < 0)
        degrees = -degrees;
    return true;
}

bool RotateManipulator::freeRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const
{
    const Point3D origin = *context->origin();
    Point3D under;
    if (!viewport->unprojectAtPointDepth(origin, float(x), float(y), under))
        return false;
    const Point3D ray = pickRayDirection(*viewport, pressX, pressY);
    axis = under.minus(origin).normalized().cross(ray).normalized();
    // One degree per pixel from the press, whatever the direction: 3 across and 4 down give -5.
    degrees = -float(std::hypot(x - pressX, y - pressY));
    // With the cursor over the pivot there is no axis: the selection stays
    // where the last event left it.
    return axis.length() > 0;
}

bool RotateManipulator::ringRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const
{
    const Point3D origin = *context->origin();
    Point3D centre, pressed, now;
    if (!viewport->project(origin, centre)
        || !viewport->unprojectAtPointDepth(origin, float(pressX), float(pressY), pressed)
        || !viewport->unprojectAtPointDepth(origin, float(x), float(y), now))
        return false;
    const Point3D u = Point3D(float(pressX) - centre.x, float(pressY) - centre.y, 0).normalized();
    const Point3D w = Point3D(float(x) - centre.x, float(y) - centre.y, 0).normalized();
    // This axis flips with the side the cursor moves to, so an unsigned angle of 0 to 180 is
    // enough.
    const Point3D turn = now.minus(origin).cross(pressed.minus(origin)).normalized();
    const float angle = angleBetween(u, w);
    // Back at the press (or across the centre) the selection turns back to
    // where it started.
    if (turn.length() < 0.5f || angle == 0)
        return true;
    axis = turn;
    degrees = angle;
    return true;
}

void RotateManipulator::dragTo(int x, int y, Viewport* viewport, float snap)
{
    Point3D axis;
    float degrees = 0;
    bool turns = false;
    if (dragHandle >= 0 && dragHandle <= 2)
        turns = barRotation(x, y, viewport, axis, degrees);
    else if (dragHandle == kCentreHandle)
        turns = freeRotation(x, y, viewport, axis, degrees);
    else if (dragHandle == kScreenRing)
        turns = ringRotation(x, y, viewport, axis, degrees);
    if (!turns)
        return;
    if (snap > 0)
        degrees = snappedAngle(degrees, snap);
    context->rotateAboutOrigin(axis, degrees);
    markNumericalDirty();
}

void RotateManipulator::drawHandles()
{
    const float offset = settings.handleOffset;
    resetHandleMaterial();
    setHandleColour(centreHandleColour(kCentreHandle));
    drawHandleSphere(0.065f, 9, 5);
    if (settings.planarHandles) {
        glDisable(GL_LIGHTING);
        setHandleColour(centreHandleColour(kScreenRing));
        drawScreenRing(0.2f);
        glEnable(GL_LIGHTING);
    }
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        setHandleColour(axisHandleColour(axis, axis));
        drawHandleLine(0, offset);
        drawHandleBar(offset);
        glPopMatrix();
    }
}

void RotateManipulator::drawHandlesForPicking()
{
    glPushMatrix();
    applyHandleTransform();
    // glLoadName replaces the top of the name stack, so a name must have been pushed before; the
    // numbers loaded are those dragTo tests.
    glLoadName(kCentreHandle);
    drawHandleSphere(0.065f, 9, 5);
    if (settings.planarHandles) {
        glLoadName(kScreenRing);
        drawScreenRing(0.2f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        glLoadName(GLuint(axis));
        drawHandleBar(settings.handleOffset);
        glPopMatrix();
    }
    glPopMatrix();
}
