// Merging vertices as a map from each merged-away vertex to its survivor, so
// that a merge of many vertices costs one pass over the mesh, not one per vertex.
#include "core/VertexMerges.h"

VertexMerges::VertexMerges()
    : awayMark(takeFreshMarks())
{
}

void VertexMerges::merge(Vertex* from, Vertex* into)
{
    if (isMergedAway(from))
        return;
    // Merging into a vertex that has gone means merging into what took its
    // place; pointing at the gone vertex would leave corners on it.
    into = survivorOf(into);
    if (into == from)
        return;
    from->number = awayMark;
    from->key = targets.count;
    targets.append(into);
}

Vertex* VertexMerges::survivorOf(Vertex* vertex)
{
    Vertex* survivor = vertex;
    while (isMergedAway(survivor))
        survivor = targets[survivor->key];
    // Chains of one-into-the-next merges are shortened as they are walked.
    while (vertex != survivor) {
        Vertex* next = targets[vertex->key];
        targets[vertex->key] = survivor;
        vertex = next;
    }
    return survivor;
}

void VertexMerges::apply(InnerShape& mesh, DroppedElements* dropped)
{
    if (isEmpty())
        return;
    for (Edge* edge : mesh.edges) {
        edge->vertex1 = survivorOf(edge->vertex1);
        edge->vertex2 = survivorOf(edge->vertex2);
    }
    auto moveCorners = [this](Face& loop) {
        for (FaceCorner& corner : loop.corners)
            corner.vertex = survivorOf(corner.vertex);
    };
    for (Face* face : mesh.faces) {
        moveCorners(*face);
        for (Face& hole : face->holes)
            moveCorners(hole);
    }
    Array<Geometry*> gone;
    int kept = 0;
    for (Vertex* vertex : mesh.vertices) {
        if (isMergedAway(vertex))
            gone.append(vertex);
        else
            mesh.vertices[kept++] = vertex;
    }
    mesh.vertices.resize(kept);
    for (Vertex* vertex : mesh.vertices)
        if (vertex->mirrorPartner && isMergedAway(vertex->mirrorPartner))
            vertex->mirrorPartner = nullptr;
    for (Geometry* vertex : gone)
        dropElement(vertex, dropped);
}
