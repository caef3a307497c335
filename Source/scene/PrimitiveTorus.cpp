// Builds a torus from a circle of the tube swept round the Y axis.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

#include <cmath>

Torus::Torus(const TorusOptions& options)
{
    startPrimitive(*this, "Torus");
    // A ring swept in one section, or a tube circle of one vertex, would be
    // bridged to itself.
    const int radialSections = sectionCount(options.radialSections, 2);
    const int circumferenceSections = sectionCount(options.circumferenceSections, 2);
    const float tubeRadius = std::fabs(options.outerRadius - options.innerRadius) / 2;

    // Each tube vertex is the one before turned about +Z; then the circle
    // moves out to the tube's centre.
    Array<Vertex*> ring(circumferenceSections);
    Point3D point(tubeRadius, 0, 0);
    ring.append(addPrimitiveVertex(*this, point));
    for (int j = 1; j < circumferenceSections; ++j) {
        rotatePointAboutAxis(point, Point3D(0, 0, 1), 360.0 / circumferenceSections);
        ring.append(addPrimitiveVertex(*this, point));
    }
    translatePoints(ring, Point3D(options.innerRadius + tubeRadius, 0, 0));

    const int n = circumferenceSections;
    sweepAroundY(*this, ring, radialSections, [&](const Array<Vertex*>& p, const Array<Vertex*>& c) {
        for (int j = 1; j <= n; ++j)
            addPrimitiveFace(*this, {p[j % n], p[j - 1], c[j - 1], c[j % n]});
    });
    // The origin stays at the torus's centre, which an odd number of radial
    // sections would pull the bounding box away from.
    finishPrimitive(*this, AxisPlacement::KeepOrigin);
}
