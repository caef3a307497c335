// Builds a chain of edges through given points, each side divided evenly.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

Lineseg::Lineseg(const Array<Vertex*>& points, int segmentsPerSide)
{
    startPrimitive(*this, "Line Segment");
    const int segments = sectionCount(segmentsPerSide, 1);
    for (Vertex* point : points)
        point->number = -1;
    // The chain lists a vertex again where its point comes again; each
    // point's number is the place of its vertex in the chain.
    Array<Vertex*> chain(points.count * segments);
    const Vertex* previous = nullptr;
    for (Vertex* point : points) {
        // A point where the last one stands would join a vertex to itself.
        if (previous && samePlace(*previous, *point))
            continue;
        if (previous)
            appendSideDivisions(*this, *previous, *point, segments, chain);
        if (point->number < 0) {
            point->number = chain.count;
            chain.append(addPrimitiveVertex(*this, *point));
        } else {
            chain.append(chain[point->number]);
        }
        previous = point;
    }
    for (int m = 0; m + 1 < chain.count; ++m)
        addPrimitiveEdge(*this, chain[m], chain[m + 1]);
    finishCurve(*this);
}
