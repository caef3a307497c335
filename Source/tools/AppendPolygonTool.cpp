// The polygon tool's build: a face into the selected object or a new one.
#include "tools/AppendPolygonTool.h"

#include "core/ObjectPool.h"
#include "scene/Primitives.h"
#include "shapes/Shape.h"

void AppendPolygonTool::appendTo(Shape& shape, DroppedElements& dropped)
{
    shape.appendPolygon(placedPoints(), &dropped);
}

Shape* AppendPolygonTool::createShape(int segmentsPerSide)
{
    return ObjectPool<Shape>::createAs<SPolygon>(placedPoints(), segmentsPerSide);
}
