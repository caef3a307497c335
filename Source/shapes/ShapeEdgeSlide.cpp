// Sets up an edge slide: which side of the selected edges each face lies
// on, and the rail each vertex slides along toward either side.
#include "shapes/Shape.h"

#include <algorithm>

namespace {

constexpr int kUnlabelled = -1;
constexpr int kSlideEdge = 1;
// The two sides: positive amounts slide toward side 2, negative away from side 0.
constexpr int kTowardSide = 2;
constexpr int kAwaySide = 0;

int oppositeSide(int side)
{
    return side == kTowardSide ? kAwaySide : kTowardSide;
}

bool isSide(int label)
{
    return label == kTowardSide || label == kAwaySide;
}

// Per-run state over the shape's marks: vertex number > 0 on slide
// vertices, edge number kSlideEdge on the slid edges, side labels on faces
// and rails (edges with exactly one slide end). Faces take their side once,
// spreading from face to face through a queue, so the labelling is linear
// however the slid edges are ordered.
class SlideSides {
public:
    explicit SlideSides(const Array<Edge*>& slidEdges)
        : slid(slidEdges)
    {
    }

    void label()
    {
        // Each slid edge whose first face no side has reached yet starts
        // another stretch on the toward side.
        for (Edge* edge : slid)
            if (take(edge->faces[0], kTowardSide))
                spread();
        // A rail between faces of both sides keeps the side of the last
        // face to reach it, in slid-edge order.
        for (Edge* edge : slid)
            for (Face* face : edge->faces)
                labelRails(face);
    }

private:
    static bool isRail(const Edge* edge) { return (edge->vertex1->number > 0) != (edge->vertex2->number > 0); }

    bool take(Face* face, int side)
    {
        if (face->number != kUnlabelled)
            return false;
        face->number = side;
        pending.append(face);
        return true;
    }

    // Across a slid edge the side changes; along a rail it carries on. Only
    // faces on a slid edge pass their side on.
    void spread()
    {
        while (!pending.isEmpty()) {
            Face* face = pending[--pending.count];
            bool onSlidEdge = false;
            for (const FaceCorner& corner : face->corners)
                onSlidEdge |= corner.edge && corner.edge->number == kSlideEdge;
            if (!onSlidEdge)
                continue;
            for (const FaceCorner& corner : face->corners) {
                Edge* edge = corner.edge;
                if (!edge)
                    continue;
                if (edge->number == kSlideEdge && edge->faces.count == 2) {
                    if (Face* across = otherFaceOfEdge(face, edge))
                        take(across, oppositeSide(face->number));
                } else if (isRail(edge))
                    for (int k = 0; k < edge->faces.count && k < 2; ++k)
                        take(edge->faces[k], face->number);
            }
        }
    }

    static void labelRails(const Face* face)
    {
        if (!isSide(face->number))
            return;
        for (const FaceCorner& corner : face->corners)
            if (corner.edge && isRail(corner.edge))
                corner.edge->number = face->number;
    }

    const Array<Edge*>& slid;
    Array<Face*> pending;
};

Point3D fromTo(const Point3D& from, const Point3D& to)
{
    return to.minus(from);
}

} // namespace

void Shape::prepareEdgeSlide(const Array<Edge*>& list, Array<EdgeSlideVertex>& out)
{
    Array<Edge*> own;
    ownEdges(list, own);
    Array<Edge*> slid;
    for (Edge* edge : own)
        if (!edge->faces.isEmpty())
            slid.append(edge);
    if (slid.isEmpty())
        return;

    setVertexMarks(0);
    setEdgeMarks(kUnlabelled);
    setFaceMarks(kUnlabelled);
    for (Edge* edge : slid) {
        edge->number = kSlideEdge;
        ++edge->vertex1->number;
        ++edge->vertex2->number;
    }
    const int first = out.count;
    for (Vertex* vertex : vertices)
        if (vertex->number > 0) {
            vertex->key = out.count - first;
            out.append(EdgeSlideVertex { vertex, Point3D(0, 0, 0), Point3D(0, 0, 0) });
        }
    SlideSides(slid).label();

    // A later rail overrides an earlier one at the same vertex.
    for (const Edge* edge : edges) {
        if (!isSide(edge->number))
            continue;
        const bool firstSlides = edge->vertex1->number > 0;
        const Vertex* end = firstSlides ? edge->vertex1 : edge->vertex2;
        const Vertex* other = edge->otherVertex(end);
        EdgeSlideVertex& slide = out[first + end->key];
        if (edge->number == kTowardSide)
            slide.toward = fromTo(*end, *other);
        else
            slide.away = fromTo(*other, *end);
    }
    // The longest rail toward side 2 slides exactly its length at amount 1.
    float longest = 0;
    for (int i = first; i < out.count; ++i)
        longest = std::max(longest, out[i].toward.length());
    const float scale = longest > 0 ? 1 / longest : 1;
    for (int i = first; i < out.count; ++i) {
        out[i].toward = out[i].toward.scaled(scale);
        out[i].away = out[i].away.scaled(scale);
    }
    for (Face* face : faces)
        face->clearFlag(kSelected);
}
