// Replacing corner vertices and edges, reversing, and turning a face's vertices.
#include "core/Face.h"

#include "core/Edge.h"
#include "core/PointTransforms.h"
#include "core/Vertex.h"

// Only the first outer corner that holds oldVertex changes. The edge leaving corner i is stored in
// it, the arriving one in the corner before: with n = 4 and i = 0, that is corner (0 + 4 - 1) % 4
// = 3. Edges are shared, so a neighbour's corner can still hold oldVertex after its edge has
// changed; replaceVertexInFan carries the change on.
void Face::replaceVertex(const Vertex* oldVertex, Vertex* newVertex)
{
    const int i = cornerIndexOfVertex(oldVertex);
    if (i < 0)
        return;
    const int n = corners.count;
    corners[i].vertex = newVertex;
    if (Edge* next = corners[i].edge)
        next->replaceVertex(oldVertex, newVertex);
    if (Edge* previous = corners[(i + n - 1) % n].edge)
        previous->replaceVertex(oldVertex, newVertex);
}

// A work list rather than recursion: a vertex may carry a long fan.
void Face::replaceVertexInFan(const Vertex* oldVertex, Vertex* newVertex)
{
    Array<Face*> pending;
    pending.append(this);
    while (pending.count > 0) {
        Face* face = pending[--pending.count];
        const int i = face->cornerIndexOfVertex(oldVertex);
        // A face can be queued by two neighbours; on the later visit oldVertex is gone from its
        // loop and it is skipped. That is also what ends the walk round a closed fan, so newVertex
        // must differ from oldVertex.
        if (i < 0)
            continue;
        const int n = face->corners.count;
        Edge* const sides[2] = {face->corners[(i + n - 1) % n].edge, face->corners[i].edge};
        face->replaceVertex(oldVertex, newVertex);
        for (Edge* side : sides) {
            if (!side)
                continue;
            for (Face* neighbour : side->faces)
                if (neighbour != face && neighbour->cornerIndexOfVertex(oldVertex) >= 0)
                    pending.append(neighbour);
        }
    }
}

void Face::replaceCornerVertex(const Vertex* oldVertex, Vertex* newVertex)
{
    const int i = cornerIndexOfVertex(oldVertex);
    if (i >= 0)
        corners[i].vertex = newVertex;
    for (Face& hole : holes)
        hole.replaceCornerVertex(oldVertex, newVertex);
}

void Face::replaceCornerEdge(const Edge* oldEdge, Edge* newEdge)
{
    const int i = cornerIndexOfEdge(oldEdge);
    if (i >= 0)
        corners[i].edge = newEdge;
    for (Face& hole : holes)
        hole.replaceCornerEdge(oldEdge, newEdge);
}

void Face::reverse()
{
    const int n = corners.count;
    Array<FaceCorner> reversed(n);
    // Old corner i's new successor is old corner i - 1, joined by old corner i - 1's edge.
    for (int i = n - 1; i >= 0; --i) {
        // For corners A, B, C with edges AB, BC, CA the result is C with BC, B with AB, A with CA.
        // Building in a second array keeps the old edges readable until the last corner is done.
        FaceCorner corner = corners[i];
        corner.edge = corners[(i + n - 1) % n].edge;
        reversed.append(corner);
    }
    corners = std::move(reversed);
    for (Face& hole : holes)
        hole.reverse();
    updateNormal();
}

void Face::rotateAboutCentre(const Point3D& from, const Point3D& to)
{
    Array<Vertex*> vertices;
    // Each vertex is listed once, since one shared by two loops would otherwise be moved twice.
    // The centre must be taken before the first translation shifts the vertices it is averaged
    // from.
    collectVertices(vertices, false);
    const Point3D centre = centroid();
    translatePoints(vertices, centre.scaled(-1));
    rotatePointsOntoDirection(vertices, from, to);
    translatePoints(vertices, centre);
}

void Face::markVerticesChanged()
{
    for (FaceCorner& corner : corners)
        corner.vertex->setFlag(kChanged);
    for (Face& hole : holes)
        hole.markVerticesChanged();
}
