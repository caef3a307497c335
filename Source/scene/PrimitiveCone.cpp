// Builds a cone or truncated cone by sweeping a slanted column round the Y axis.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

Cone::Cone(const ConeOptions& options)
{
    startPrimitive(*this, "Cone");
    const bool pointedTop = options.topRadius == 0;
    const bool pointedBottom = options.bottomRadius == 0;
    RoundEnds ends;
    ends.topTriangles = options.spokes || pointedTop;
    ends.bottomTriangles = options.spokes || pointedBottom;
    ends.topCap = !options.spokes && !pointedTop;
    ends.bottomCap = !options.spokes && !pointedBottom;
    // A cap over fewer than 3 columns would have fewer than 3 corners, and a
    // single column would be bridged to itself.
    const int sections = sectionCount(options.sections, ends.topCap || ends.bottomCap ? 3 : 2);
    const int heightSections = sectionCount(options.heightSections, 1);

    const Point3D step(-(options.bottomRadius - options.topRadius) / heightSections,
                       options.height / heightSections, 0);
    // A ring of radius 0 would collapse onto the axis point that the end's
    // triangles meet at, so the column leaves it out.
    Point3D start(options.bottomRadius, 0, 0);
    if (pointedBottom)
        start = start.plus(step);
    const int steps = heightSections - (pointedTop ? 1 : 0) - (pointedBottom ? 1 : 0);
    Array<Vertex*> column(heightSections + 1);
    appendSteppedColumn(*this, start, step, steps, column);
    sweepRoundSolid(*this, column, sections, options.height, ends);
    finishPrimitive(*this);
}
