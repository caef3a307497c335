// Builds a circle: a closed ring of edges, one face, or a fan round a centre.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

Circle::Circle(const CircleOptions& options)
{
    startPrimitive(*this, options.fill ? "Polygon" : "Line Segment");
    // Fewer than 3 sides bound nothing: two vertices joined twice, or one
    // joined to itself.
    const int sections = sectionCount(options.sections, 3);
    // Each vertex is the one before turned about -Y, so the ring runs
    // counter-clockwise seen from above.
    Array<Vertex*> ring(sections);
    Point3D point(options.radius, 0, 0);
    for (int k = 0; k < sections; ++k) {
        if (k > 0)
            rotatePointAboutAxis(point, Point3D(0, -1, 0), 360.0 / sections);
        ring.append(addPrimitiveVertex(*this, point));
    }
    if (!options.fill) {
        for (int k = 0; k < sections; ++k)
            addPrimitiveEdge(*this, ring[k], ring[(k + 1) % sections]);
        finishCurve(*this);
        return;
    }
    if (options.spokes) {
        Vertex* centre = addPrimitiveVertex(*this, Point3D(0, 0, 0));
        for (int k = 0; k < sections; ++k)
            addPrimitiveFace(*this, { centre, ring[k], ring[(k + 1) % sections] });
    } else {
        addPrimitiveFace(*this, ring);
    }
    finishPrimitive(*this);
}
