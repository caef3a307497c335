// Builds a sphere from meridians swept round the Y axis, closed at the poles.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

#include "core/ObjectPool.h"

Sphere::Sphere(const SphereOptions& options)
{
    startPrimitive(*this, "Sphere");
    // One section would bridge the meridian to itself, and one height
    // section would leave the meridian empty.
    const int sections = sectionCount(options.sections, 2);
    const int heightSections = sectionCount(options.heightSections, 2);
    const float radius = options.radius;

    // Each meridian vertex is the one before (the north pole for the first)
    // turned about +Z, from north to south.
    Array<Vertex*> meridian(heightSections - 1);
    Point3D point(0, radius, 0);
    for (int k = 1; k < heightSections; ++k) {
        rotatePointAboutAxis(point, Point3D(0, 0, 1), 180.0 / heightSections);
        meridian.append(addPrimitiveVertex(*this, point));
    }
    // The poles join the mesh after every meridian.
    Vertex* north = ObjectPool<Vertex>::create(0.0f, radius, 0.0f);
    Vertex* south = ObjectPool<Vertex>::create(0.0f, -radius, 0.0f);
    const int last = meridian.count - 1;
    sweepAroundY(*this, meridian, sections, [&](const Array<Vertex*>& p, const Array<Vertex*>& c) {
        for (int i = 1; i <= last; ++i)
            addPrimitiveFace(*this, {c[i], p[i], p[i - 1], c[i - 1]});
        addPrimitiveFace(*this, {c[0], p[0], north});
        addPrimitiveFace(*this, {p[last], c[last], south});
    });
    addVertex(north);
    addVertex(south);
    translatePoints(vertices, Point3D(0, radius, 0));
    finishPrimitive(*this);
}
