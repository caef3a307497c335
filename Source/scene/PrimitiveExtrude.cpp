// Builds a straight extrusion: a mesh or curve swept along one direction in
// equal sections, with walls along its border and caps from its faces.
#include "core/InnerShape.h"
#include "scene/PlanarUVs.h"
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

#include <algorithm>

namespace {

Point3D offset(const Point3D& point, const Point3D& from)
{
    return point.minus(from);
}

Point3D faceNormalSum(const InnerShape& source)
{
    Point3D sum;
    for (const Face* face : source.faces)
        sum = sum.plus(face->polygonNormal());
    return sum.normalized();
}

// The normal of a curve: the fan of its vertices from the first, or +Y
// where the fan spans no area.
Point3D fanNormal(const Array<Vertex*>& points)
{
    Point3D sum;
    for (int i = 1; i < points.count; ++i) {
        const Point3D& next = *points[(i + 1) % points.count];
        sum = sum.plus(offset(*points[i], *points[0]).cross(offset(next, *points[0])));
    }
    return sum.length() == 0 ? Point3D(0, 1, 0) : sum.normalized();
}

Point3D sweepDirection(const InnerShape& source, int axis)
{
    switch (axis) {
    case 0:
        return Point3D(1, 0, 0);
    case 1:
        return Point3D(0, 1, 0);
    case 2:
        return Point3D(0, 0, 1);
    default:
        return source.faces.isEmpty() ? fanNormal(source.vertices) : faceNormalSum(source);
    }
}

} // namespace

StraightExtrude::StraightExtrude(const InnerShape& source, const ExtrusionOptions& options)
{
    startPrimitive(*this, "Extrusion");
    const int sections = sectionCount(options.sections, 1);
    // Axes past the four choices are held to the nearest one.
    const Point3D direction = sweepDirection(source, std::clamp(options.axis, 0, 3));
    // Swept against its faces' side, the solid would face inward.
    const bool inward = !source.faces.isEmpty() && direction.dot(faceNormalSum(source)) <= 0;
    const Point3D step = direction.scaled(options.height / sections);

    Array<Edge*> border;
    const int borderMark = takeFreshMarks();
    for (Edge* edge : source.edges)
        if (edge->faces.count < 2) {
            border.append(edge);
            edge->vertex1->number = borderMark;
            edge->vertex2->number = borderMark;
        }
    // Border vertices take their place in a layer as their number, inner
    // vertices -(k + 1) for the k-th of them.
    Array<Vertex*> layer;
    Array<Vertex*> inner;
    for (Vertex* vertex : source.vertices) {
        if (vertex->number == borderMark) {
            vertex->number = layer.count;
            layer.append(addPrimitiveVertex(*this, *vertex));
        } else {
            inner.append(vertex);
        }
    }
    const Array<Vertex*> bottom = layer;
    for (int s = 0; s < sections; ++s) {
        Array<Vertex*> next = appendVertexCopies(*this, layer);
        translatePoints(next, step);
        for (const Edge* edge : border) {
            const int a = edge->vertex1->number;
            const int b = edge->vertex2->number;
            addPrimitiveFace(*this, { layer[a], layer[b], next[b], next[a] });
        }
        layer = std::move(next);
    }
    Array<Vertex*> innerTop(inner.count);
    Array<Vertex*> innerBottom(inner.count);
    for (int k = 0; k < inner.count; ++k) {
        inner[k]->number = -(k + 1);
        innerTop.append(addPrimitiveVertex(*this, Point3D(*inner[k]).plus(direction.scaled(options.height))));
        innerBottom.append(addPrimitiveVertex(*this, *inner[k]));
    }
    for (const Face* face : source.faces) {
        Array<Vertex*> low(face->corners.count);
        Array<Vertex*> high(face->corners.count);
        for (const FaceCorner& corner : face->corners) {
            const int k = corner.vertex->number;
            low.append(k >= 0 ? bottom[k] : innerBottom[-k - 1]);
            high.append(k >= 0 ? layer[k] : innerTop[-k - 1]);
        }
        Face* lowFace = addPrimitiveFace(*this, low);
        addPrimitiveFace(*this, high);
        lowFace->reverse();
    }

    rebuildEdges();
    if (inward)
        reverseAllFaces();
    renewNormals();
    centerAxisOnBounds();
    unifyAllNormals();
    assignPlanarUvs(faces);
}
