// A shape's symmetry plane and symmetry switch traded with the copies taken
// before the change, and its axis frame moved between before and after.
#include "scenecore/URchangeSymmetry.h"

#include "shapes/Shape.h"

namespace {

bool samePoint(const Vertex& a, const Vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameFrame(const AxisFrame& a, const AxisFrame& b)
{
    return samePoint(a.origin, b.origin) && samePoint(a.xAxis, b.xAxis) && samePoint(a.yAxis, b.yAxis)
        && samePoint(a.zAxis, b.zAxis);
}

} // namespace

URchangeSymmetry::URchangeSymmetry(Shape& target)
    : shape(&target)
    , frameBefore(target.axisFrame)
    , plane(target.symmetryPlane)
    , symmetryOn(target.isSymmetryOn())
{
}

bool URchangeSymmetry::execute()
{
    frameAfter = shape->axisFrame;
    return true;
}

bool URchangeSymmetry::undo()
{
    moveFrame(frameAfter, frameBefore);
    tradeSymmetry();
    return true;
}

bool URchangeSymmetry::redo()
{
    moveFrame(frameBefore, frameAfter);
    tradeSymmetry();
    return true;
}

void URchangeSymmetry::tradeSymmetry()
{
    const MirrorPlane livePlane = shape->symmetryPlane;
    const bool liveOn = shape->isSymmetryOn();
    shape->setMirrorPlane(plane);
    // The switch goes last: it hands the plane and the pairs to the levels.
    shape->setSymmetry(symmetryOn);
    plane = livePlane;
    symmetryOn = liveOn;
}

void URchangeSymmetry::moveFrame(const AxisFrame& left, const AxisFrame& wanted)
{
    if (sameFrame(shape->axisFrame, left))
        shape->axisFrame = wanted;
}
