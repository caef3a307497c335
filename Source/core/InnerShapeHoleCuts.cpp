// Cutting a face along a vertex path whose ends lie on its holes: opening a
// hole into the outer loop, cutting a piece off beside a hole, joining two holes.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"
#include "core/Scalar.h"

#include <utility>

namespace {

void appendCorner(Array<FaceCorner>& loop, Vertex* vertex, Edge* edge)
{
    FaceCorner corner;
    corner.vertex = vertex;
    corner.edge = edge;
    loop.append(corner);
}

void copyCoordinates(const FaceCorner& from, FaceCorner& to)
{
    to.u = from.u;
    to.v = from.v;
    to.w = from.w;
}

// Path edges p[i] -> p[i + 1], each listing the given faces.
void makePathEdges(const Array<Vertex*>& path, Face* first, Face* second, Array<Edge*>& out)
{
    for (int i = 0; i + 1 < path.count; ++i) {
        Edge* edge = ObjectPool<Edge>::create(path[i], path[i + 1]);
        if (first)
            edge->faces.append(first);
        if (second)
            edge->faces.append(second);
        edge->setFlag(kBorder, edge->faces.count < 2);
        out.append(edge);
    }
}

// The path as corners from its first vertex up to (not including) its last.
void appendPathForwards(Array<FaceCorner>& loop, const Array<Vertex*>& path, const Array<Edge*>& pathEdges)
{
    for (int i = 0; i + 1 < path.count; ++i)
        appendCorner(loop, path[i], pathEdges[i]);
}

// The path as corners from its last vertex down to (not including) its first.
void appendPathBackwards(Array<FaceCorner>& loop, const Array<Vertex*>& path, const Array<Edge*>& pathEdges)
{
    for (int i = path.count - 1; i >= 1; --i)
        appendCorner(loop, path[i], pathEdges[i - 1]);
}

// The loop's corners once around, starting at corner start, as they are.
void appendLoopFrom(Array<FaceCorner>& loop, const Face& source, int start)
{
    const int n = source.corners.count;
    for (int k = 0; k < n; ++k)
        loop.append(source.corners[(start + k) % n]);
}

// The loop's corners once around backwards from corner start, each with the
// edge of the corner before it, so the sides are walked the other way.
void appendLoopBackwardsFrom(Array<FaceCorner>& loop, const Face& source, int start)
{
    const int n = source.corners.count;
    for (int k = 0; k < n; ++k) {
        const int at = (start - k + n) % n;
        FaceCorner corner = source.corners[at];
        corner.edge = source.corners[(at + n - 1) % n].edge;
        loop.append(corner);
    }
}

int lastHoleHolding(const Face* face, const Vertex* vertex)
{
    for (int h = face->holes.count - 1; h >= 0; --h)
        if (face->holes[h].cornerIndexOfVertex(vertex) >= 0)
            return h;
    return -1;
}

} // namespace

Face* InnerShape::connectHoleToOuterLoop(Face* face, Array<Vertex*>& path, DroppedElements* dropped)
{
    markChanged();
    if (path.count < 2)
        return face;
    int holeIndex = -1;
    bool startsOnHole = false;
    for (int h = 0; h < face->holes.count && holeIndex < 0; ++h) {
        startsOnHole = face->holes[h].cornerIndexOfVertex(path[0]) >= 0;
        if (startsOnHole || face->holes[h].cornerIndexOfVertex(path.last()) >= 0)
            holeIndex = h;
    }
    if (holeIndex < 0)
        return face;
    const Vertex* outerEnd = startsOnHole ? path.last() : path[0];
    const int outerCorner = face->cornerIndexOfVertex(outerEnd);
    if (outerCorner < 0)
        return face;

    if (startsOnHole)
        for (int i = 0, j = path.count - 1; i < j; ++i, --j)
            std::swap(path[i], path[j]);
    Array<Edge*> pathEdges;
    makePathEdges(path, nullptr, nullptr, pathEdges);
    for (Edge* edge : pathEdges)
        edges.append(edge);
    appendMissingVertices(path, 1, path.count - 2);

    // A keyhole: out along the path, round the hole the other way, back along the path.
    const Face& hole = face->holes[holeIndex];
    const int holeCorner = hole.cornerIndexOfVertex(path.last());
    Array<FaceCorner> loop;
    appendLoopFrom(loop, *face, outerCorner);
    const int outerEndAgain = loop.count;
    appendPathForwards(loop, path, pathEdges);
    appendLoopBackwardsFrom(loop, hole, holeCorner);
    const int holeEndAgain = loop.count;
    appendPathBackwards(loop, path, pathEdges);
    // The loop passes both path ends twice; the second visits map like the first.
    copyCoordinates(face->corners[outerCorner], loop[outerEndAgain]);
    copyCoordinates(hole.corners[holeCorner], loop[holeEndAgain]);
    face->corners = std::move(loop);
    face->holes.removeAt(holeIndex);
    buildEdgesFromFaces(dropped);
    return face;
}

