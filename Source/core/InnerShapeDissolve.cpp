// Dissolves vertices that only join two edges: the edges merge and the
// vertex leaves its faces.
#include "core/InnerShape.h"

#include "core/VertexEdgeLists.h"

namespace {

// Dissolving only marks elements and rewires corners and edges; the arrays of the mesh are
// compacted once all listed vertices are handled. Until then the edge indices and the incidence
// lists from the constructor stay usable. The compaction outdates both, so an object serves one
// run.
class VertexDissolver {
public:
    VertexDissolver(InnerShape& meshToEdit, const Array<Vertex*>& list)
        : mesh(meshToEdit), listed(list), edgesAt(mesh.vertices, mesh.edges)
    {
        // Only the edge numbers are cleared below, so the mark has to be a value that no vertex
        // carries from earlier work.
        removedMark = takeFreshMarks();
        for (int i = 0; i < mesh.edges.count; ++i) {
            mesh.edges[i]->index = i;
            mesh.edges[i]->number = 0;
        }
        mergedInto.resize(mesh.edges.count);
    }

    void run(DroppedElements* dropped)
    {
        for (Vertex* vertex : listed)
            dissolve(vertex);
        Array<Geometry*> removed;
        removeMarked(mesh.vertices, removed);
        removeMarked(mesh.edges, removed);
        Array<Face*>& faces = mesh.faces;
        int kept = 0;
        for (Face* face : faces) {
            // A triangle that lost a corner has two left and is removed as well; it needs the mark
            // because forgetPartnersMarked gets nothing but that value.
            if (face->corners.count < 3) {
                face->number = removedMark;
                removed.append(face);
            } else {
                faces[kept++] = face;
            }
        }
        faces.resize(kept);
        mesh.forgetPartnersMarked(removedMark);
        mesh.buildEdgesFromFaces(dropped);
        // Dropping comes last, so the partner and edge updates above still run while the removed
        // elements exist.
        for (Geometry* element : removed)
            dropElement(element, dropped);
    }

private:
    template <class T>
    void removeMarked(Array<T*>& list, Array<Geometry*>& removed)
    {
        int kept = 0;
        for (T* item : list) {
            if (item->number == removedMark)
                removed.append(item);
            else
                list[kept++] = item;
        }
        list.resize(kept);
    }

    Edge* current(Edge* edge) const
    {
        // Links can chain: if edge 3 merged into 1 and 1 later into 0, edge 3 leads to 0. Both
        // edges of a merge are unlinked until then, so no circle can form.
        while (mergedInto[edge->index])
            edge = mergedInto[edge->index];
        return edge;
    }

    // The edges now touching the vertex, in edge-array order: the lists
    // were built before any merge, so merged edges are followed to their
    // survivor.
    void collectEdges(const Vertex* vertex, Array<Edge*>& found) const
    {
        const int slot = edgesAt.slotOf(vertex);
        if (slot < 0)
            return;
        for (int k = 0; k < edgesAt.countAt(slot); ++k) {
            Edge* edge = current(edgesAt.edgeAt(slot, k));
            // In a closed ring of edges both original edges can lead to the same survivor, which
            // must count once.
            if (edge->hasVertex(vertex) && !found.contains(edge))
                found.append(edge);
        }
        // The lowest index comes first and survives a merge: of edges 7 and 3, edge 3 stays.
        found.sortBy([](const Edge* a, const Edge* b) { return a->index - b->index; });
    }

    static bool sameFaces(const Edge* a, const Edge* b)
    {
        for (Face* face : a->faces)
            if (!b->faces.contains(face))
                return false;
        for (Face* face : b->faces)
            if (!a->faces.contains(face))
                return false;
        return true;
    }

    static int occurrences(const Face* face, const Vertex* vertex)
    {
        int found = 0;
        for (const FaceCorner& corner : face->corners)
            found += corner.vertex == vertex ? 1 : 0;
        for (const Face& hole : face->holes)
            found += occurrences(&hole, vertex);
        return found;
    }

    // The loop of the face that holds the vertex: the outer loop, else the first hole.
    static Face* loopWith(Face* face, const Vertex* vertex)
    {
        if (face->cornerIndexOfVertex(vertex) >= 0)
            return face;
        const int h = face->holeIndexOfVertex(vertex);
        return h >= 0 ? &face->holes[h] : nullptr;
    }

    // The edge count decides: with none the vertex just goes, a single loose edge goes with it, a
    // single edge with faces keeps it, two may merge, and three or more leave it alone.
    void dissolve(Vertex* vertex)
    {
        if (vertex->number == removedMark || edgesAt.slotOf(vertex) < 0)
            return;
        Array<Edge*> around;
        collectEdges(vertex, around);
        if (around.count == 0) {
            vertex->number = removedMark;
        } else if (around.count == 1) {
            if (around[0]->faces.count > 0)
                return;
            around[0]->number = removedMark;
            vertex->number = removedMark;
        } else if (around.count == 2) {
            mergeEdges(vertex, around[0], around[1]);
        }
    }

    // Keeps first, drops second. Only when both edges run between the same
    // faces and each of them passes the vertex once: otherwise a face would
    // keep a corner on the removed vertex or the removed edge.
    void mergeEdges(Vertex* vertex, Edge* first, Edge* second)
    {
        if (first->vertex1 == first->vertex2 || second->vertex1 == second->vertex2 || !sameFaces(first, second))
            return;
        for (const Face* face : first->faces)
            if (occurrences(face, vertex) != 1)
                return;
        for (int f = 0; f < first->faces.count; ++f) {
            Face* face = first->faces[f];
            // A face listed twice has already lost its corner, and loopWith would return null for
            // it.
            if (first->faces.indexOf(face) < f)
                continue;
            Face* loop = loopWith(face, vertex);
            const int n = loop->corners.count;
            const int a = loop->cornerIndexOfVertex(vertex);
            Array<FaceCorner>& corners = loop->corners;
            const int before = (a + n - 1) % n;
            first->vertex1 = corners[before].vertex;
            first->vertex2 = corners[(a + 1) % n].vertex;
            // A corner holds the edge to the next corner. In a loop A, V, B with second from A to
            // V and first from V to B, A must take over first before V's corner goes; if A already
            // holds first, nothing changes.
            if (corners[a].edge == first)
                corners[before].edge = first;
            corners.removeAt(a);
        }
        // Loose edges have no face to take new ends from, so A-V and V-B become A-B here.
        if (first->faces.count == 0 && first->hasVertex(vertex))
            first->replaceVertex(vertex, second->otherVertex(vertex));
        vertex->number = removedMark;
        second->number = removedMark;
        mergedInto[second->index] = first;
    }

    InnerShape& mesh;
    const Array<Vertex*>& listed;
    const VertexEdgeLists edgesAt;
    Array<Edge*> mergedInto;
    int removedMark = 0;
};

} // namespace

void InnerShape::dissolveVertices(const Array<Vertex*>& list, DroppedElements* dropped)
{
    markChanged();
    VertexDissolver(*this, list).run(dropped);
}
