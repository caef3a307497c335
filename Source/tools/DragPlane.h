// The plane a manipulator drag moves in, and where the pick ray under the
// cursor meets it.
#pragma once

#include "core/Point3D.h"

class ManipulationContext;
class Viewport;

struct DragPlane {
    Point3D a, b, c; // three points that span the plane

    // false, leaving hit alone, when the ray runs parallel to the plane or
    // the three points do not span one.
    bool meetPickRay(const Viewport& viewport, int x, int y, Point3D& hit) const;
};

// The plane a move or scale handle drags in: an axis handle (0..2) in the
// plane of its axis and the other axis that shows longer on screen; a plane
// handle in its plane (4 XY, 5 YZ, 6 XZ); the centre (3) parallel to the
// screen.
DragPlane handleDragPlane(const ManipulationContext& context, int handle, const Viewport& viewport);
// The direction of the pick ray through the window point, near to far.
Point3D pickRayDirection(const Viewport& viewport, int x, int y);
