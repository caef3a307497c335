// Builds one polygon through given points, each side divided evenly.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

SPolygon::SPolygon(const Array<Vertex*>& points, int segmentsPerSide)
{
    startPrimitive(*this, "Polygon");
    const int segments = sectionCount(segmentsPerSide, 1);
    // A point where the one before stands would make a side of no length.
    Array<const Vertex*> kept(points.count);
    for (const Vertex* point : points)
        if (kept.isEmpty() || !samePlace(*kept.last(), *point))
            kept.append(point);
    while (kept.count > 1 && samePlace(*kept.last(), *kept[0]))
        kept.removeAt(kept.count - 1);
    if (kept.count < 3)
        return;
    Array<Vertex*> loop(kept.count * segments);
    for (int j = 0; j < kept.count; ++j) {
        if (j > 0)
            appendSideDivisions(*this, *kept[j - 1], *kept[j], segments, loop);
        loop.append(addPrimitiveVertex(*this, *kept[j]));
    }
    appendSideDivisions(*this, *kept.last(), *kept[0], segments, loop);
    addPrimitiveFace(*this, loop);
    // Edges built from the face, rather than made bare beside it, carry the
    // border flag that subdivision keeps the outline sharp by.
    finishPrimitive(*this);
}
