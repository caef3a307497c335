// The process-wide snapping mode that four commands set, and the grid target
// that grid snapping moves the manipulation frame to.
#pragma once

#include "core/Point3D.h"

// What a move snaps to after a tool moved something.
enum SnappingMode : int {
    kNoSnapping = 0,
    kGridSnapping = 1,
    kComponentSnapping = 2, // the nearest vertex, edge midpoint or face centre
    kSurfaceSnapping = 3, // onto the surfaces of the other objects
};

// The mode in force; 0 at start.
extern int snappingMode;
// How near, in pixels, a grid line must be for grid snapping to take it.
extern int snapPixelDistance;
// Counts the axis alignments made against edges, so that the direction
// taken along an edge flips after every 15 of them.
extern int edgeSnapCounter;

// Grid snapping of origin with the given spacing: each axis's plane through
// the grid values on either side of the origin is met by the line through
// the origin along direction (along that axis when direction is zero), and
// a hit nearer than radius is a candidate. A zero direction answers the
// origin with every coordinate that has a candidate replaced by it (always
// true); otherwise the nearest candidate, the lower axis on ties (false
// when there is none). A spacing of 0 or less snaps nothing.
bool gridSnapTarget(const Point3D& origin, const Point3D& direction, float spacing, float radius, Point3D& target);
