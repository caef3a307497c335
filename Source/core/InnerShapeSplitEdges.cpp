// Inserting vertices into an edge and into the corner loops on both sides,
// and spreading consistent signs around an edge ring.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"

namespace {

// Flags that describe the line itself rather than its state, so every piece
// of a split edge carries them: otherwise one half of a creased or seamed
// edge would silently lose its crease or seam.
constexpr uint16_t kInheritedEdgeFlags = kDiagonal | kCrease | kSeam | kHidden;

// A face whose side is on one of its holes: while the corners are worked the
// edge's face list names that hole, so the insertion happens in the hole's loop.
struct HoleStandIn {
    Face* hole;
    Face* face;
};

void pointFaceListAtHoles(Edge* edge, Array<HoleStandIn>& standIns)
{
    for (Face*& entry : edge->faces) {
        if (entry->cornerIndexOfEdge(edge) >= 0)
            continue;
        const int h = entry->holeIndexOfEdge(edge);
        if (h < 0)
            continue;
        standIns.append({ &entry->holes[h], entry });
        entry = &entry->holes[h];
    }
}

void restoreFaceList(Edge* edge, const Array<HoleStandIn>& standIns)
{
    for (Face*& entry : edge->faces)
        for (const HoleStandIn& standIn : standIns)
            if (entry == standIn.hole)
                entry = standIn.face;
}

// The edge now runs v -> b and piece a -> v: every side a -> b of the loop
// becomes a -piece-> v -edge-> b, and every side b -> a becomes b -edge-> v -piece-> a.
void insertIntoLoop(Face& loop, Edge* edge, Edge* piece, const Vertex* a, const Vertex* b, Vertex* v)
{
    for (int i = 0; i < loop.corners.count; ++i) {
        const FaceCorner corner = loop.corners[i];
        if (corner.edge != edge)
            continue;
        const Vertex* next = loop.corners[(i + 1) % loop.corners.count].vertex;
        FaceCorner before = corner;
        if (corner.vertex == a && next == b) {
            before.edge = piece;
            loop.corners[i].vertex = v;
        } else if (corner.vertex == b && next == a) {
            loop.corners[i].vertex = v;
            loop.corners[i].edge = piece;
        } else {
            continue;
        }
        loop.corners.insert(i, before);
        ++i;
    }
}

// Halves the coordinates between the neighbours rather than interpolating
// by distance; the callers repair texture coordinates after their cuts.
void averageCornerCoordinates(Face& loop, const Vertex* v)
{
    const int n = loop.corners.count;
    for (int i = 0; i < n; ++i) {
        if (loop.corners[i].vertex != v)
            continue;
        const FaceCorner& previous = loop.corners[(i + n - 1) % n];
        const FaceCorner& next = loop.corners[(i + 1) % n];
        loop.corners[i].u = (previous.u + next.u) * 0.5f;
        loop.corners[i].v = (previous.v + next.v) * 0.5f;
        loop.corners[i].w = (previous.w + next.w) * 0.5f;
    }
}

int indexNearestTo(const Array<Vertex*>& list, const Vertex* point)
{
    int nearest = 0;
    float best = list[0]->distanceTo(*point);
    for (int i = 1; i < list.count; ++i) {
        const float distance = list[i]->distanceTo(*point);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace

void InnerShape::splitEdgeAtVertices(Edge* edge, const Array<Vertex*>& list)
{
    markChanged();
    // An end of the edge, or a vertex listed twice, would put one vertex
    // twice in a row into the loops.
    Array<Vertex*> remaining;
    for (Vertex* vertex : list)
        if (vertex && !edge->hasVertex(vertex))
            remaining.appendUnique(vertex);
    if (remaining.count == 0)
        return;

    Array<HoleStandIn> standIns;
    pointFaceListAtHoles(edge, standIns);
    Array<Edge*> pieces;
    pieces.append(edge);
    while (remaining.count > 0) {
        Vertex* a = edge->vertex1;
        Vertex* b = edge->vertex2;
        const int nearest = indexNearestTo(remaining, a);
        Vertex* v = remaining[nearest];
        remaining.removeAt(nearest);
        if (!vertices.contains(v))
            vertices.append(v);

        Edge* piece = ObjectPool<Edge>::create(a, v);
        piece->setFlag(static_cast<uint16_t>(edge->flags & kInheritedEdgeFlags));
        piece->faces = edge->faces;
        edges.append(piece);
        pieces.append(piece);
        edge->vertex1 = v;
        for (Face* loop : edge->faces)
            insertIntoLoop(*loop, edge, piece, a, b, v);
        for (Face* loop : edge->faces)
            averageCornerCoordinates(*loop, v);
    }
    for (Edge* piece : pieces) {
        restoreFaceList(piece, standIns);
        piece->setFlag(kBorder, piece->faces.count < 2);
    }
}

// Depth first as a recursion over the faces would go, but with an explicit
// stack of (edge, next face to look at), so a ring of any length is safe.
void InnerShape::propagateRingSigns(Edge* edge)
{
    markChanged();
    struct Step {
        Edge* edge;
        int face;
    };
    Array<Step> stack;
    stack.append({ edge, 0 });
    while (stack.count > 0) {
        Step& step = stack[stack.count - 1];
        Edge* from = step.edge;
        if (step.face >= from->faces.count) {
            stack.removeAt(stack.count - 1);
            continue;
        }
        const Face* face = from->faces[step.face++];
        const int i = face->cornerIndexOfEdge(from);
        int j = -1;
        for (int k = face->corners.count - 1; k >= 0 && j < 0; --k)
            if (face->corners[k].edge && face->corners[k].edge->number == 0)
                j = k;
        if (i < 0 || j < 0)
            continue;
        Edge* to = face->corners[j].edge;
        const Vertex* atFrom = face->corners[i].vertex;
        const Vertex* atTo = face->corners[j].vertex;
        const bool sameWayRound
            = (atFrom == from->vertex1 && atTo == to->vertex1) || (atFrom == from->vertex2 && atTo == to->vertex2);
        // Two sides running the same way round a face point opposite ways in space.
        to->number = sameWayRound ? -from->number : from->number;
        stack.append({ to, 0 });
    }
}
