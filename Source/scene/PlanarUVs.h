// Texture coordinates projected straight down the Y axis: the first UVs of
// every primitive and the start of recreating UVs from positions.
#pragma once

#include "core/Array.h"

class Face;

// Writes u, v and w into every corner of the listed faces, outer loops and
// holes alike: X runs along u and Z against v, scaled so that the larger of
// the two horizontal extents of the faces' bounding box spans 1 / (1 +
// "Layout Spacing") of the unit square, centred on (0.5, 0.5); w holds the
// height above the box centre at the same scale. Faces with no horizontal
// extent put every corner at (0.5, 0.5, 0). An empty list changes nothing.
void assignPlanarUvs(const Array<Face*>& faces);
