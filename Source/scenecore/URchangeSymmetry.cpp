// A shape's symmetry plane and symmetry switch traded with the copies taken
// before the change, and its axis frame moved between before and after.
#include "scenecore/URchangeSymmetry.h"

#include "shapes/Shape.h"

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
    shape->axisFrame.moveIfStillAt(frameAfter, frameBefore);
    tradeSymmetry();
    return true;
}

bool URchangeSymmetry::redo()
{
    shape->axisFrame.moveIfStillAt(frameBefore, frameAfter);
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
