// The edge tool's build: a chain of edges into the selected object or a new one.
#include "tools/AppendEdgesTool.h"

#include "core/ObjectPool.h"
#include "scene/Primitives.h"
#include "shapes/Shape.h"

void AppendEdgesTool::appendTo(Shape& shape, DroppedElements&)
{
    shape.appendEdges(placedPoints());
}

Shape* AppendEdgesTool::createShape(int segmentsPerSide)
{
    return ObjectPool<Shape>::createAs<Lineseg>(placedPoints(), segmentsPerSide);
}
