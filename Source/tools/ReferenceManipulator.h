// A marker sphere on a frame of its own: the snapping manipulator shows
// with it where a drag began.
#pragma once

#include "tools/ManipulationContext.h"
#include "tools/Manipulator.h"

// Built with the tool manager, like every tool, and never before: its frame
// vertices come from the vertex pool.
class ReferenceManipulator : public Manipulator {
public:
    // The world frame about the origin.
    ReferenceManipulator();

    void drawHandles() override;
    // Places the marker's frame: origin and axes.
    void placeAt(const Point3D& origin, const Point3D& x, const Point3D& y, const Point3D& z);

private:
    ManipulationContext frame;
};
