// The views' reference images as both scene files store them: what the
// writers gather from the cameras and what the readers hand back once the
// whole file is read.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"

class ManagerTable;

struct StoredReferenceImage {
    int viewId = 0;
    String path;
    // In the face's corner order, with each corner's texture coordinates.
    Point3D corners[4];
    float uvs[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
};

// The image of every camera whose plane is one four-corner face, in camera
// list order; a path inside the scene's folder is stored relative to it.
void gatherReferenceImages(const ManagerTable& managers, const String& folder, Array<StoredReferenceImage>& out);

// Keeps a record read from a file for the end of the read, in place of an
// earlier one of the same view, so a file loads at most one picture a view.
// False, keeping nothing, unless the view takes an image and every number
// is finite.
bool keepReferenceImage(Array<StoredReferenceImage>& kept, const StoredReferenceImage& image);

// Resolves each path against the scene's folder and gives its view the
// image. False when some picture is missing or cannot be loaded; the other
// views still take theirs.
bool applyReferenceImages(const Array<StoredReferenceImage>& images, const String& folder, const ManagerTable& managers);
