// What one space (3-D or UV) had selected when the user last left it, and
// where its manipulator frame was.
#pragma once

#include "core/Point3D.h"
#include "scenecore/SelectionSnapshot.h"

// The lists are kept as a snapshot because shapes and proxies may be deleted
// or rebuilt while the other space is in force; a restore then skips what is
// gone instead of reading recycled elements. The active set is not kept: a
// rebuild derives it from the flags.
struct SpaceSelection {
    int key = 0; // SceneObjectManager::Space
    // The selected objects, then the selected vertices (vertex mode only:
    // other modes derive them), edges and faces.
    SelectionSnapshot lists;
    int mode = 0;
    Point3D origin;
    Point3D xAxis;
    Point3D yAxis;
    Point3D zAxis;
};
