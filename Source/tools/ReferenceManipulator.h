// A marker sphere on a frame of its own: the snapping manipulator shows
// with it where a drag began.
#pragma once

#include "tools/ManipulationContext.h"
#include "tools/Manipulator.h"

class ReferenceManipulator : public Manipulator {
public:
    // The one marker, made at its first use: its frame vertices come from
    // the vertex pool, which is not touched before the tools work.
    static ReferenceManipulator& instance();

    void drawHandles() override;
    // Places the marker's frame: origin and axes.
    void placeAt(const Point3D& origin, const Point3D& x, const Point3D& y, const Point3D& z);

private:
    ReferenceManipulator();
    ~ReferenceManipulator() = default;

    ManipulationContext frame;
};
