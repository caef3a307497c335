// Filtering a selection down to this mesh, choosing elements by their
// counts, and marking everything connected to a set of vertices.
#include "core/InnerShape.h"
#include "core/VertexEdgeLists.h"
#include "core/WorkCounters.h"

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

// Spreads a vertex mark from every vertex that has it, each vertex taken
// once: across the faces around it (which take the mark and hand it to all
// their corners) and, when asked, along its edges. Linear in corners and
// edges, however long the mesh.
class MarkSpread {
public:
    MarkSpread(InnerShape& mesh, bool alongEdges)
        : mesh(mesh)
        , edgesAt(mesh.vertices, alongEdges ? mesh.edges : noEdges)
    {
        listFacesAtVertices();
    }

    // Answers whether any vertex or face took the mark.
    bool spread(int mark)
    {
        Array<Vertex*> pending;
        for (Vertex* vertex : mesh.vertices)
            if (vertex->number == mark)
                pending.append(vertex);
        bool changed = false;
        auto take = [&](Vertex* vertex) {
            if (vertex->number == mark)
                return;
            vertex->number = mark;
            changed = true;
            if (edgesAt.slotOf(vertex) >= 0)
                pending.append(vertex);
        };
        while (pending.count > 0) {
            const Vertex* vertex = pending[--pending.count];
            ++workCounters().walkSteps;
            const int slot = edgesAt.slotOf(vertex);
            for (int k = 0; k < edgesAt.countAt(slot); ++k)
                take(edgesAt.edgeAt(slot, k)->otherVertex(vertex));
            for (int k = faceOffsets[slot]; k < faceOffsets[slot + 1]; ++k) {
                Face* face = facesListed[k];
                if (face->number == mark)
                    continue;
                face->number = mark;
                changed = true;
                forEachLoop(face, [&](const Array<FaceCorner>& loop) {
                    for (const FaceCorner& corner : loop)
                        take(corner.vertex);
                });
            }
        }
        return changed;
    }

private:
    // Every face once per corner at each vertex of the mesh, holes included,
    // in flat arrays; corners on vertices outside the mesh are not listed.
    void listFacesAtVertices()
    {
        faceOffsets.resize(mesh.vertices.count + 1);
        forEachListedCorner([&](int slot, Face*) { ++faceOffsets[slot + 1]; });
        for (int i = 0; i < mesh.vertices.count; ++i)
            faceOffsets[i + 1] += faceOffsets[i];
        facesListed.resize(faceOffsets[mesh.vertices.count]);
        Array<int> filled(faceOffsets);
        forEachListedCorner([&](int slot, Face* face) { facesListed[filled[slot]++] = face; });
    }

    template <class Visit> void forEachListedCorner(Visit visit)
    {
        for (Face* face : mesh.faces) {
            forEachLoop(face, [&](const Array<FaceCorner>& loop) {
                for (const FaceCorner& corner : loop) {
                    const int slot = edgesAt.slotOf(corner.vertex);
                    if (slot >= 0)
                        visit(slot, face);
                }
            });
        }
    }

    InnerShape& mesh;
    const Array<Edge*> noEdges;
    const VertexEdgeLists edgesAt;
    Array<int> faceOffsets;
    Array<Face*> facesListed;
};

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
    // sides were never built, edges without faces), so one walk crosses both.
    MarkSpread(*this, true).spread(mark);
}

bool InnerShape::spreadMarkThroughFaces(int mark)
{
    const bool changed = MarkSpread(*this, false).spread(mark);
    return spreadVertexMark(mark) || changed;
}
