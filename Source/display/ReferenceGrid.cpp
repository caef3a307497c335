// Construction of reference grids: the axis colours follow the axes.
#include "display/ReferenceGrid.h"

namespace {

// Compares exactly, so a reversed or slightly tilted axis matches nothing and keeps its default
// colour.
bool isAxis(const Point3D& v, float x, float y, float z)
{
    return v.x == x && v.y == y && v.z == z;
}

} // namespace

ReferenceGrid::ReferenceGrid(const Point3D& a, const Point3D& b, bool isCentred)
    : origin(isCentred ? Point3D(0.5f, 0.5f, 0) : Point3D(0, 0, 0))
    , axisA(a)
    , axisB(b)
    , colorA(kAxisColorX)
    , colorB(kAxisColorZ)
    , centred(isCentred)
{
    // The defaults are X for A and Z for B; axes (1, 0, 0) and (0, 1, 0) change only B, to Y.
    if (isAxis(axisA, 0, 1, 0))
        colorA = kAxisColorY;
    else if (isAxis(axisA, 0, 0, 1))
        colorA = kAxisColorZ;
    if (isAxis(axisB, 1, 0, 0))
        colorB = kAxisColorX;
    else if (isAxis(axisB, 0, 1, 0))
        colorB = kAxisColorY;
}
