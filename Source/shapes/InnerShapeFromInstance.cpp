// Turns what an instance shows into a plain mesh of its own, for combining.
#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"

InnerShape::InnerShape(const ShapeInstance& instance)
    : Geometry()
{
    resetHeader();
    resetToDefaults();
    InnerShape::setShadingMode(instance.shadingMode());
    setDisplayFlag(kWireOverlay, instance.hasDisplayFlag(kWireOverlay));
    const Shape* source = instance.sourceShape();
    if (!source)
        return;
    appendCopiesOf(*source);
    axisFrame = instance.axisFrame;
    // Mapping a point only refreshes the instance's cached frame matrices;
    // what the instance shows does not change.
    ShapeInstance& placement = const_cast<ShapeInstance&>(instance);
    for (Vertex* vertex : vertices) {
        const Point3D placed = placement.transformPoint(*vertex);
        vertex->setCoordinates(placed.x, placed.y, placed.z);
    }
    // A mirrored instance is drawn with its front faces turned; the copy
    // turns its corners instead, so its faces keep facing outwards.
    if (instance.isMirrored())
        for (Face* face : faces)
            face->reverse();
    buildEdgesFromFaces();
    InnerShape::renewNormals();
}

InnerShape* ShapeInstance::newPlacedMesh() const
{
    return ObjectPool<InnerShape>::create(*this);
}
