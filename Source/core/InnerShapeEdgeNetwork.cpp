// Turns the small closed cycles of a network of loose edges into faces, as
// the faces of a planar map are traced, on a curved surface: the edges at
// each vertex are ordered by angle round the vertex normal, and each cycle
// turns the same way at every vertex.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"

#include <cmath>

namespace {

Point3D directionAlong(const Vertex* from, const Edge* edge)
{
    return Point3D(*edge->otherVertex(from)).minus(*from).normalized();
}

// Every vertex's incident edges, each edge at its first end, then its second.
Array<Array<Edge*>> edgesAtVertices(InnerShape& mesh)
{
    Array<Array<Edge*>> around;
    around.resize(mesh.vertices.count);
    for (int i = 0; i < mesh.vertices.count; ++i)
        mesh.vertices[i]->index = i;
    auto add = [&](const Vertex* end, Edge* edge) {
        if (end->index < mesh.vertices.count && mesh.vertices[end->index] == end)
            around[end->index].append(edge);
    };
    for (Edge* edge : mesh.edges) {
        add(edge->vertex1, edge);
        add(edge->vertex2, edge);
    }
    return around;
}

// A vertex off every face takes the sum of the planes its edges span with
// their partners: for each edge the first other edge less than 90 degrees
// away (else the last other), each cross product turned to agree with the
// sum so far.
Point3D normalOfLooseVertex(const Vertex* vertex, const Array<Edge*>& edges)
{
    Point3D sum;
    if (edges.count < 2)
        return sum;
    for (int j = 0; j < edges.count; ++j) {
        const Point3D along = directionAlong(vertex, edges[j]);
        Point3D partner;
        for (int k = 0; k < edges.count; ++k) {
            if (k == j)
                continue;
            partner = directionAlong(vertex, edges[k]);
            if (along.dot(partner) > 0)
                break;
        }
        Point3D plane = along.cross(partner);
        if (j >= 1 && sum.normalized().dot(plane) < 0)
            plane = plane.scaled(-1);
        sum = sum.plus(plane);
    }
    return sum;
}

// Flips normals to agree with their neighbours along edges, pass after
// pass from the first vertex; a part no pass reaches starts afresh from an
// edge of it, keeping that vertex's own normal.
void alignNormalsAlongEdges(InnerShape& mesh)
{
    constexpr int kAligned = 1;
    mesh.setVertexMarks(-1);
    mesh.vertices[0]->number = kAligned;
    for (;;) {
        bool reached = false;
        Edge* untouched = nullptr;
        for (Edge* edge : mesh.edges) {
            Vertex* a = edge->vertex1;
            Vertex* b = edge->vertex2;
            if ((a->number == kAligned) != (b->number == kAligned)) {
                Vertex* from = a->number == kAligned ? a : b;
                Vertex* to = from == a ? b : a;
                to->number = kAligned;
                if (to->normalVector().dot(from->normalVector()) < 0)
                    to->setNormal(to->normalVector().scaled(-1));
                reached = true;
            } else if (a->number != kAligned) {
                untouched = edge;
            }
        }
        if (!untouched)
            return;
        if (!reached)
            untouched->vertex1->number = kAligned;
    }
}

// The position of the edge in the list, -1 when absent.
int positionOf(const Array<Edge*>& list, const Edge* edge)
{
    for (int k = 0; k < list.count; ++k)
        if (list[k] == edge)
            return k;
    return -1;
}

// One vertex's sorted edges and, per entry k, whether a face already turns
// there from edge k - 1 into edge k.
struct Fan {
    Array<Edge*> edges;
    Array<bool> used;
};

// Faces that arrive along g and leave along h occupy the entry between them.
void occupyCorner(Fan& fan, const Edge* g, const Edge* h)
{
    const int n = fan.edges.count;
    const int k = positionOf(fan.edges, g);
    if (k < 0 || n == 0)
        return;
    if (fan.edges[(k + 1) % n] == h)
        fan.used[(k + 1) % n] = true;
    else if (fan.edges[(k - 1 + n) % n] == h)
        fan.used[k] = true;
}

} // namespace

