// Repairs after topology edits: ordering curves, absorbing another mesh,
// removing spikes from a face loop, replacing a vertex.
#include "core/InnerShape.h"

#include "core/VertexEdgeLists.h"

namespace {

// Removes the elements for which drop answers true, keeping the order of
// the rest, and appends the removed ones to removed.
template <class T, class Predicate>
void removeWhere(Array<T*>& list, Predicate drop, Array<Geometry*>& removed)
{
    // The list is compacted in place: kept never runs ahead of i, so a write cannot overwrite an
    // item not yet read. drop is called once per element in list order, which lets callers pass a
    // predicate that changes marks as it goes.
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        T* item = list[i];
        if (drop(item))
            removed.append(item);
        else
            list[kept++] = item;
    }
    list.resize(kept);
}

// Keeps the first occurrence of every element, through the marks.
template <class T>
void keepDistinct(Array<T*>& list)
{
    // Marks are cleared first, since a leftover 1 would make the first occurrence look like a
    // repeat.
    for (T* item : list)
        item->number = 0;
    // These are second pointers to elements that stay in the list, so they are discarded here and
    // must not be passed to dropElement.
    Array<Geometry*> repeated;
    removeWhere(
        list,
        [](T* item) {
            if (item->number == 1)
                return true;
            item->number = 1;
            return false;
        },
        repeated);
}

void dropAll(const Array<Geometry*>& removed, DroppedElements* dropped)
{
    for (Geometry* element : removed)
        dropElement(element, dropped);
}

} // namespace

void InnerShape::orderCurveChain()
{
    markChanged();
    // Only face-less meshes are ordered, and the walk below needs edges[0] to exist.
    if (faces.count > 0 || edges.count == 0)
        return;
    // Slot v stands for vertices[v], so both arrays must keep their order until the walk is over.
    const VertexEdgeLists edgesAt(vertices, edges);
    for (Edge* edge : edges)
        edge->number = -1;
    const int reached = takeFreshMarks();

    // On a closed curve every vertex has two edges and the walk starts here. Otherwise the first
    // vertex with a single edge, an open end, takes over as the start.
    Edge* edge = edges[0];
    Vertex* current = edge->vertex1;
    for (int v = 0; v < vertices.count; ++v) {
        if (edgesAt.countAt(v) == 1) {
            current = vertices[v];
            edge = edgesAt.edgeAt(v, 0);
            break;
        }
    }
    Array<Edge*> orderedEdges(edges.count);
    Array<Vertex*> orderedVertices(vertices.count);
    // Adds a vertex once, and only if this mesh lists it.
    auto reach = [&](Vertex* vertex) {
        if (edgesAt.slotOf(vertex) >= 0 && vertex->number != reached) {
            vertex->number = reached;
            orderedVertices.append(vertex);
        }
    };
    // Meeting an edge already walked ends the loop, which is how a closed curve stops. For edges
    // stored as B-C, A-B with vertices A, B, C, the walk starts at A and yields A-B, B-C and A, B,
    // C.
    while (edge->number == -1) {
        orderedEdges.append(edge);
        reach(current);
        edge->number = 1;
        Vertex* next = edge->otherVertex(current);
        const int slot = edgesAt.slotOf(next);
        if (slot < 0)
            break;
        // The far end is added here because the loop only ever adds the vertex it leaves from.
        if (edgesAt.countAt(slot) == 1) {
            reach(next);
            break;
        }
        // Continues along whichever of the vertex's first two edges it did not arrive by. At a
        // branch, further edges are left for the pass below.
        Edge* first = edgesAt.edgeAt(slot, 0);
        edge = first == edge ? edgesAt.edgeAt(slot, 1) : first;
        current = next;
    }
    // Branches and separate curves follow in their old order, so reordering loses no element.
    for (Edge* unreached : edges)
        if (unreached->number == -1)
            orderedEdges.append(unreached);
    for (Vertex* vertex : vertices)
        if (vertex->number != reached)
            orderedVertices.append(vertex);
    edges = std::move(orderedEdges);
    vertices = std::move(orderedVertices);
    // The walk's marks give way to each element's new position.
    for (int i = 0; i < edges.count; ++i)
        edges[i]->number = i;
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->number = i;
}

