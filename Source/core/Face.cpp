// Face construction, copying, release and building the corner loop.
#include "core/Face.h"

#include "core/DrawMaterial.h"
#include "core/Edge.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"

Face::Face()
{
    reset();
    corners.reserve(4);
}

Face::Face(Vertex* a, Vertex* b, Vertex* c)
{
    reset();
    corners.reserve(3);
    appendCorner(a, nullptr, 0, 0);
    appendCorner(b, nullptr, 0, 1);
    appendCorner(c, nullptr, 1, 1);
}

Face::Face(Vertex* a, Vertex* b, Vertex* c, Vertex* d)
{
    reset();
    corners.reserve(4);
    appendCorner(a, nullptr, 0, 0);
    appendCorner(b, nullptr, 0, 1);
    appendCorner(c, nullptr, 1, 1);
    appendCorner(d, nullptr, 1, 0);
}

Face::Face(const Array<Vertex*>& vertices)
{
    reset();
    corners.reserve(vertices.count);
    for (Vertex* vertex : vertices)
        appendCorner(vertex, nullptr, 0, 0);
}

Face::Face(const Face& other) : Geometry()
{
    reset();
    assign(other);
}

void Face::reset()
{
    resetHeader();
    number = 0;
    normal.setCoordinates(0, 0, 0);
    material = defaultFaceMaterial();
    mirrorPartner = nullptr;
}

void Face::appendCorner(Vertex* vertex, Edge* edge, float u, float v)
{
    FaceCorner corner;
    corner.vertex = vertex;
    corner.edge = edge;
    corner.u = u;
    corner.v = v;
    corners.append(corner);
}

void Face::copyLoopsFrom(const Face& other)
{
    // A loop of the same length without holes is overwritten in place: the
    // levels' snapshot copies every face of the base again on each build.
    // (Without holes of our own, other cannot be one of them.)
    if (holes.isEmpty() && other.holes.isEmpty() && corners.count == other.corners.count) {
        for (int i = 0; i < corners.count; ++i)
            corners.items[i] = other.corners.items[i];
        return;
    }
    // Copy before releasing: other may be one of our own holes.
    Array<FaceCorner> newCorners(other.corners);
    Array<Face> newHoles(other.holes);
    corners = std::move(newCorners);
    holes = std::move(newHoles);
}

void Face::assign(const Face& other)
{
    if (this == &other)
        return;
    material = other.material;
    setFlag(kRefineMark, other.hasFlag(kRefineMark));
    copyLoopsFrom(other);
}

void Face::copyFrom(const Geometry& other)
{
    const Face& face = static_cast<const Face&>(other);
    if (this == &face)
        return;
    material = face.material;
    copyLoopsFrom(face);
}

void Face::clear()
{
    corners.clear();
    holes.clear();
    material = nullptr;
    mirrorPartner = nullptr;
}

void Face::recycle()
{
    if (ObjectPool<Face>::isResting(this))
        return;
    clear();
    ObjectPool<Face>::release(this);
}

void Face::addVertex(Vertex* vertex)
{
    appendCorner(vertex, nullptr, 0, 0);
}

void Face::addVertexWithEdge(Vertex* vertex, Edge* edge)
{
    appendCorner(vertex, edge, 0, 0);
}

void Face::createEdges(Array<Edge*>& edges)
{
    const int n = corners.count;
    for (int i = 0; i < n; ++i) {
        Edge* edge = ObjectPool<Edge>::create(corners[i].vertex, corners[(i + 1) % n].vertex);
        edge->faces.append(this);
        corners[i].edge = edge;
        edges.append(edge);
    }
}
