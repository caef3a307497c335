// Builds an arc or a spiral as a chain of edges turning round the Y axis.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

ArcSpiral::ArcSpiral(const ArcOptions& options)
{
    startPrimitive(*this, "Line Segment");
    const int sections = sectionCount(options.sections, 1);
    // A straight run from the radius in to the inner radius and up to the
    // height, then each vertex turned by its share of the degrees.
    Array<Vertex*> chain(sections + 1);
    const Point3D step(-(options.radius - options.innerRadius) / sections, options.height / sections, 0);
    appendSteppedColumn(*this, Point3D(options.radius, 0, 0), step, sections, chain);
    for (int k = 1; k <= sections; ++k) {
        addPrimitiveEdge(*this, chain[k - 1], chain[k]);
        rotatePointAboutAxis(*chain[k], Point3D(0, 1, 0), k * double(options.degrees) / sections);
    }
    finishCurve(*this);
}