void InnerShape::absorbMesh(InnerShape& other, DroppedElements* dropped)
{
    markChanged();
    // Absorbing itself would end with this mesh's own lists cleared.
    if (&other == this)
        return;
    if (other.mayHoldMirrorPartners())
        noteMirrorPartners();
    vertices.appendAll(other.vertices);
    // Both meshes may list the same element; this mesh's entry comes first and is the one kept.
    keepDistinct(vertices);
    other.vertices.clear();
    edges.appendAll(other.edges);
    keepDistinct(edges);
    other.edges.clear();
    faces.appendAll(other.faces);
    keepDistinct(faces);
    other.faces.clear();
    // By now other lists none of the moved elements, which belong to this mesh.
    other.recycle();
    buildEdgesFromFaces(dropped);
}

void InnerShape::removeFaceSpikes(Face* face, DroppedElements* dropped)
{
    markChanged();
    Array<Vertex*> tips;
    Array<Edge*> spikes;
    Array<FaceCorner>& corners = face->corners;
    // A spike is two successive corners with the same edge: out to the tip and straight back. Each
    // removal restarts the search, because it can expose another spike, as when a spike is several
    // edges long.
    for (bool found = true; found;) {
        found = false;
        const int n = corners.count;
        // With a single corner, next equals i and the corner would match itself, hence n > 1.
        for (int i = 0; i < n && n > 1; ++i) {
            const int next = (i + 1) % n;
            if (!corners[i].edge || corners[i].edge != corners[next].edge)
                continue;
            tips.append(corners[next].vertex);
            spikes.append(corners[i].edge);
            // The higher index goes first so the lower one stays valid, also when next wraps to 0.
            // In A, B, T, B, C with i = 1, corners 2 and 1 go, leaving A, B, C.
            corners.removeAt(next > i ? next : i);
            corners.removeAt(next > i ? i : next);
            found = true;
            break;
        }
    }
    if (tips.count == 0)
        return;

    // A tip or spike edge that another face or edge still uses stays: taking
    // it out would leave that user pointing at an element outside the mesh.
    const int candidate = takeFreshMarks(2);
    const int stillUsed = candidate + 1;
    for (Vertex* tip : tips)
        tip->number = candidate;
    for (Edge* spike : spikes)
        spike->number = candidate;
    // The repaired face is checked too: its spike corners are already gone, so whatever it still
    // refers to is really in use.
    for (const Face* user : faces) {
        auto markUsed = [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                if (corner.vertex->number == candidate)
                    corner.vertex->number = stillUsed;
                if (corner.edge && corner.edge->number == candidate)
                    corner.edge->number = stillUsed;
            }
        };
        markUsed(*user);
        for (const Face& hole : user->holes)
            markUsed(hole);
    }
    // This has to follow the face pass: an edge found in use there is no longer a candidate and
    // now protects its ends, while an edge about to go protects nothing.
    for (const Edge* edge : edges) {
        if (edge->number == candidate)
            continue;
        for (Vertex* end : {edge->vertex1, edge->vertex2})
            if (end->number == candidate)
                end->number = stillUsed;
    }
    Array<Geometry*> removed;
    removeWhere(vertices, [candidate](Vertex* v) { return v->number == candidate; }, removed);
    removeWhere(edges, [candidate](Edge* e) { return e->number == candidate; }, removed);
    // Elements are dropped only after both arrays have been compacted, as the predicates read
    // their marks.
    dropAll(removed, dropped);
}

void InnerShape::replaceVertex(const Vertex* oldVertex, Vertex* newVertex)
{
    // Only the references in edges and loops change; the vertices array itself is left as it is.
    markChanged();
    for (Edge* edge : edges)
        edge->replaceVertex(oldVertex, newVertex);
    auto replaceInLoop = [&](Face& loop) {
        for (FaceCorner& corner : loop.corners)
            if (corner.vertex == oldVertex)
                corner.vertex = newVertex;
    };
    for (Face* face : faces) {
        replaceInLoop(*face);
        for (Face& hole : face->holes)
            replaceInLoop(hole);
    }
}
