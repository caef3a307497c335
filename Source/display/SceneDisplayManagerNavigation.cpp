// Moving the active pane's camera: rotate, zoom and pan drags about the
// navigation pivot, zoom steps, focusing and framing the selection, and the
// clipping planes fitted around the scene.
#include "display/Camera.h"
#include "display/DisplaySettings.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/ManipulatorSettings.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <cmath>

namespace {
// A drag of 180 pixels turns the view by 90 degrees.
constexpr double kDegreesPerPixel = 0.5;
constexpr double kPi = 3.14159265358979323846;
constexpr float kSoftRadiusRate = 0.007f;
// Points closer together than this have no size to frame.
constexpr float kSmallestFramedRadius = 1e-6f;
// Room left round a framed selection, as a share of its radius.
constexpr double kFrameMargin = 1.1;

// Focusing and framing move only the panes that share the active pane's space, since a 3D centre
// means nothing to a UV camera. A pane without a camera matches neither space.
bool sameSpace(const Viewport& pane, bool uv)
{
    return pane.camera && pane.camera->isUvCamera() == uv;
}

} // namespace

// Common start of the three drags. The press point is set here because the drag may be started by
// a command, without a press of its own at that place.
void SceneDisplayManager::beginNavigation(DragMode mode, int x, int y)
{
    dragMode = mode;
    pressX = x;
    pressY = y;
    // "Selection" turns the view about what is being worked on; "Framed
    // Selection" keeps the pivot where focusing or framing put it.
    PreferenceStore& preferences = applicationManagerOf(*managerTable()).preferences();
    if (preferences.prefInt(SettingsGroup::DisplaySettings, "Rotate Camera Around") == 0)
        pivot = toolManagerOf(*managerTable()).navigationPivot();
    // Heavy scenes are drawn in a faster way while the view moves. mouseRelease ends this through
    // clearFastDraw.
    if (exceedsFastDrawThreshold())
        for (Shape* shape : objectManagerOf(*managerTable()).allShapesList())
            shape->setFastDraw(true);
}

void SceneDisplayManager::beginRotateView(int x, int y)
{
    beginNavigation(kDragRotate, x, y);
}

void SceneDisplayManager::beginZoomView(int x, int y)
{
    beginNavigation(kDragZoom, x, y);
}

void SceneDisplayManager::beginPanView(int x, int y)
{
    beginNavigation(kDragPan, x, y);
}

// The command starts at the last known pointer position, as no press comes with it. The next hover
// turns the drag into a rotation.
void SceneDisplayManager::startOrlenStyleNavigation()
{
    orlenStyle = true;
    applicationManagerOf(*managerTable())
        .runCommand(commandNumber(Command::ZoomView), String(), kPhasePress, mouseX, mouseY);
}

// Finds how far one pixel reaches in the world at the pivot's depth, by unprojecting three
// neighbouring pixels and taking differences. In perspective the steps grow with that depth. On
// failure it returns false and leaves both results unset.
bool SceneDisplayManager::pixelSteps(Point3D& right, Point3D& up) const
{
    const Viewport* pane = activeViewport();
    Point3D origin, oneRight, oneUp;
    if (!pane || !pane->unprojectAtPointDepth(pivot, 1, 1, origin)
        || !pane->unprojectAtPointDepth(pivot, 2, 1, oneRight) || !pane->unprojectAtPointDepth(pivot, 1, 2, oneUp))
        return false;
    right = oneRight.minus(origin);
    up = oneUp.minus(origin);
    return true;
}

void SceneDisplayManager::rotateViewDrag(int x, int y)
{
    const Viewport* pane = activeViewport();
    Point3D right, up;
    if (!pane || !pane->camera || !pixelSteps(right, up))
        return;
    Camera& camera = *pane->camera;
    const double sign = orlenStyle ? -1 : 1;
    // Half a degree per pixel: 20 pixels across turn the view by 10 degrees, the other way round
    // in the Orlen-style mode.
    const double turn = (x - pressX) * kDegreesPerPixel * sign;
    const double tilt = (y - pressY) * kDegreesPerPixel * sign;
    // The tilt axis is taken from the view before it moves. The tilt must therefore come before
    // the turn, which would leave this axis out of date.
    const Point3D left = right.scaled(-1).normalized();
    // In walkthrough mode the camera turns in place. The centre is a copy:
    // orbit moves the eye it would otherwise be reading.
    const Point3D centre = walkthrough ? camera.eye : pivot;
    camera.orbit(centre, left, tilt);
    // Turning about the camera's initial up, and not its present one, keeps the horizon from
    // rolling as tilts and turns add up.
    camera.orbit(centre, camera.initialUp(), turn);
    // The next drag measures from here. The early return above leaves the press point alone, so
    // movement that could not be used is made up by the next drag that succeeds.
    pressX = x;
    pressY = y;
    requestRedraw();
}

