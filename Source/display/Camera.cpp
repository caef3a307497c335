// Camera construction, the projection and the guarded view sizes.
#include "display/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

const CameraSetup kDefaultSetup = {
    Point3D(0, 0, 0),
    Point3D(0, 0, -1),
    Point3D(0, 1, 0),
    14,
    10,
    kPerspective,
    false,
    nullptr,
    "",
    kPerspectiveView,
};

} // namespace

Camera::Camera()
    : Camera(kDefaultSetup)
{
}

Camera::Camera(const CameraSetup& setup)
    : projection(setup.projection)
    , up(setup.up)
    , eye(setup.eye)
    , target(setup.target)
    , grid(setup.grid)
    , viewId(setup.viewId)
    , fixedView(setup.fixedView)
    , startUp(setup.up)
    , cameraName(setup.name)
{
    // Both sizes go through their setters, so a setup with values out of range still yields a
    // projectable camera.
    setFieldOfView(setup.fieldOfView);
    setOrthoHalfHeight(setup.orthoHalfHeight);
}

void Camera::setFieldOfView(double degrees)
{
    // The negated test also catches not a number, which fails every comparison; 120 degrees ends
    // as 89.
    if (!(degrees >= kMinFieldOfView))
        halfAngle = kMinFieldOfView;
    else
        halfAngle = degrees > kMaxFieldOfView ? kMaxFieldOfView : degrees;
}

void Camera::setOrthoHalfHeight(double value)
{
    // Infinity gives the minimum too, as it would leave no usable volume.
    halfHeight = value >= kMinOrthoHalfHeight && std::isfinite(value) ? value : kMinOrthoHalfHeight;
}

void Camera::applyProjection(int width, int height) const
{
    if (width == 0 || height == 0)
        return;
    glMatrixMode(GL_PROJECTION);
    const double aspect = double(width) / height;
    if (projection == kPerspective) {
        // Half the near plane's height: 14 degrees at near 0.1 gives about 0.025. The aspect
        // widens only the horizontal extent, so resizing a pane's width keeps the vertical view.
        const double e = nearPlane * std::tan(halfAngle * M_PI / 180);
        glFrustum(-e * aspect, e * aspect, -e, e, nearPlane, farPlane);
    } else if (projection == kOrthographic) {
        const double d = halfHeight;
        glOrtho(-d * aspect, d * aspect, -d, d, nearPlane, farPlane);
    }
    // The look-at transform must multiply the model-view matrix, and that mode stays current on
    // return.
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}
