// The ten view cameras with their reference grids, made once and kept for
// the whole run: one camera per view id.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class Camera;
class ReferenceGrid;

class CameraSet {
public:
    // Creates the cameras in list order Perspective, UV 3D, UV 2D, Top, Free
    // Ortho, Bottom, Right, Left, Front, Back, each with its grid; the UV 2D
    // camera shares the UV 3D camera's grid.
    CameraSet();
    ~CameraSet();
    CameraSet(const CameraSet&) = delete;
    CameraSet& operator=(const CameraSet&) = delete;

    const Array<Camera*>& cameras() const { return list; }
    // The camera of that view id; any id outside 0 .. 9 gives Perspective.
    Camera* cameraForView(int viewId) const;
    // The first camera of that name; null when none has it.
    Camera* cameraNamed(const String& name) const;
    // The field of view of the two perspective cameras (Perspective, UV 3D).
    void applyFieldOfView(double degrees);

private:
    Array<Camera*> list;
    Array<ReferenceGrid*> grids;
};
