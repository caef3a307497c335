// Normals and tangents of a mesh drawn straight into its UV layout.
#include "scene/MapBake.h"
#include "scene/MapBakeTexels.h"

#include "core/InnerShape.h"
#include "scene/Image.h"
#include "shapes/Shape.h"

#include <cmath>

namespace {

// dP/du at corner k of a loop, from the corner and its two neighbours; a
// loop whose texture coordinates collapse there has none.
bool tangentAtCorner(const Array<FaceCorner>& loop, int k, Point3D& out)
{
    const int n = loop.count;
    const FaceCorner& p = loop[k];
    const FaceCorner& next = loop[(k + 1) % n];
    const FaceCorner& previous = loop[(k + n - 1) % n];
    const float denominator = (next.u - p.u) * (previous.v - p.v) - (next.v - p.v) * (previous.u - p.u);
    if (denominator == 0)
        return false;
    const Point3D toNext = next.vertex->minus(*p.vertex);
    const Point3D toPrevious = previous.vertex->minus(*p.vertex);
    out = toNext.scaled(previous.v - p.v).minus(toPrevious.scaled(next.v - p.v)).scaled(1.0f / denominator);
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// The tangent of an outer corner: dP/du of every face around its vertex
// whose corner there has the same texture coordinates, so that each side of
// a UV seam keeps its own.
Point3D outerCornerTangent(const FaceCorner& corner)
{
    Point3D sum;
    for (const Face* around : corner.vertex->faces) {
        const int k = around->cornerIndexOfVertex(corner.vertex);
        if (k < 0)
            continue;
        const FaceCorner& there = around->corners[k];
        Point3D tangent;
        if (there.u == corner.u && there.v == corner.v && tangentAtCorner(around->corners, k, tangent))
            sum = sum.plus(tangent);
    }
    return sum.normalized();
}

// Corner tangents of every face in the order triangulateFaceCorners lists
// the corners: outer loop, then each hole on its own loop.
void collectCornerTangents(const Array<Face*>& faces, Array<int>& firstOfFace, Array<Point3D>& tangents)
{
    for (const Face* face : faces) {
        firstOfFace.append(tangents.count);
        for (const FaceCorner& corner : face->corners)
            tangents.append(outerCornerTangent(corner));
        for (const Face& hole : face->holes) {
            for (int k = 0; k < hole.corners.count; ++k) {
                Point3D tangent;
                tangentAtCorner(hole.corners, k, tangent);
                tangents.append(tangent.normalized());
            }
        }
    }
}

} // namespace

void rasterizeNormalsInUV(InnerShape& mesh, Image& image)
{
    for (Face* face : mesh.faces)
        face->updateNormal();
    rasterizeCurrentNormalsInUV(mesh, image);
}

void rasterizeCurrentNormalsInUV(const InnerShape& mesh, Image& image)
{
    fillFacesInUV(
        mesh.faces, image, [](const Face&, int, const FaceCorner& corner) { return corner.vertex->normalVector(); });
}

void rasterizeTangentsInUV(Shape& shape, Image& image)
{
    shape.renewNormals(kShadeSmooth);
    shape.renumberElements();
    shape.buildVertexFaceLists();
    Array<int> firstOfFace;
    Array<Point3D> tangents;
    collectCornerTangents(shape.faces, firstOfFace, tangents);
    fillFacesInUV(shape.faces, image,
        [&](const Face& face, int corner, const FaceCorner&) { return tangents[firstOfFace[face.index] + corner]; });
    shape.InnerShape::freeVertexLists();
}