// In walkthrough mode the camera walks at the preferred speed. Otherwise it zooms with respect to
// the pivot.
void SceneDisplayManager::zoomViewStep(double step)
{
    const Viewport* pane = activeViewport();
    if (!pane || !pane->camera)
        return;
    if (walkthrough)
        pane->camera->walk(step,
            applicationManagerOf(*managerTable())
                .preferences()
                .prefFloat(SettingsGroup::DisplaySettings, "Walkthrough Mode Speed"));
    else
        pane->camera->zoom(step, pivot);
    requestRedraw();
}

void SceneDisplayManager::zoomViewDrag(int x, int y)
{
    const int up = pressY - y;
    const int across = pressX - x;
    // The larger movement wins, sign included, and a tie goes to the horizontal one. From (100,
    // 100) to (130, 90), up is 10 and across is -30, so the step is -30.
    zoomViewStep(std::abs(up) > std::abs(across) ? up : across);
    pressX = x;
    pressY = y;
    // Zooming changes the distance to the scene on each step, so the planes cannot wait for the
    // release.
    fitClipPlanesToScene();
}

void SceneDisplayManager::panViewDrag(int x, int y)
{
    const Viewport* pane = activeViewport();
    Point3D right, up;
    if (!pane || !pane->camera || !pixelSteps(right, up))
        return;
    // The camera moves against the pointer, so the scene follows it. A drag from x = 100 to 110
    // shifts the camera by -10 pixel steps to the right, which is 10 to the left.
    const Point3D offset = up.scaled(float(pressY - y)).plus(right.scaled(float(pressX - x)));
    pane->camera->translate(offset);
    pressX = x;
    pressY = y;
    requestRedraw();
}

// Gathers the selected vertices, or every vertex of the current shapes when none is selected. Pass
// an empty array: points already in it would count as a selection.
void SceneDisplayManager::navigationPoints(Array<Point3D>& out) const
{
    const Array<Vertex*>& selected = selectionManagerOf(*managerTable()).selectedVertices();
    for (const Vertex* vertex : selected)
        out.append(Point3D(vertex->x, vertex->y, vertex->z));
    if (!out.isEmpty())
        return;
    Array<Shape*> shapes;
    currentShapes(shapes);
    for (const Shape* shape : shapes)
        for (const Vertex* vertex : shape->vertices)
            out.append(Point3D(vertex->x, vertex->y, vertex->z));
}

namespace {

// The mean of the points and not the middle of their bounds, so a dense cluster pulls it closer.
// It divides by the count, so the array must not be empty. The callers here ask for at least two
// points.
Point3D meanOf(const Array<Point3D>& points)
{
    Point3D sum;
    for (const Point3D& point : points)
        sum = sum.plus(point);
    return sum.scaled(1.0f / float(points.count));
}

} // namespace

// Shifts each matching camera so that the centre lands in the middle of its pane, keeping the
// zoom. The centre also becomes the pivot for later drags. Fewer than two points leave everything
// as it was.
void SceneDisplayManager::focusSelection()
{
    Array<Point3D> points;
    navigationPoints(points);
    const Viewport* active = activeViewport();
    if (points.count < 2 || !active || !active->camera)
        return;
    const Point3D centre = meanOf(points);
    pivot = centre;
    const bool uv = active->camera->isUvCamera();
    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport& pane = *layout.pane(i);
        if (!sameSpace(pane, uv))
            continue;
        Camera& camera = *pane.camera;
        Point3D middle;
        // Finds the world point now in the middle of the pane at the centre's depth. Moving the
        // camera by the difference slides it sideways, without bringing it nearer.
        if (!pane.unprojectAtPointDepth(centre, pane.x + pane.width / 2.0f, pane.y + pane.height / 2.0f, middle))
            continue;
        camera.translate(centre.minus(middle));
        // A negative product means the centre lies behind the eye, where sliding cannot bring it
        // into view, so the camera is aimed at it instead.
        if (centre.minus(camera.eye).dot(camera.viewDirection()) < 0)
            camera.target = centre;
    }
    requestRedraw();
}

