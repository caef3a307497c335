// Merges the faces on the two sides of deleted edges, cuts loops at edges
// that run into a face and back, and removes border edges with their faces.
#include "core/InnerShape.h"

namespace {

void replaceFaceInList(Array<Face*>& faces, const Face* from, Face* to)
{
    for (Face*& face : faces)
        if (face == from)
            face = to;
}

void replaceFaceOnLoop(const Face& loop, const Face* from, Face* to)
{
    for (const FaceCorner& corner : loop.corners)
        replaceFaceInList(corner.edge->faces, from, to);
}

// Splices face `other` into `loop` (owned by `owner`) across the edge of
// loop corner i and other's corner j. The spliced corners keep their
// texture coordinates; other runs backwards when both run the same way
// along the edge. Every edge of the new loop and of other's holes lists
// owner instead of other; other's holes move to owner, turned with other.
void spliceAcross(Face& loop, Face* owner, int i, Face* other, int j)
{
    const Array<FaceCorner>& mine = loop.corners;
    const Array<FaceCorner>& theirs = other->corners;
    const int n = mine.count;
    const int m = theirs.count;
    Array<FaceCorner> joined(n + m - 2);
    for (int k = 1; k < n; ++k)
        joined.append(mine[(i + k) % n]);
    const bool sameWay = mine[i].vertex == theirs[j].vertex;
    if (sameWay) {
        for (int k = 0; k < m - 1; ++k) {
            const int at = (j - k + m) % m;
            FaceCorner corner = theirs[at];
            corner.edge = theirs[(at - 1 + m) % m].edge;
            joined.append(corner);
        }
    } else {
        for (int k = 1; k < m; ++k)
            joined.append(theirs[(j + k) % m]);
    }
    loop.corners = std::move(joined);
    replaceFaceOnLoop(loop, other, owner);
    for (Face& hole : other->holes) {
        if (sameWay)
            hole.reverse();
        replaceFaceOnLoop(hole, other, owner);
        owner->holes.append(hole);
    }
    other->holes.clear();
}

// The corners from first to last, cyclically.
Array<FaceCorner> cornersBetween(const Array<FaceCorner>& corners, int first, int last)
{
    const int n = corners.count;
    const int length = (last - first + n) % n + 1;
    Array<FaceCorner> run(length);
    for (int k = 0; k < length; ++k)
        run.append(corners[(first + k) % n]);
    return run;
}

// The edge enters the face at corner l and leaves at corner m. Neighbouring
// corners are a spike and go; otherwise the loop splits in two, the one
// holding the other stays outer and the other becomes a hole, turned.
// Answers false, changing nothing, when the edge does not run there and back.
bool cutLoopAtEdge(Face* face, const Edge* edge)
{
    Array<FaceCorner>& corners = face->corners;
    const int n = corners.count;
    const int l = face->nthCornerIndexOfEdge(edge, 1);
    const int m = face->nthCornerIndexOfEdge(edge, 2);
    if (m < 0 || corners[m].vertex != corners[(l + 1) % n].vertex)
        return false;
    if (m == l + 1 || (l == 0 && m == n - 1)) {
        corners.removeAt(m);
        corners.removeAt(l);
        return true;
    }
    Face first;
    first.corners = cornersBetween(corners, l + 1, m - 1);
    Face second;
    second.corners = cornersBetween(corners, (m + 1) % n, (l - 1 + n) % n);
    first.updateNormal();
    second.updateNormal();
    const bool secondOuter = second.containsPoint(*first.corners[0].vertex);
    Face& outer = secondOuter ? second : first;
    Face& inner = secondOuter ? first : second;
    inner.reverse();
    corners = std::move(outer.corners);
    face->holes.append(inner);
    return true;
}

// A hole crossed by the edge there and back splits into two holes.
bool cutHoleAtEdge(Face* face, Face& hole, const Edge* edge)
{
    if (hole.nthCornerIndexOfEdge(edge, 2) < 0)
        return false;
    Array<FaceCorner> kept;
    Array<FaceCorner> split;
    bool keepSide = true;
    for (const FaceCorner& corner : hole.corners) {
        if (corner.edge == edge)
            keepSide = !keepSide;
        else
            (keepSide ? kept : split).append(corner);
    }
    hole.corners = std::move(kept);
    if (split.count > 0) {
        Face newHole;
        newHole.corners = std::move(split);
        face->holes.append(newHole);
    }
    return true;
}

bool holeIsEmpty(const Face& hole)
{
    for (const FaceCorner& corner : hole.corners)
        if (corner.edge->faces.count != 1)
            return false;
    return true;
}

// The face leaves the face lists of all its edges, holes included; edges
// left with no face are removed.
void removeFaceFromEdges(Face* face, Array<Edge*>& removed)
{
    auto leaveLoop = [face, &removed](const Face& loop) {
        for (const FaceCorner& corner : loop.corners) {
            Array<Face*>& listed = corner.edge->faces;
            while (listed.removeFirst(face)) {
            }
            if (listed.count == 0)
                removed.append(corner.edge);
        }
    };
    leaveLoop(*face);
    for (const Face& hole : face->holes)
        leaveLoop(hole);
}

} // namespace

void InnerShape::mergeFacesAcrossEdges(const Array<Edge*>& list, Array<Edge*>& unmerged, Array<Edge*>& removed,
                                       Array<Face*>& absorbed)
{
    for (Edge* edge : list) {
        if (edge->faces.count == 0) {
            removed.append(edge);
            continue;
        }
        if (edge->faces.count == 1) {
            unmerged.append(edge);
            continue;
        }
        Face* first = edge->faces[0];
        Face* second = edge->faces[1];
        const int i = first->cornerIndexOfEdge(edge);
        const int j = second->cornerIndexOfEdge(edge);
        if (i < 0 || j < 0) {
            unmerged.append(edge);
            continue;
        }
        if (first == second) {
            if (cutLoopAtEdge(first, edge))
                removed.append(edge);
            continue;
        }
        spliceAcross(*first, first, i, second, j);
        removed.append(edge);
        absorbed.append(second);
    }
}

void InnerShape::removeBorderEdges(const Array<Edge*>& list, Array<Edge*>& removed, Array<Face*>& absorbed)
{
    for (Edge* edge : list) {
        Face* outerFace = nullptr;
        Face* holeFace = nullptr;
        int holeIndex = -1;
        for (Face* face : edge->faces) {
            if (face->cornerIndexOfEdge(edge) >= 0)
                outerFace = face;
            const int h = face->holeIndexOfEdge(edge);
            if (h >= 0) {
                holeFace = face;
                holeIndex = h;
            }
        }
        if (!holeFace) {
            if (!outerFace)
                continue;
            removeFaceFromEdges(outerFace, removed);
            removed.append(edge);
            absorbed.append(outerFace);
            continue;
        }
        Face& hole = holeFace->holes[holeIndex];
        if (holeIsEmpty(hole)) {
            for (const FaceCorner& corner : hole.corners)
                removed.append(corner.edge);
            hole.corners.clear();
        } else if (edge->faces.count < 2) {
            continue;
        } else if (edge->faces[0] == edge->faces[1]) {
            if (cutHoleAtEdge(holeFace, hole, edge))
                removed.append(edge);
        } else if (outerFace && outerFace != holeFace) {
            spliceAcross(hole, holeFace, hole.cornerIndexOfEdge(edge), outerFace, outerFace->cornerIndexOfEdge(edge));
            removed.append(edge);
            absorbed.append(outerFace);
        }
    }
}
