// Filtering a selection down to this mesh, choosing elements by their
// counts, and marking everything connected to a set of vertices.
#include "core/InnerShape.h"

namespace {

// Lists (edges or faces) that the selection commands hand to every mesh:
// one mark pass keeps this mesh's entries without searching its arrays.
template <class T>
void keepOwn(const Array<T*>& meshItems, const Array<T*>& list, Array<T*>& out)
{
    for (T* item : list)
        item->number = 0;
    for (T* item : meshItems)
        item->number = 1;
    for (T* item : list)
        if (item->number == 1)
            out.append(item);
}

bool passesCountTest(int value, int test, int n)
{
    switch (test) {
    case InnerShape::kCountEqual:
        return value == n;
    case InnerShape::kCountNotEqual:
        return value != n;
    case InnerShape::kCountLess:
        return value < n;
    case InnerShape::kCountGreater:
        return value > n;
    default:
        return false;
    }
}

// Every corner loop of the face: the outer one, then each hole's.
template <class Visit>
void forEachLoop(const Face* face, Visit visit)
{
    visit(face->corners);
    for (const Face& hole : face->holes)
        visit(hole.corners);
}

} // namespace

void InnerShape::countValenceMarks()
{
    setVertexMarks(0);
    for (Edge* edge : edges) {
        ++edge->vertex1->number;
        if (edge->vertex2 != edge->vertex1)
            ++edge->vertex2->number;
    }
}

void InnerShape::ownEdges(const Array<Edge*>& list, Array<Edge*>& out)
{
    keepOwn(edges, list, out);
}

void InnerShape::ownFaces(const Array<Face*>& list, Array<Face*>& out)
{
    keepOwn(faces, list, out);
}

void InnerShape::verticesByValence(int test, int n, Array<Vertex*>& out)
{
    countValenceMarks();
    for (Vertex* vertex : vertices)
        if (passesCountTest(vertex->number, test, n))
            out.append(vertex);
}

void InnerShape::edgesByFaceCount(int test, int n, Array<Edge*>& out)
{
    for (Edge* edge : edges)
        if (passesCountTest(edge->faces.count, test, n))
            out.append(edge);
}

void InnerShape::facesBySideCount(int test, int n, Array<Face*>& out)
{
    for (Face* face : faces)
        if (passesCountTest(face->corners.count, test, n))
            out.append(face);
}

bool InnerShape::edgesConnectedByFaces(const Array<Edge*>& list)
{
    Array<Edge*> own;
    ownEdges(list, own);
    setEdgeMarks(0);
    for (Edge* edge : own)
        edge->number = 1;
    for (const Edge* edge : own) {
        bool passes = false;
        for (const Face* face : edge->faces) {
            forEachLoop(face, [&](const Array<FaceCorner>& loop) {
                for (const FaceCorner& corner : loop)
                    passes = passes || (corner.edge && corner.edge != edge && corner.edge->number == 1);
            });
        }
        if (!passes)
            return false;
    }
    return true;
}

void InnerShape::markConnected(int mark)
{
    setFaceMarks(mark - 1);
    setEdgeMarks(mark - 1);
    // Edges and faces each join vertices the other may not (faces whose
    // sides were never built, edges without faces), so they take turns.
    bool changed = true;
    while (changed) {
        changed = spreadVertexMark(mark);
        changed = spreadMarkThroughFaces(mark) || changed;
    }
}

bool InnerShape::spreadMarkThroughFaces(int mark)
{
    bool changed = false;
    bool vertexMarked = true;
    while (vertexMarked) {
        vertexMarked = false;
        for (Face* face : faces) {
            bool anyMarked = false;
            bool anyUnmarked = false;
            forEachLoop(face, [&](const Array<FaceCorner>& loop) {
                for (const FaceCorner& corner : loop) {
                    anyMarked = anyMarked || corner.vertex->number == mark;
                    anyUnmarked = anyUnmarked || corner.vertex->number != mark;
                }
            });
            if (!anyMarked)
                continue;
            if (face->number != mark) {
                face->number = mark;
                changed = true;
            }
            if (!anyUnmarked)
                continue;
            forEachLoop(face, [&](const Array<FaceCorner>& loop) {
                for (const FaceCorner& corner : loop)
                    corner.vertex->number = mark;
            });
            vertexMarked = true;
            changed = true;
        }
    }
    return spreadVertexMark(mark) || changed;
}