void InnerShape::sortEdgesAroundVertex(const Vertex* vertex, Array<Edge*>& list, const Point3D& normal)
{
    if (list.count == 0 || !list[0]->hasVertex(vertex))
        return;
    const Point3D n = normal.normalized();
    const Point3D first = directionAlong(vertex, list[0]);
    Array<float> angles(list.count);
    angles.append(0);
    for (int i = 1; i < list.count; ++i) {
        const Point3D d = directionAlong(vertex, list[i]);
        const double cosine = first.dot(d);
        double degrees = std::acos(cosine) * kDegreesPerRadian;
        if (!(degrees > 0))
            degrees = 0;
        angles.append(static_cast<float>(first.cross(d).dot(n) < 0 ? -degrees : degrees));
    }
    for (int i = 0; i < list.count; ++i)
        for (int j = i + 1; j < list.count; ++j)
            if (angles[j] < angles[i]) {
                std::swap(angles[i], angles[j]);
                std::swap(list[i], list[j]);
            }
}

void InnerShape::estimateNetworkNormals()
{
    if (vertices.count < 2)
        return;
    for (Vertex* vertex : vertices)
        vertex->setNormal(Point3D());
    const Array<Array<Edge*>> around = edgesAtVertices(*this);
    const int onFace = takeFreshMarks();
    setVertexMarks(0);
    for (const Face* face : faces)
        for (const FaceCorner& corner : face->corners) {
            corner.vertex->setNormal(corner.vertex->normalVector().plus(face->normal));
            corner.vertex->number = onFace;
        }
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* vertex = vertices[i];
        const Point3D loose = vertex->number == onFace ? Point3D() : normalOfLooseVertex(vertex, around[i]);
        vertex->setNormal(loose.plus(vertex->normalVector()).normalized());
    }
    alignNormalsAlongEdges(*this);
}

void InnerShape::buildFacesFromEdgeNetwork(int maxSides)
{
    const int facesBefore = faces.count;
    markChanged();
    estimateNetworkNormals();
    Array<Array<Edge*>> around = edgesAtVertices(*this);
    Array<Fan> fans;
    fans.resize(vertices.count);
    for (int i = 0; i < vertices.count; ++i) {
        Fan& fan = fans[i];
        fan.edges = std::move(around[i]);
        const Point3D normal = vertices[i]->normalVector();
        const bool unset = normal.x == 0 && normal.y == 0 && normal.z == 0;
        sortEdgesAroundVertex(vertices[i], fan.edges, unset ? Point3D(0, 1, 0) : normal);
        fan.used.resize(fan.edges.count);
        for (int k = 0; k < fan.used.count; ++k)
            fan.used[k] = false;
    }
    for (const Face* face : faces) {
        const int n = face->corners.count;
        for (int c = 0; c < n; ++c) {
            const FaceCorner& corner = face->corners[c];
            const Vertex* v = corner.vertex;
            if (v->index < vertices.count && vertices[v->index] == v)
                occupyCorner(fans[v->index], face->corners[(c + n - 1) % n].edge, corner.edge);
        }
    }

    Array<Face*> made;
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* start = vertices[i];
        for (int k = 0; k < fans[i].edges.count; ++k) {
            if (fans[i].used[k])
                continue;
            Edge* along = fans[i].edges[k];
            Array<FaceCorner> corners;
            corners.append({ start, along });
            Vertex* here = along->otherVertex(start);
            bool closed = false;
            while (!closed && here->index < vertices.count && vertices[here->index] == here) {
                Fan& fan = fans[here->index];
                const int f = positionOf(fan.edges, along);
                if (f < 0)
                    break;
                const int turn = (f + 1) % fan.edges.count;
                if (fan.used[turn])
                    break;
                fan.used[turn] = true;
                along = fan.edges[turn];
                corners.append({ here, along });
                if (!along->hasVertex(here))
                    break;
                here = along->otherVertex(here);
                closed = here == start;
            }
            if (closed && corners.count >= 3 && corners.count <= maxSides) {
                Face* face = ObjectPool<Face>::create();
                face->corners = std::move(corners);
                faces.append(face);
                made.append(face);
            }
        }
    }
    setShadingMode(kShadeFlat);
    if (faces.count > facesBefore) {
        buildEdgesFromFaces();
        renewPositionsAndNormals();
    }
}
