// The views' reference images as both scene files store them: what the
// writers are given from the cameras and what the readers hand back once
// the whole file is read.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"

struct StoredReferenceImage {
    int viewId = 0;
    String path;
    // In the face's corner order, with each corner's texture coordinates.
    Point3D corners[4];
    float uvs[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
};

// Keeps a record read from a file for the end of the read, in place of an
// earlier one of the same view, so a file loads at most one picture a view.
// False, keeping nothing, unless the view takes an image and every number
// is finite.
bool keepReferenceImage(Array<StoredReferenceImage>& kept, const StoredReferenceImage& image);
