// The shortest chain of faces, edges or vertices between the last two
// selected elements of one shape: breadth-first searches that keep their
// state in the elements' number and key fields, with linear work per wave.
//
// Faces: number -1 unreached, -2 the target, otherwise the corner whose
// edge links back towards the start; key the wave that reached the face.
// Vertices: number -1 unreached, -2 a target, 1 a start, otherwise the index
// of the edge that links back; key the wave that reached the vertex.
#include "scenecore/SceneSelectionManager.h"

#include "scenecore/SelectableElements.h"

namespace {

constexpr int kUnreached = -1;
constexpr int kTarget = -2;
constexpr int kStart = 1;

bool facesTouch(const Face* a, const Face* b)
{
    for (const FaceCorner& corner : a->corners)
        if (corner.edge && b->cornerIndexOfEdge(corner.edge) >= 0)
            return true;
    return false;
}

// One wave of the face search: every unreached face across an outer-loop
// edge of a wave face, in wave and corner order, links back through that
// edge. Answers whether the target was reached; the rest form the next wave.
bool spreadFaceWave(const Array<Face*>& wave, int waveNumber, const Face* target, Array<Face*>& next)
{
    for (Face* face : wave) {
        for (const FaceCorner& corner : face->corners) {
            Face* across = corner.edge ? otherFaceOfEdge(face, corner.edge) : nullptr;
            if (!across || across->number >= 0)
                continue;
            // A face that meets the edge only on a hole offers no way back.
            const int link = across->cornerIndexOfEdge(corner.edge);
            if (link < 0)
                continue;
            const bool reachedTarget = across == target;
            across->number = link;
            across->key = waveNumber;
            if (reachedTarget)
                return true;
            next.append(across);
        }
    }
    return false;
}

// The face one wave nearer the start across the face's link edge. An edge
// with three or more faces may list others first, so the wave decides.
Face* linkedFace(const Face* face)
{
    const Edge* edge = face->corners[face->number].edge;
    for (Face* across : edge->faces)
        if (across != face && across->key == face->key - 1)
            return across;
    return nullptr;
}

bool reachedBefore(const Vertex* vertex, int wave)
{
    return vertex->number >= 0 && vertex->key != wave;
}

// The waves of the edge and vertex searches over the edges in array order:
// a vertex reached in one wave starts the next. Answers the target vertex
// reached, or null after a wave that reached nothing.
Vertex* searchVertexWaves(const Array<Edge*>& edges)
{
    for (int wave = 0;; ++wave) {
        bool spread = false;
        for (Edge* edge : edges) {
            Vertex* reached = nullptr;
            if (reachedBefore(edge->vertex1, wave) && edge->vertex2->number < 0)
                reached = edge->vertex2;
            else if (reachedBefore(edge->vertex2, wave) && edge->vertex1->number < 0)
                reached = edge->vertex1;
            if (!reached)
                continue;
            const bool reachedTarget = reached->number == kTarget;
            reached->number = edge->index;
            if (reachedTarget)
                return reached;
            reached->key = wave;
            spread = true;
        }
        if (!spread)
            return nullptr;
    }
}

// Numbers the shape's vertices and edges by position and leaves every vertex unreached.
void prepareVertexSearch(Shape& shape)
{
    for (int i = 0; i < shape.edges.count; ++i)
        shape.edges[i]->index = i;
    for (int i = 0; i < shape.vertices.count; ++i) {
        Vertex* vertex = shape.vertices[i];
        vertex->index = i;
        vertex->number = kUnreached;
        vertex->key = kUnreached;
    }
}

bool holdsVertex(const Shape& shape, const Vertex* vertex)
{
    return shape.vertices.isValidIndex(vertex->index) && shape.vertices[vertex->index] == vertex;
}

// From a reached vertex along the link edges until a vertex marked as a
// target (the start, re-marked); each step hands over the vertex it leaves
// and its link. Every link leads to a vertex of an earlier wave, so the walk
// ends however long the path.
template <class Visit> void followLinksBack(const Shape& shape, Vertex* vertex, Visit visit)
{
    while (vertex->number != kTarget) {
        Edge* link = shape.edges[vertex->number];
        visit(vertex, link);
        vertex = link->otherVertex(vertex);
    }
}

} // namespace

void SceneSelectionManager::moveToEndOfSelection(Geometry* element)
{
    element->clearFlag(kSelected);
    selectionChanged(true);
    element->setFlag(kSelected);
    selectionChanged(true);
}

void SceneSelectionManager::selectFacePath(const Array<Face*>& list)
{
    if (list.count < 2 || active.isEmpty())
        return;
    Shape& shape = *active[0];
    Face* start = list[list.count - 2];
    Face* target = list[list.count - 1];
    if (facesTouch(start, target) || !shape.faces.contains(start) || !shape.faces.contains(target))
        return;
    for (Face* face : shape.faces) {
        face->number = kUnreached;
        face->key = kUnreached;
    }
    start->number = kStart;
    start->key = 0;
    target->number = kTarget;

    Array<Face*> wave;
    wave.append(start);
    bool reached = false;
    for (int waveNumber = 1; !reached && !wave.isEmpty(); ++waveNumber) {
        Array<Face*> next;
        reached = spreadFaceWave(wave, waveNumber, target, next);
        wave = next;
    }
    if (!reached)
        return;
    start->number = kTarget;
    for (Face* face = target; face && face->number != kTarget; face = linkedFace(face))
        selectIfAllowed(face);
    moveToEndOfSelection(target);
}

void SceneSelectionManager::selectEdgePath(const Array<Edge*>& list)
{
    if (list.count < 2 || active.isEmpty())
        return;
    Shape& shape = *active[0];
    Edge* start = list[list.count - 2];
    Edge* target = list[list.count - 1];
    prepareVertexSearch(shape);
    for (const Edge* edge : { start, target })
        if (!holdsVertex(shape, edge->vertex1) || !holdsVertex(shape, edge->vertex2))
            return;
    start->vertex1->number = start->vertex2->number = kStart;
    if (target->vertex1->number == kStart || target->vertex2->number == kStart)
        return;
    target->vertex1->number = target->vertex2->number = kTarget;
    Vertex* vertex = searchVertexWaves(shape.edges);
    if (!vertex)
        return;
    start->vertex1->number = start->vertex2->number = kTarget;
    followLinksBack(shape, vertex, [](Vertex*, Edge* link) { selectIfAllowed(link); });
    moveToEndOfSelection(target);
}

void SceneSelectionManager::selectVertexPath(const Array<Vertex*>& list)
{
    if (list.count < 2 || active.isEmpty())
        return;
    Shape& shape = *active[0];
    Vertex* start = list[list.count - 2];
    Vertex* target = list[list.count - 1];
    prepareVertexSearch(shape);
    if (start == target || !holdsVertex(shape, start) || !holdsVertex(shape, target))
        return;
    start->number = kStart;
    target->number = kTarget;
    if (!searchVertexWaves(shape.edges))
        return;
    start->number = kTarget;
    followLinksBack(shape, target, [](Vertex* vertex, Edge*) { selectIfAllowed(vertex); });
    moveToEndOfSelection(target);
}
