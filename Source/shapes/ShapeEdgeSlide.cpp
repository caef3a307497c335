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
// and rails (edges with exactly one slide end).
class SlideSides {
public:
    explicit SlideSides(const Array<Edge*>& slidEdges)
        : slid(slidEdges)
    {
    }

    void label()
    {
        slid[0]->faces[0]->number = kTowardSide;
        for (;;) {
            while (pass()) { }
            Face* unlabelled = firstUnlabelledFace();
            if (!unlabelled)
                return;
            unlabelled->number = kTowardSide;
        }
    }

private:
    static bool isRail(const Edge* edge) { return (edge->vertex1->number > 0) != (edge->vertex2->number > 0); }

    // Labels only ever go from unlabelled to a side, so the passes end.
    static bool take(Face* face, int side)
    {
        if (face->number != kUnlabelled)
            return false;
        face->number = side;
        return true;
    }

    bool pass()
    {
        bool changed = false;
        for (Edge* edge : slid) {
            if (edge->faces.count != 2)
                continue;
            Face* a = edge->faces[0];
            Face* b = edge->faces[1];
            if (isSide(a->number))
                changed |= take(b, oppositeSide(a->number));
            else if (isSide(b->number))
                changed |= take(a, oppositeSide(b->number));
        }
        for (Edge* edge : slid)
            for (Face* face : edge->faces)
                if (isSide(face->number))
                    changed |= labelRails(face);
        return changed;
    }

    static bool labelRails(Face* face)
    {
        bool changed = false;
        for (const FaceCorner& corner : face->corners) {
            Edge* rail = corner.edge;
            if (!rail || !isRail(rail))
                continue;
            rail->number = face->number;
            for (int k = 0; k < rail->faces.count && k < 2; ++k)
                changed |= take(rail->faces[k], face->number);
        }
        return changed;
    }

    Face* firstUnlabelledFace() const
    {
        for (Edge* edge : slid)
            if (edge->faces[0]->number == kUnlabelled)
                return edge->faces[0];
        return nullptr;
    }

    const Array<Edge*>& slid;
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
