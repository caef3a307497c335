// Moving a camera: orbiting, rolling fixed views, translating and zooming.
#include "core/Matrix4.h"
#include "display/Camera.h"

#include <cmath>

namespace {

constexpr double kZoomRate = 0.007;
constexpr double kOrthoZoomRate = 0.005;
// A perspective zoom step covers at most this part of the way to the pivot
// along the line of sight, and stops this far short of it: an eye that
// reached the pivot would zoom by nothing in either direction from then on.
constexpr double kMaxApproach = 0.9;
constexpr double kMinPivotDistance = 1e-3;
// An orthographic zoom step shrinks the view at most to this part of its size.
constexpr double kMinZoomFactor = 0.1;
// An up vector whose two components of a pair sum (in magnitude) below this
// lies on the third axis and snaps onto it.
constexpr float kRollSnapReach = 0.07f;
constexpr float kRollHoldDegrees = 15;

} // namespace

void Camera::translate(const Point3D& offset)
{
    eye = eye.plus(offset);
    target = target.plus(offset);
}

bool Camera::holdsRoll(double& degrees)
{
    if (rollLocked)
        rollAccumulated += float(degrees);
    if (!fixedView)
        return false;
    float* pairs[3][2] = { { &up.x, &up.y }, { &up.y, &up.z }, { &up.z, &up.x } };
    for (auto& pair : pairs) {
        if (std::fabs(*pair[0]) + std::fabs(*pair[1]) < kRollSnapReach && !rollLocked) {
            *pair[0] = 0;
            *pair[1] = 0;
            up = up.normalized();
            rollLocked = true;
            rollAccumulated = 0;
        }
    }
    if (rollLocked && std::fabs(rollAccumulated) > kRollHoldDegrees) {
        rollLocked = false;
        degrees += rollAccumulated;
        rollAccumulated = 0;
    }
    return rollLocked;
}

void Camera::orbit(const Point3D& pivot, const Point3D& axis, double degrees)
{
    const Point3D viewDir = target.minus(eye).normalized();
    if (holdsRoll(degrees))
        return;
    Matrix4 rotation;
    if (fixedView)
        rotation.setRotation(viewDir, -degrees);
    else
        rotation.setRotation(axis, degrees);
    eye = eye.minus(pivot);
    target = target.minus(pivot);
    rotation.transformPoint(eye);
    rotation.transformPoint(target);
    rotation.transformPoint(up);
    eye = eye.plus(pivot);
    target = target.plus(pivot);
}

void Camera::scaleOrthoHalfHeight(double step)
{
    double factor = 1 + kOrthoZoomRate * step;
    if (!(factor >= kMinZoomFactor))
        factor = kMinZoomFactor;
    setOrthoHalfHeight(halfHeight * factor);
}

void Camera::zoom(double step, const Point3D& pivot)
{
    if (projection != kPerspective) {
        scaleOrthoHalfHeight(step);
        return;
    }
    const Point3D forward = viewDirection().normalized();
    double amount = -step * kZoomRate * eye.distanceTo(pivot);
    const double ahead = pivot.minus(eye).dot(forward);
    if (ahead > 0) {
        double limit = kMaxApproach * ahead;
        if (ahead - limit < kMinPivotDistance)
            limit = ahead > kMinPivotDistance ? ahead - kMinPivotDistance : 0;
        if (amount > limit)
            amount = limit;
    }
    translate(forward.scaled(float(amount)));
}

void Camera::walk(double step, double speed)
{
    if (projection != kPerspective) {
        scaleOrthoHalfHeight(step);
        return;
    }
    translate(viewDirection().normalized().scaled(float(-step * kZoomRate * speed)));
}
