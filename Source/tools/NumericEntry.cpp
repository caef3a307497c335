/*
 * Passes the typed values of a numeric entry on to the shared manipulation context and reads its
 * frame back as plain points. Nothing is stored here, so a getter answers with the frame of that
 * moment, and the transforms below end by asking the owner for a redraw.
 */
#include "tools/NumericEntry.h"

#include "core/Vertex.h"
#include "scenecore/SceneManager.h"

namespace {

Point3D copyOfFramePoint(const Vertex* point)
{
    // A missing point and one that really lies at (0, 0, 0) give the same answer, so callers
    // cannot tell them apart by the value.
    return point ? Point3D(point->x, point->y, point->z) : Point3D();
}

} // namespace

Point3D NumericEntry::manipulatorOrigin() const
{
    return copyOfFramePoint(context.origin());
}

Point3D NumericEntry::manipulatorXAxis() const
{
    return copyOfFramePoint(context.xAxis());
}

Point3D NumericEntry::manipulatorYAxis() const
{
    return copyOfFramePoint(context.yAxis());
}

Point3D NumericEntry::manipulatorZAxis() const
{
    return copyOfFramePoint(context.zAxis());
}

void NumericEntry::setNumericPosition(const Point3D& p, bool local)
{
    if (local)
        context.moveInFrame(p);
    else
        context.moveTo(p);
    owner.requestRedraw();
}

void NumericEntry::setNumericRotation(const Point3D& axis, float degrees)
{
    context.rotateAboutOrigin(axis, degrees);
    owner.requestRedraw();
}

void NumericEntry::setNumericScale(const Point3D& pivot, const Point3D& direction, float factor)
{
    context.scale(pivot, direction, factor, false);
    owner.requestRedraw();
}

void NumericEntry::scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size)
{
    context.scaleToSize(pivot, direction, size);
    owner.requestRedraw();
}
