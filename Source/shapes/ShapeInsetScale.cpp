// Prepares inset scale: the rim vertices of a face region slide within the
// surface, so that the region shrinks or widens while its inner vertices stay.
#include "core/ManipulationSink.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Vertex numbers while the rim is counted: -3 minus the region edges at a
// rim vertex, so three region edges there (one of them inner) read -6.
constexpr int kOffRim = -2;
constexpr int kOnRim = -3;
constexpr int kOneInnerEdge = kOnRim - 3;

enum class RimKind {
    Corner, // one rim edge seen so far
    Bisector, // two rim edges combined
    Touching, // three or more rim edges: the region touches itself there
    InnerEdge, // slides along its one inner edge
};

float angleOf(float cosine)
{
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

class InsetScale {
public:
    explicit InsetScale(Shape& shape)
        : mesh(shape)
    {
    }
    void prepare(const Array<Face*>& list, ManipulationSink& context);

private:
    // The edge's direction at the vertex, pointing away from its far end.
    static Point3D awayFrom(const Edge* edge, const Vertex* vertex)
    {
        return Point3D(*vertex).minus(*edge->otherVertex(vertex)).normalized();
    }
    void markRegion(const Array<Face*>& list);
    void add(Vertex* vertex, RimKind kind, const Point3D& direction);
    void meetRimEdge(Edge* edge, Vertex* vertex);
    Point3D bisector(const Point3D& held, const Point3D& along, Edge* edge, const Vertex* vertex) const;

    Shape& mesh;
    Array<Edge*> regionEdges;
    Array<Vertex*> moving;
    Array<RimKind> kinds;
    Array<Point3D> directions;
};

void InsetScale::markRegion(const Array<Face*>& list)
{
    mesh.setFaceMarks(-1);
    for (Face* face : list)
        face->number = 1;
    mesh.setEdgeMarks(0);
    for (const Face* face : mesh.faces)
        if (face->number == 1)
            for (const FaceCorner& corner : face->corners)
                if (corner.edge)
                    ++corner.edge->number;
    for (Edge* edge : mesh.edges)
        if (edge->number > 0)
            regionEdges.append(edge);
    mesh.setVertexMarks(kOffRim);
    for (const Edge* edge : regionEdges) {
        if (edge->number == 1) {
            edge->vertex1->number = kOnRim;
            edge->vertex2->number = kOnRim;
        }
    }
    for (const Edge* edge : regionEdges) {
        if (edge->vertex1->number <= kOnRim)
            --edge->vertex1->number;
        if (edge->vertex2->number <= kOnRim)
            --edge->vertex2->number;
    }
}

void InsetScale::add(Vertex* vertex, RimKind kind, const Point3D& direction)
{
    vertex->number = moving.count;
    moving.append(vertex);
    kinds.append(kind);
    directions.append(direction);
}

// The unit bisector of the two rim edges' outward directions, lengthened by
// 1 / sin(half the corner angle) so that both rim lines move by the amount;
// turned to point out of the region by the winding of the face the edge
// bounds (a reflex corner's bisector points into the region otherwise).
Point3D InsetScale::bisector(const Point3D& held, const Point3D& along, Edge* edge, const Vertex* vertex) const
{
    const float halfSine = std::sin(angleOf(held.dot(along)) / 2);
    // A rim folding straight back on itself has no bisector to follow.
    if (halfSine < 1e-9f)
        return Point3D();
    Point3D direction = held.plus(along).normalized().scaled(1 / halfSine);
    for (const Face* face : edge->faces) {
        if (face->number != 1)
            continue;
        const int corner = face->cornerIndexOfVertex(vertex);
        if (corner < 0)
            break;
        const Vertex* next = face->corners[(corner + 1) % face->corners.count].vertex;
        const Point3D turn = next == edge->otherVertex(vertex) ? along.cross(held) : held.cross(along);
        if (face->polygonNormal().dot(turn) < 0)
            direction = direction.scaled(-1);
        break;
    }
    return direction;
}

void InsetScale::meetRimEdge(Edge* edge, Vertex* vertex)
{
    const Point3D along = awayFrom(edge, vertex);
    if (vertex->number < 0) {
        add(vertex, RimKind::Corner, along);
        return;
    }
    const int i = vertex->number;
    switch (kinds[i]) {
    case RimKind::Corner:
        directions[i] = bisector(directions[i], along, edge, vertex);
        kinds[i] = RimKind::Bisector;
        break;
    case RimKind::Bisector:
    case RimKind::Touching:
        // Each side of a touching point would pull it its own way.
        directions[i] = Point3D();
        kinds[i] = RimKind::Touching;
        break;
    case RimKind::InnerEdge: {
        // Along the inner edge, lengthened so that the rim line moves by
        // the amount; an inner edge on the rim line itself keeps speed 1.
        const Point3D inner = directions[i].normalized();
        const float sine = std::sin(angleOf(along.dot(inner)));
        directions[i] = sine < 1e-9f ? inner : inner.scaled(1 / sine);
        break;
    }
    }
}

void InsetScale::prepare(const Array<Face*>& list, ManipulationSink& context)
{
    markRegion(list);
    for (Edge* edge : regionEdges) {
        if (edge->number != 2)
            continue;
        for (Vertex* vertex : { edge->vertex1, edge->vertex2 })
            if (vertex->number == kOneInnerEdge)
                add(vertex, RimKind::InnerEdge, awayFrom(edge, vertex));
    }
    for (Edge* edge : regionEdges) {
        if (edge->number != 1)
            continue;
        meetRimEdge(edge, edge->vertex1);
        meetRimEdge(edge, edge->vertex2);
    }
    // The directions point out of the region; a positive amount insets,
    // so the rim is registered moving the other way.
    for (int i = 0; i < moving.count; ++i)
        context.addVertex(moving[i], directions[i].scaled(-1));
    context.addShape(&mesh);
}

} // namespace

void Shape::prepareInsetScale(const Array<Face*>& list, ManipulationSink& context)
{
    InsetScale(*this).prepare(list, context);
}
