// Inserting vertices into an edge and into the corner loops on both sides,
// and spreading consistent signs around an edge ring.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"

#include <algorithm>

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

// The run of vertices inserted into one edge a -> b, nearest to a first,
// and the pieces joining them: pieces[0] runs a -> run[0], pieces[k]
// run[k - 1] -> run[k], and the edge itself keeps the last stretch to b.
struct EdgeRun {
    const Vertex* a;
    const Vertex* b;
    Edge* edge;
    Array<Vertex*> run;
    Array<Edge*> pieces;
};

bool isSideOf(const EdgeRun& split, const FaceCorner& corner, const FaceCorner& next)
{
    if (corner.edge != split.edge)
        return false;
    return (corner.vertex == split.a && next.vertex == split.b) || (corner.vertex == split.b && next.vertex == split.a);
}

// Every side a -> b of the loop becomes a -> run -> b, every side b -> a
// becomes b -> reversed run -> a, in one pass. Each new corner takes the
// mean of the coordinates of the corner before it (on the way from a) and
// of b's: the halving that inserting one vertex at a time gives, rather
// than interpolating by distance; the callers repair texture coordinates.
void insertRunIntoLoop(Face& loop, const EdgeRun& split)
{
    const int n = loop.corners.count;
    const int k = split.run.count;
    Array<FaceCorner> corners(n + 2 * k);
    Array<FaceCorner> inserted(k);
    for (int i = 0; i < n; ++i) {
        const FaceCorner& corner = loop.corners[i];
        const FaceCorner& next = loop.corners[(i + 1) % n];
        if (!isSideOf(split, corner, next)) {
            corners.append(corner);
            continue;
        }
        const bool forwards = corner.vertex == split.a;
        const FaceCorner& atB = forwards ? next : corner;
        FaceCorner made = forwards ? corner : next;
        inserted.resize(0);
        for (int r = 0; r < k; ++r) {
            made.vertex = split.run[r];
            made.u = (made.u + atB.u) * 0.5f;
            made.v = (made.v + atB.v) * 0.5f;
            made.w = (made.w + atB.w) * 0.5f;
            inserted.append(made);
        }
        if (forwards) {
            FaceCorner start = corner;
            start.edge = split.pieces[0];
            corners.append(start);
            for (int r = 0; r < k; ++r) {
                inserted[r].edge = r + 1 < k ? split.pieces[r + 1] : split.edge;
                corners.append(inserted[r]);
            }
        } else {
            corners.append(corner);
            for (int r = k - 1; r >= 0; --r) {
                inserted[r].edge = split.pieces[r];
                corners.append(inserted[r]);
            }
        }
    }
    loop.corners = std::move(corners);
}

// The listed vertices that are no end of the edge, each once, nearest to
// the edge's first end first (ties in list order).
Array<Vertex*> orderAlongEdge(const Edge* edge, const Array<Vertex*>& list)
{
    const int seen = takeFreshMarks();
    for (Vertex* vertex : list)
        if (vertex)
            vertex->number = 0;
    struct Entry {
        float distance;
        int position;
        Vertex* vertex;
    };
    Array<Entry> entries;
    for (Vertex* vertex : list) {
        if (!vertex || edge->hasVertex(vertex) || vertex->number == seen)
            continue;
        vertex->number = seen;
        entries.append({ vertex->distanceTo(*edge->vertex1), entries.count, vertex });
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return x.distance < y.distance || (x.distance == y.distance && x.position < y.position);
    });
    Array<Vertex*> ordered(entries.count);
    for (const Entry& entry : entries)
        ordered.append(entry.vertex);
    return ordered;
}

} // namespace

void InnerShape::appendMissingVertices(const Array<Vertex*>& list, int first, int last)
{
    auto held = [this](const Vertex* vertex) {
        return vertex->index >= 0 && vertex->index < vertices.count && vertices[vertex->index] == vertex;
    };
    bool allHeld = true;
    for (int i = first; i <= last && allHeld; ++i)
        allHeld = held(list[i]);
    if (allHeld)
        return;
    const int inMesh = takeFreshMarks();
    for (int i = first; i <= last; ++i)
        list[i]->number = 0;
    for (Vertex* vertex : vertices)
        vertex->number = inMesh;
    for (int i = first; i <= last; ++i) {
        Vertex* vertex = list[i];
        if (vertex->number == inMesh)
            continue;
        vertex->number = inMesh;
        vertex->index = vertices.count;
        vertices.append(vertex);
    }
}

void InnerShape::splitEdgeAtVertices(Edge* edge, const Array<Vertex*>& list)
{
    markChanged();
    EdgeRun split { edge->vertex1, edge->vertex2, edge, orderAlongEdge(edge, list), Array<Edge*>() };
    if (split.run.count == 0)
        return;
    appendMissingVertices(split.run, 0, split.run.count - 1);

    Array<HoleStandIn> standIns;
    pointFaceListAtHoles(edge, standIns);
    Vertex* from = edge->vertex1;
    for (Vertex* v : split.run) {
        Edge* piece = ObjectPool<Edge>::create(from, v);
        piece->setFlag(static_cast<uint16_t>(edge->flags & kInheritedEdgeFlags));
        piece->faces = edge->faces;
        edges.append(piece);
        split.pieces.append(piece);
        from = v;
    }
    edge->vertex1 = split.run.last();
    // A loop listed twice (the edge runs along it both ways) is worked once.
    const int worked = takeFreshMarks();
    for (Face* loop : edge->faces)
        loop->number = 0;
    for (Face* loop : edge->faces) {
        if (loop->number == worked)
            continue;
        loop->number = worked;
        insertRunIntoLoop(*loop, split);
    }
    split.pieces.append(edge);
    for (Edge* piece : split.pieces) {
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
