// What the numeric entry window reads of the manipulation and the typed
// transforms it applies through the context.
#include "core/Vertex.h"
#include "tools/SceneToolManager.h"

namespace {

// A null frame point reads as a default-constructed Point3D, so the four getters below can pass on
// whatever the context returns without testing it themselves.
Point3D copyOfFramePoint(const Vertex* point)
{
    return point ? Point3D(point->x, point->y, point->z) : Point3D();
}

} // namespace

Point3D SceneToolManager::manipulatorOrigin() const
{
    return copyOfFramePoint(context.origin());
}

Point3D SceneToolManager::manipulatorXAxis() const
{
    return copyOfFramePoint(context.xAxis());
}

Point3D SceneToolManager::manipulatorYAxis() const
{
    return copyOfFramePoint(context.yAxis());
}

Point3D SceneToolManager::manipulatorZAxis() const
{
    return copyOfFramePoint(context.zAxis());
}

// The flag picks how p is read: by moveInFrame when local is set, otherwise by moveTo as the place
// to go to. Like the other typed transforms below, this records no undo step itself; it only
// changes the context and asks for a redraw.
void SceneToolManager::setNumericPosition(const Point3D& p, bool local)
{
    if (local)
        context.moveInFrame(p);
    else
        context.moveTo(p);
    requestRedraw();
}

void SceneToolManager::setNumericRotation(const Point3D& axis, float degrees)
{
    context.rotateAboutOrigin(axis, degrees);
    requestRedraw();
}

void SceneToolManager::setNumericScale(const Point3D& pivot, const Point3D& direction, float factor)
{
    context.scale(pivot, direction, factor, false);
    requestRedraw();
}

// Takes a size where setNumericScale takes a factor, and leaves it to the context to turn that
// size into a scaling.
void SceneToolManager::scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size)
{
    context.scaleToSize(pivot, direction, size);
    requestRedraw();
}
