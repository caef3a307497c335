// Object axes and the orientation of the manipulation frame: giving shapes
// the frame or their own centred frame, turning the selection onto the world
// axes, and how a new selection orients the frame.
#include "core/Matrix4.h"
#include "core/PointTransforms.h"
#include "core/Vertex.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The turns, in degrees, about the frame's Z, then its turned Y, then its
// turned X axis, each taken negatively, that bring the frame onto the world
// axes.
struct FrameAngles {
    double aboutZ = 0;
    double aboutY = 0;
    double aboutX = 0;
};

// Degrees of the arc cosine, the full turn when flip is set. The cosine is
// clamped: a frame turned half round would otherwise give no turn at all
// when rounding takes its cosine just below -1.
double turnDegrees(float cosine, bool flip)
{
    const double degrees = std::acos(std::clamp(double(cosine), -1.0, 1.0)) * kDegreesPerRadian;
    return flip ? 360 - degrees : degrees;
}

bool isWholeTurn(double degrees)
{
    return degrees == 0 || degrees == 360;
}

void turnFrame(Point3D (&axes)[3], const Point3D& about, double degrees)
{
    for (Point3D& axis : axes)
        rotatePointAboutAxis(axis, about, degrees);
}

// First Y is turned about Z into the plane across world X, then X about Y
// onto world X; what is left is a turn about X.
FrameAngles frameAnglesToWorld(const Point3D& x, const Point3D& y, const Point3D& z)
{
    const Point3D worldX(1, 0, 0);
    const Point3D worldZ(0, 0, 1);
    Point3D axes[3] = { x.normalized(), y.normalized(), z.normalized() };
    FrameAngles angles;
    Point3D across = worldX.cross(axes[2]).normalized();
    // Z along world X leaves Y across it already.
    if (across.length() > 0) {
        if (across.y < 0)
            across = across.scaled(-1);
        angles.aboutZ = turnDegrees(axes[1].dot(across), axes[0].dot(across) > 0);
        turnFrame(axes, Point3D(axes[2]), -angles.aboutZ);
    }
    angles.aboutY = turnDegrees(worldX.dot(axes[0]), axes[2].dot(worldX) > 0);
    turnFrame(axes, Point3D(axes[1]), -angles.aboutY);
    angles.aboutX = turnDegrees(worldZ.dot(axes[2]), worldZ.dot(axes[1]) > 0);
    return angles;
}

Point3D positionOf(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

} // namespace

Array<Shape*> SceneToolManager::axisShapes() const
{
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    Array<Shape*> shapes;
    for (Shape* shape : selection.activeShapes().isEmpty() ? selection.selectedObjects() : selection.activeShapes())
        if (shape->shapeKind() != kLightKind)
            shapes.append(shape);
    return shapes;
}

void SceneToolManager::setObjectAxis()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const Array<Shape*> shapes = axisShapes();
    if (shapes.isEmpty()) {
        application.showMessage(String("You must select at least one shape to set axis"), 0);
        return;
    }
    for (Shape* shape : shapes)
        context.giveFrameTo(*shape);
    requestRedraw();
    application.toolWindows().markNumericalDirty();
}

void SceneToolManager::recenterObjectAxis()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const Array<Shape*> shapes = axisShapes();
    if (shapes.isEmpty()) {
        application.showMessage(String("You must select at least one shape to reset axis"), 0);
        return;
    }
    for (Shape* shape : shapes)
        shape->centerAxisOnBounds();
    context.recentre();
    context.reorient();
    requestRedraw();
    application.toolWindows().markNumericalDirty();
}

void SceneToolManager::orientSelectionToWorld()
{
    const FrameAngles angles
        = frameAnglesToWorld(positionOf(context.xAxis()), positionOf(context.yAxis()), positionOf(context.zAxis()));
    // A frame on the world axes already moves nothing and records no step,
    // which an undo would otherwise spend on putting back an axis the user
    // set since.
    if (isWholeTurn(angles.aboutZ) && isWholeTurn(angles.aboutY) && isWholeTurn(angles.aboutX))
        return;
    recordMoveUndoAndUpdate(true);
    // Each turn starts from where the last one left the frame.
    const struct {
        Vertex* axis;
        double degrees;
    } turns[] = { { context.zAxis(), angles.aboutZ }, { context.yAxis(), angles.aboutY },
        { context.xAxis(), angles.aboutX } };
    for (const auto& turn : turns)
        context.rotate(positionOf(context.origin()), positionOf(turn.axis), float(-turn.degrees), true);
    requestRedraw();
}

void SceneToolManager::orientManipulator(int mode)
{
    context.orientBy(mode);
    requestRedraw();
    applicationManagerOf(*managerTable()).toolWindows().markNumericalDirty();
}

void SceneToolManager::toggleAutoOrient(int preferred, int other)
{
    const int mode = autoOrientMode() == preferred ? other : preferred;
    setAutoOrientMode(mode);
    orientManipulator(mode);
}

void SceneToolManager::toggleManipulatorEditMode()
{
    context.toggleManipulatorEditMode(!manipulatorEditMode);
    requestRedraw();
}
