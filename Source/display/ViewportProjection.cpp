// Mapping between world points and window pixels through a pane's camera.
#include "core/Intersections.h"
#include "core/ScreenProjection.h"
#include "display/GLMatrixStack.h"
#include "display/Viewport.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The pane's viewport and camera over identity matrices for the life of the
// scope; both matrices are restored when it ends.
class PaneMatrices {
public:
    explicit PaneMatrices(const Viewport& pane)
    {
        // The identity matrices must come first, because apply multiplies the camera's projection
        // onto whatever is current.
        pushIdentityMatrices();
        pane.apply();
    }
    ~PaneMatrices()
    {
        // Runs on every way out of a projection helper, the early returns included, so a failed
        // mapping also leaves the caller's matrices as they were.
        popMatrices();
        glFlush();
    }
    PaneMatrices(const PaneMatrices&) = delete;
    PaneMatrices& operator=(const PaneMatrices&) = delete;
};

float windowDistance(const Point3D& a, const Point3D& b)
{
    // Depth is left out: only the distance across the screen counts.
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool Viewport::project(const Point3D& point, Point3D& window) const
{
    // A named object, so that it lives until the return expression has been worked out; an unnamed
    // temporary would restore the matrices before the mapping.
    PaneMatrices matrices(*this);
    return projectToScreen(point, window);
}

bool Viewport::unproject(float wx, float wy, float wz, Point3D& world) const
{
    PaneMatrices matrices(*this);
    return unprojectFromScreen(Point3D(wx, wy, wz), world);
}

bool Viewport::unprojectAtPointDepth(const Point3D& point, float wx, float wy, Point3D& world) const
{
    PaneMatrices matrices(*this);
    Point3D window;
    // The point is projected only for its depth, which is then combined with the given pixel. The
    // second mapping runs only if the first succeeded, as window.z has no meaning otherwise.
    return projectToScreen(point, window) && unprojectFromScreen(Point3D(wx, wy, window.z), world);
}

bool Viewport::pickRayPlaneIntersection(
    float wx, float wy, const Point3D& p1, const Point3D& p2, const Point3D& p3, Point3D& world) const
{
    PaneMatrices matrices(*this);
    Point3D nearPoint, farPoint;
    // Depths 0 and 1 give the two ends of the line of sight through the pixel. The plane is tried
    // only when both ends could be mapped.
    return unprojectFromScreen(Point3D(wx, wy, 0), nearPoint) && unprojectFromScreen(Point3D(wx, wy, 1), farPoint)
        && intersectLineWithPlane(nearPoint, farPoint, p1, p2, p3, world);
}

float Viewport::pixelsToWorldLength(float pixels, const Point3D& point) const
{
    PaneMatrices matrices(*this);
    Point3D window, start, end;
    // Measured from the window's origin and not at the point itself: at one depth a pixel step
    // spans the same world length anywhere on the screen, so only window.z matters.
    if (!projectToScreen(point, window) || !unprojectFromScreen(Point3D(0, 0, window.z), start)
        || !unprojectFromScreen(Point3D(pixels, 0, window.z), end))
        return 0;
    return start.distanceTo(end);
}

float Viewport::worldToPixelLength(float length, const Point3D& point) const
{
    PaneMatrices matrices(*this);
    Point3D window, beside, farWindow;
    // One pixel to the right at the same depth gives a world direction that runs across the
    // screen, however the camera is turned.
    if (!projectToScreen(point, window) || !unprojectFromScreen(Point3D(window.x + 1, window.y, window.z), beside))
        return 0;
    // That step is brought to length 1 and then to the wanted length, so for length 2 the second
    // point lies 2 world units beside the first. Projecting it back gives the span in pixels.
    const Point3D across = point.plus(beside.minus(point).normalized().scaled(length));
    if (!projectToScreen(across, farWindow))
        return 0;
    return windowDistance(window, farWindow);
}
