// Fitting a camera's near and far planes around the scene.
#include "display/Camera.h"
#include "display/DisplaySettings.h"

#include <cmath>

void Camera::fitToPoints(const Array<Point3D>& points, const DisplaySettings& settings)
{
    if (projection == kOrthographic) {
        const Point3D back = eye.minus(target).normalized();
        float reach = 0;
        // Takes the furthest distance from the target along the line of sight, on either side. A
        // reach of 30 doubles to 60, leaving the nearest point 30 before the eye.
        for (int i = 0; i < points.count; ++i)
            reach = std::fmax(reach, std::fabs(points.items[i].minus(target).dot(back)));
        reach *= 2;
        // With a reach of zero the eye stays, as it would otherwise land on the target.
        if (reach > 0)
            eye = target.plus(back.scaled(reach));
    }
    const float gridWidth = uvCamera ? settings.grid.uvWidth : settings.grid.workWidth;
    float depth = std::fmax(0.0f, eye.length() + gridWidth);
    for (int i = 0; i < points.count; ++i)
        depth = std::fmax(depth, eye.distanceTo(points.items[i]));
    // A greatest depth of 50 puts the far plane at 100, and the near plane follows as a fraction
    // of that.
    farPlane = 2 * depth;
    nearPlane = farPlane * settings.nearPlaneRatio;
}