// Focusing comes first because the fit changes the distance or the scale and does not centre the
// selection.
void SceneDisplayManager::frameSelection()
{
    focusSelection();
    fitViewToSelection();
}

void SceneDisplayManager::fitViewToSelection()
{
    Array<Point3D> points;
    navigationPoints(points);
    const Viewport* active = activeViewport();
    if (points.count < 2 || !active || !active->camera)
        return;
    const Point3D centre = meanOf(points);
    float radius = 0;
    for (const Point3D& point : points)
        radius = std::fmax(radius, point.distanceTo(centre));
    // An eye moved onto the centre could never zoom out again.
    if (!(radius > kSmallestFramedRadius))
        return;
    const bool uv = active->camera->isUvCamera();
    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport& pane = *layout.pane(i);
        if (!sameSpace(pane, uv))
            continue;
        Camera& camera = *pane.camera;
        // The sphere round the selection fits the narrower of the pane's
        // two fields of view, with a margin.
        const double aspect = pane.height > 0 ? double(pane.width) / pane.height : 1;
        if (camera.projection == kPerspective) {
            const double vertical = camera.fieldOfView() * kPi / 180;
            const double narrower = std::min(vertical, std::atan(std::tan(vertical) * aspect));
            const double distance = kFrameMargin * radius / std::sin(narrower);
            const Point3D forward = camera.viewDirection().normalized();
            // Moves by the present distance minus the wanted one: a positive result goes forward
            // and a negative one backs off. For an eye 50 away that should be 22 away, it moves 28
            // forward.
            camera.translate(forward.scaled(float(camera.eye.distanceTo(centre) - distance)));
        } else {
            // A narrow pane needs more height for the same width. With radius 10 and a pane half
            // as wide as high, the half height is 11 / 0.5 = 22. A wide pane gets 11.
            camera.setOrthoHalfHeight(kFrameMargin * radius / std::min(1.0, aspect));
        }
    }
    requestRedraw();
    // The cameras moved, so the pick buffer no longer matches what the panes show.
    markSceneChanged();
}

// Fits each pane's camera to its own points: the bounds of its space, the grid and the
// manipulator. It does nothing before the managers exist.
void SceneDisplayManager::fitClipPlanesToScene()
{
    if (!managerTable())
        return;
    const SceneObjectManager& objects = objectManagerOf(*managerTable());
    const DisplaySettings settings = readDisplaySettings(applicationManagerOf(*managerTable()));
    Array<Point3D> sceneCorners;
    Array<Point3D> uvCorners;
    objects.appendBoundsCorners(SceneObjectManager::k3DSpace, sceneCorners);
    objects.appendBoundsCorners(SceneObjectManager::kUvSpace, uvCorners);
    // The manipulator sits at the frame's origin and keeps its size on screen,
    // so it can reach far beyond the scene's bounds.
    const Point3D manipulatorOrigin = toolManagerOf(*managerTable()).navigationPivot();
    const float manipulatorPixels = float(ManipulatorSettings::current().size);
    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i) {
        Camera* camera = layout.pane(i)->camera;
        if (!camera)
            continue;
        const bool uv = camera->isUvCamera();
        Array<Point3D> points;
        // A fresh copy for each pane, because the grid and manipulator points added below differ
        // from pane to pane.
        points.assign(uv ? uvCorners : sceneCorners);
        const float gridWidth = uv ? settings.grid.uvWidth : settings.grid.workWidth;
        // Two opposite corners stand for the grid and keep it from being cut off, even when the
        // scene is empty.
        points.append(Point3D(gridWidth, gridWidth, gridWidth));
        points.append(Point3D(-gridWidth, -gridWidth, -gridWidth));
        // The same size in pixels covers a different length in each pane, so the reach is worked
        // out per camera.
        const float reach = layout.pane(i)->pixelsToWorldLength(manipulatorPixels, manipulatorOrigin);
        points.append(manipulatorOrigin.plus(Point3D(reach, reach, reach)));
        points.append(manipulatorOrigin.minus(Point3D(reach, reach, reach)));
        camera->fitToPoints(points, settings);
    }
}

// Grows with the eye's distance from the pivot: 100 pixels at a distance of 10 give 100 * 0.007 *
// 10 = 7. The sign is dropped, and without an active camera the result is 0.
float SceneDisplayManager::pixelsToWorldDistance(float pixels) const
{
    const Viewport* pane = activeViewport();
    if (!pane || !pane->camera)
        return 0;
    return std::fabs(pixels) * kSoftRadiusRate * pane->camera->distanceToEye(pivot);
}
