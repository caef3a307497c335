// The split tool's edits: an edge split kept symmetric, a cut along a quad
// through the mesh, and a loop cut out of a face as a hole with its filling.
#include "core/Intersections.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

#include <unordered_set>

namespace {

// A plane through a vertex meets its edges at their ends: the vertex is
// there already, and a copy on top of it would make an edge of no length.
bool atAnEnd(const Edge& edge, const Point3D& hit)
{
    const float near = 1e-5f * edge.vertex1->distanceTo(*edge.vertex2);
    return hit.distanceTo(*edge.vertex1) <= near || hit.distanceTo(*edge.vertex2) <= near;
}

} // namespace

void Shape::splitEdgeWithMirror(Edge* edge, const Array<Vertex*>& list)
{
    TopologyEdit edit(*this);
    edit.leaveNormals();
    Edge* mirror = nullptr;
    if (isSymmetryOn()) {
        Array<Edge*> pair;
        pair.append(edge);
        addMirrorEdges(pair);
        if (pair.count > 1 && pair[1] != edge)
            mirror = pair[1];
    }
    splitEdgeAtVertices(edge, list);
    noteMirrorPartners();
    if (mirror) {
        const MirrorPlane& plane = mirrorPlane();
        Array<Vertex*> images;
        for (Vertex* vertex : list) {
            Vertex* image = ObjectPool<Vertex>::create(plane.reflectPoint(*vertex));
            image->mirrorPartner = vertex;
            vertex->mirrorPartner = image;
            images.append(image);
        }
        splitEdgeAtVertices(mirror, images);
    } else {
        for (Vertex* vertex : list)
            vertex->mirrorPartner = vertex;
    }
}

void Shape::cutWithQuad(
    const Point3D& p0, const Point3D& p1, const Point3D& p2, const Point3D& p3, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    Vertex corners[4] = { Vertex(p0), Vertex(p1), Vertex(p2), Vertex(p3) };
    Face quad(&corners[0], &corners[1], &corners[2], &corners[3]);
    Array<Edge*> crossed;
    Array<Vertex*> crossings;
    for (Edge* edge : edges) {
        Vertex hit;
        if (intersectEdgeWithFace(quad, *edge, hit) && quad.containsPoint(hit) && !atAnEnd(*edge, hit)) {
            Vertex* crossing = ObjectPool<Vertex>::create(static_cast<const Point3D&>(hit));
            addVertex(crossing);
            crossed.append(edge);
            crossings.append(crossing);
        }
    }
    // Numbered, the new vertices are found at their places by each split
    // instead of by a pass over the whole mesh per crossed edge.
    InnerShape::renumberElements();
    const std::unordered_set<const Vertex*> made(crossings.begin(), crossings.end());
    Array<Vertex*> single;
    for (int i = 0; i < crossed.count; ++i) {
        single.resize(0);
        single.append(crossings[i]);
        splitEdgeAtVertices(crossed[i], single);
    }
    // Faces the cuts add are visited too; a half already cut has its two
    // new vertices side by side, which the face split refuses.
    Array<Vertex*> path;
    for (int f = 0; f < faces.count; ++f) {
        Face* face = faces[f];
        path.resize(0);
        for (const FaceCorner& corner : face->corners)
            if (made.count(corner.vertex))
                path.append(corner.vertex);
        if (path.count == 2)
            splitFacesAtVertices(path, face, dropped);
    }
}

void Shape::cutHoleInFace(const Array<Vertex*>& list, Face* face)
{
    const int n = list.count;
    if (n < 3 || !faces.contains(face)) {
        markChanged();
        return;
    }
    TopologyEdit edit(*this);
    Face loop(list);
    Face* fill = ObjectPool<Face>::create(list);
    appendMissingVertices(list, 0, n - 1);
    for (int j = 0; j < n; ++j) {
        Edge* side = ObjectPool<Edge>::create(list[j], list[(j + 1) % n]);
        side->faces.append(face);
        side->faces.append(fill);
        loop.corners[j].edge = side;
        fill->corners[j].edge = side;
        addEdge(side);
    }
    face->updateNormal();
    fill->updateNormal();
    if (face->normal.dot(fill->normal) < 0)
        fill->reverse();
    face->holes.append(loop);
    addFace(fill);
}
