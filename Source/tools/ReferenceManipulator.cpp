// The marker of where a snapping drag began.
#include "tools/ReferenceManipulator.h"

#include "tools/HandleShapes.h"

// Keeps a small marker sphere on a frame of its own: the constructor points the inherited context
// at that member, and placeAt then moves it by origin and axes.
ReferenceManipulator::ReferenceManipulator()
    : frame(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1), Point3D(0, 0, 0))
{
    context = &frame;
}

void ReferenceManipulator::placeAt(const Point3D& origin, const Point3D& x, const Point3D& y, const Point3D& z)
{
    setFrameOrigin(origin);
    frame.setAxes(x, y, z);
}

void ReferenceManipulator::drawHandles()
{
    resetHandleMaterial();
    setHandleColour(settings.centreColour);
    drawHandleSphere(0.08f, 4, 2);
}
