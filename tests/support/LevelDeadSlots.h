// The local edit that leaves dead slots in a shape's level arrays, for the
// writers that must skip them.
#pragma once

#include "shapes/Shape.h"

// Takes the face out of a shape shown on a level: the level update patches
// the arrays and leaves the face's level vertices and faces dead.
inline void takeFaceOutOfLevels(Shape& shape, Face* face)
{
    shape.markChanged();
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    shape.faces.removeFirst(face);
    face->recycle();
    shape.updateLevels();
    shape.renewNormals();
}
