// An origin and three axes: the pivot and orientation of a mesh when it is
// manipulated. The axes are stored as unit vectors in vertices.
#pragma once

#include "core/Vertex.h"

class AxisFrame {
public:
    // Origin (0, 0, 0), axes (1, 0, 0), (0, 1, 0), (0, 0, 1).
    AxisFrame();
    AxisFrame(const AxisFrame& other);
    AxisFrame& operator=(const AxisFrame& other);

    void reset();
    // Right-handed orthonormal axes with Y along first and X perpendicular to
    // first and second. Where second gives no plane (zero, or parallel to
    // first) the coordinate axis least aligned with Y stands in for it. A zero
    // first direction leaves the axes unchanged.
    void setDirections(const Point3D& first, const Point3D& second);
    // The same origin and axes, coordinate for coordinate.
    bool sameAs(const AxisFrame& other) const;
    // An undo step's move of the frame: it becomes wanted only while it
    // still stands where the step left it. Setting an axis records no step,
    // so an axis set after the step is the user's to keep.
    void moveIfStillAt(const AxisFrame& left, const AxisFrame& wanted);

    Vertex origin;
    Vertex xAxis;
    Vertex yAxis;
    Vertex zAxis;
};
