// Builds a cylinder by sweeping a vertical column round the Y axis.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

Cylinder::Cylinder(const CylinderOptions& options)
{
    startPrimitive(*this, "Cylinder");
    // A cap over fewer than 3 columns would have fewer than 3 corners, and a
    // single column would be bridged to itself.
    const int sections = sectionCount(options.sections, options.spokes ? 2 : 3);
    const int heightSections = sectionCount(options.heightSections, 1);
    Array<Vertex*> column(heightSections + 1);
    appendSteppedColumn(*this, Point3D(options.radius, 0, 0), Point3D(0, options.height / heightSections, 0),
                        heightSections, column);
    RoundEnds ends;
    ends.topTriangles = ends.bottomTriangles = options.spokes;
    ends.topCap = ends.bottomCap = !options.spokes;
    sweepRoundSolid(*this, column, sections, options.height, ends);
    finishPrimitive(*this);
}