Face* InnerShape::splitFaceThroughHoles(Face* face, const Array<Vertex*>& path)
{
    markChanged();
    if (path.count < 2 || path[0] == path.last())
        return nullptr;
    const int firstHole = lastHoleHolding(face, path[0]);
    const int lastHole = lastHoleHolding(face, path.last());
    if (firstHole < 0 || lastHole < 0)
        return nullptr;
    appendMissingVertices(path, 1, path.count - 2);

    Face& hole = face->holes[firstHole];
    const int t = hole.cornerIndexOfVertex(path[0]);
    Array<Edge*> pathEdges;
    if (firstHole != lastHole) {
        // The two holes and the corridor along the path become one hole.
        const Face& other = face->holes[lastHole];
        makePathEdges(path, face, face, pathEdges);
        Array<FaceCorner> loop;
        appendLoopFrom(loop, hole, t);
        appendPathForwards(loop, path, pathEdges);
        appendLoopFrom(loop, other, other.cornerIndexOfVertex(path.last()));
        appendPathBackwards(loop, path, pathEdges);
        hole.corners = std::move(loop);
        face->holes.removeAt(lastHole);
        for (Edge* edge : pathEdges)
            edges.append(edge);
        return nullptr;
    }

    // The piece between the path and the hole's arc lo .. hi becomes a new
    // face, and the hole takes the path in place of that arc. The piece walks
    // the arc the hole's way round and the path the other way, so it is
    // wound like the face and meets the hole's loop in opposite directions.
    const int u = hole.cornerIndexOfVertex(path.last());
    const int lo = minInt(t, u);
    const int hi = maxInt(t, u);
    Face* piece = ObjectPool<Face>::create();
    piece->material = face->material;
    makePathEdges(path, face, piece, pathEdges);
    Array<FaceCorner> fromLo;
    Array<FaceCorner> fromHi;
    if (t == lo) {
        appendPathForwards(fromLo, path, pathEdges);
        appendPathBackwards(fromHi, path, pathEdges);
    } else {
        appendPathBackwards(fromLo, path, pathEdges);
        appendPathForwards(fromHi, path, pathEdges);
    }
    for (int k = lo; k < hi; ++k) {
        piece->corners.append(hole.corners[k]);
        Edge* side = hole.corners[k].edge;
        if (side) {
            const int at = side->faces.indexOf(face);
            if (at >= 0)
                side->faces[at] = piece;
        }
    }
    for (const FaceCorner& corner : fromHi)
        piece->corners.append(corner);

    Array<FaceCorner> holeLoop;
    for (int k = 0; k < lo; ++k)
        holeLoop.append(hole.corners[k]);
    for (const FaceCorner& corner : fromLo)
        holeLoop.append(corner);
    for (int k = hi; k < hole.corners.count; ++k)
        holeLoop.append(hole.corners[k]);
    hole.corners = std::move(holeLoop);

    for (Edge* edge : pathEdges)
        edges.append(edge);
    piece->updateNormal();
    faces.append(piece);
    return piece;
}
