// The instance mirror a shape keeps, and the instances that show the shape.
#include "shapes/ShapeInstance.h"

#include "core/ObjectPool.h"

namespace {

// The shape's own axis that a mirror type names: 1 and 4 Y, 2 and 5 Z, any
// other X.
const Point3D& namedAxis(const Shape& shape, int type)
{
    if (type == 1 || type == 4)
        return shape.axisY();
    if (type == 2 || type == 5)
        return shape.axisZ();
    return shape.axisX();
}

// Types 3 to 5 scale along the negated axis.
Point3D mirrorAxis(const Shape& shape, int type)
{
    const Point3D& axis = namedAxis(shape, type);
    return (type >= 3 && type <= 5) ? axis.scaled(-1) : axis;
}

} // namespace

void Shape::setInstanceMirroring(bool on, int type)
{
    if (on && !mirrorInstance) {
        mirrorInstance = ObjectPool<ShapeInstance>::create(this, true);
        mirrorInstance->applyScaleAlong(mirrorAxis(*this, type), -1);
        mirrorType = type;
        updateInstanceMirrorPlane();
    } else if (!on && mirrorInstance) {
        mirrorInstance->recycle();
        mirrorInstance = nullptr;
    }
}

void Shape::updateInstanceMirrorPlane()
{
    instanceMirrorPlane.set(axisOrigin(), namedAxis(*this, mirrorType));
}

void Shape::currentInstanceMirrorPlane(MirrorPlane& out)
{
    instanceMirrorPlane.updateMatrix();
    out.copyFrom(instanceMirrorPlane);
}

void Shape::releaseInstances()
{
    if (mirrorInstance) {
        mirrorInstance->recycle();
        mirrorInstance = nullptr;
    }
    for (ShapeInstance* instance : instances)
        instance->detachFromSource();
    instances.clear();
}
