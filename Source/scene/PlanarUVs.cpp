// Projects face corners down the Y axis into the unit square.
#include "scene/PlanarUVs.h"

#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/Vertex.h"

#include <algorithm>

namespace {

// Below this a size counts as none, as the mesh kernel treats denominators.
constexpr float kMinFittedSize = 1e-9f;

void projectLoop(Array<FaceCorner>& corners, const Point3D& centre, float scale)
{
    for (FaceCorner& corner : corners) {
        const Vertex& p = *corner.vertex;
        corner.u = (p.x - centre.x) * scale + 0.5f;
        corner.v = 0.5f - (p.z - centre.z) * scale;
        corner.w = (p.y - centre.y) * scale;
    }
}

} // namespace

void assignPlanarUvs(const Array<Face*>& faces)
{
    if (faces.count == 0)
        return;
    Point3D low;
    Point3D high;
    boundsOfFaces(faces, low, high);
    const Point3D centre = low.plus(high).scaled(0.5f);
    const float fitted = std::max(high.x - low.x, high.z - low.z) * (1.0f + coreSettings().layoutSpacing);
    // A vertical line or a point has no horizontal size to fit (nor has any
    // box under a spacing of -1 or less, which a settings file may hold); its
    // corners collapse onto the square's centre rather than dividing by zero.
    const float scale = fitted > kMinFittedSize ? 1.0f / fitted : 0.0f;
    for (Face* face : faces) {
        projectLoop(face->corners, centre, scale);
        for (Face& hole : face->holes)
            projectLoop(hole.corners, centre, scale);
    }
}
