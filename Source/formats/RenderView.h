// What the renderers' writers take from the screen: the active view's
// camera and the viewport background, read by the caller when the file is
// written.
#pragma once

#include "core/Point3D.h"

struct RenderCamera {
    Point3D eye;
    Point3D viewDirection; // from the eye to the target, not normalized
    double fieldOfView = 0; // half the opening angle, in degrees
};

struct RenderView {
    // The viewport background colour; black when the setting is missing.
    float background[3] = { 0, 0, 0 };
    // Whether there is an active viewport with a camera.
    bool hasCamera = false;
    RenderCamera camera;
};
