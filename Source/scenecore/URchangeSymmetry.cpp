// A shape's symmetry plane, symmetry switch and axis frame traded with the
// copies taken before the change.
#include "scenecore/URchangeSymmetry.h"

#include "shapes/Shape.h"

URchangeSymmetry::URchangeSymmetry(Shape& target)
    : shape(&target)
    , frame(target.axisFrame)
    , plane(target.symmetryPlane)
    , symmetryOn(target.isSymmetryOn())
{
}

bool URchangeSymmetry::undo()
{
    const AxisFrame liveFrame = shape->axisFrame;
    const MirrorPlane livePlane = shape->symmetryPlane;
    const bool liveOn = shape->isSymmetryOn();
    shape->axisFrame = frame;
    shape->setMirrorPlane(plane);
    // The switch goes last: it hands the plane and the pairs to the levels.
    shape->setSymmetry(symmetryOn);
    frame = liveFrame;
    plane = livePlane;
    symmetryOn = liveOn;
    return true;
}
