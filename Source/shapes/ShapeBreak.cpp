// Cuts a shape open at vertices or along edges, giving each side its own copies.
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

namespace {

// Vertex marks of the edge break.
constexpr int kUntouched = -2;
constexpr int kSplit = -1;
constexpr int kKept = 0;

// Edge numbers of the vertex break.
constexpr int kEdgeKept = 0;
constexpr int kEdgeUnused = 1;

Vertex* copyInto(InnerShape& mesh, const Vertex* vertex)
{
    Vertex* copy = ObjectPool<Vertex>::create(*vertex);
    mesh.addVertex(copy);
    return copy;
}

// A vertex's first user keeps it; every later one gets a copy.
Vertex* claimVertex(InnerShape& mesh, Vertex* vertex)
{
    if (vertex->number == kUntouched)
        return vertex;
    if (vertex->number == 0) {
        vertex->number = 1;
        return vertex;
    }
    Vertex* copy = copyInto(mesh, vertex);
    copy->number = kUntouched;
    return copy;
}

// Takes the face off the edge's list; an edge that no face uses any more
// leaves the mesh once the corners are relinked.
void unlinkFace(Edge* edge, Face* face)
{
    if (!edge)
        return;
    edge->faces.removeFirst(face);
    if (edge->faces.isEmpty())
        edge->number = kEdgeUnused;
}

// Takes the elements numbered so out of the list, keeping the others' order.
template <class T> void dropNumbered(Array<T*>& list, int number, DroppedElements* dropped)
{
    int kept = 0;
    for (T* element : list) {
        if (element->number == number)
            dropElement(element, dropped);
        else
            list[kept++] = element;
    }
    list.resize(kept);
}

// A face-less edge has nothing to cut apart; a hole's side has no corner in
// the outer loops the cut walks, and an edge a loop runs along twice would
// leave its second corner on the removed edge.
bool cuttable(const Edge* edge)
{
    if (edge->faces.isEmpty())
        return false;
    for (const Face* face : edge->faces)
        if (face->cornerIndexOfEdge(edge) < 0 || face->nthCornerIndexOfEdge(edge, 2) >= 0)
            return false;
    return true;
}

} // namespace

void Shape::breakVertices(const Array<Vertex*>& list, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    edit.leaveNormals();
    setVertexMarks(kUntouched);
    for (Vertex* vertex : list)
        vertex->number = 0;
    setEdgeMarks(kEdgeKept);
    for (Edge* edge : edges) {
        if (!edge->faces.isEmpty())
            continue;
        edge->vertex1 = claimVertex(*this, edge->vertex1);
        edge->vertex2 = claimVertex(*this, edge->vertex2);
    }
    for (Face* face : faces) {
        const int n = face->corners.count;
        for (int i = 0; i < n; ++i) {
            FaceCorner& corner = face->corners[i];
            Vertex* claimed = claimVertex(*this, corner.vertex);
            if (claimed == corner.vertex)
                continue;
            corner.vertex = claimed;
            FaceCorner& previous = face->corners[(i + n - 1) % n];
            unlinkFace(corner.edge, face);
            unlinkFace(previous.edge, face);
            corner.edge = nullptr;
            previous.edge = nullptr;
        }
    }
    dropNumbered(edges, kEdgeUnused, dropped);
    buildEdgesFromFaces(dropped);
}

void Shape::breakEdges(const Array<Edge*>& list, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    edit.leaveNormals();
    InnerShape::renumberElements();
    Array<Edge*> listed;
    ownEdges(list, listed);
    if (isSymmetryOn())
        addMirrorEdges(listed);
    setVertexMarks(kUntouched);
    setEdgeMarks(kUntouched);
    Array<Edge*> cuts;
    for (Edge* edge : listed) {
        if (edge->number == kSplit || !cuttable(edge))
            continue;
        edge->number = kSplit;
        cuts.append(edge);
        for (Face* face : edge->faces)
            face->corners[face->cornerIndexOfEdge(edge)].edge = nullptr;
        edge->vertex1->number = kSplit;
        edge->vertex2->number = kSplit;
    }
    for (Edge* edge : cuts) {
        ++edge->vertex1->number;
        ++edge->vertex2->number;
    }
    // Where two cuts meet the vertex splits; where one ends inside the
    // surface the cut stops there, but at a border it opens the vertex too.
    for (Edge* edge : edges) {
        const bool open = edge->faces.count < 2;
        for (Vertex* end : { edge->vertex1, edge->vertex2 })
            if (end->number > kKept || (end->number == kKept && open))
                end->number = kSplit;
    }
    for (Edge* cut : cuts) {
        for (Face* face : cut->faces) {
            const int n = face->corners.count;
            for (int i = 0; i < n; ++i) {
                if (face->corners[i].edge)
                    continue;
                Vertex* ends[2] = { face->corners[i].vertex, face->corners[(i + 1) % n].vertex };
                for (Vertex*& end : ends) {
                    if (end->number != kSplit)
                        continue;
                    Vertex* copy = copyInto(*this, end);
                    copy->number = kKept;
                    face->replaceVertexInFan(end, copy);
                    end = copy;
                }
                Edge* side = ObjectPool<Edge>::create(ends[0], ends[1]);
                side->number = 1;
                side->faces.append(face);
                side->setFlag(kBorder);
                face->corners[i].edge = side;
                addEdge(side);
            }
        }
    }
    // A split vertex that a face-less edge or a face out of the cuts' fans
    // still uses stays, so nothing is left pointing at a vertex the mesh lost.
    for (Edge* edge : edges)
        if (edge->number != kSplit) {
            edge->vertex1->number = kKept;
            edge->vertex2->number = kKept;
        }
    for (Face* face : faces) {
        for (FaceCorner& corner : face->corners)
            corner.vertex->number = kKept;
        for (Face& hole : face->holes)
            for (FaceCorner& corner : hole.corners)
                corner.vertex->number = kKept;
    }
    dropNumbered(vertices, kSplit, dropped);
    dropNumbered(edges, kSplit, dropped);
    InnerShape::renumberElements();
    edit.pairMirrors();
}
