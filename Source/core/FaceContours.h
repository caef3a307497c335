// Handing a face to a GLU tessellator: the outer loop and each hole as one
// contour, each corner's FaceCorner record as its vertex data.
#pragma once

#include "core/Face.h"

#include <GL/glu.h>

// Whether the tessellator can take the face's points: all finite, and not
// all on one point or one line (GLU dereferences null on such outlines).
bool tessellatorTakes(const Face& face);

// Sends the contours between the caller's gluTessBeginPolygon and
// gluTessEndPolygon. The tessellator keeps the position pointers until the
// polygon ends, so they go into positions, sized once for every corner.
void sendFaceContours(GLUtesselator* tessellator, const Face& face, Array<double>& positions);
