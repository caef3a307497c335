// Extrudes edges into zero-width strips: every end gets a copy joined to it
// by a rail, every edge a copy and a quad between the two.
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

void Shape::extrudeEdges(const Array<Edge*>& list, Array<Edge*>& made)
{
    TopologyEdit edit(*this);
    Array<Edge*> work;
    ownEdges(list, work);
    const int listedCount = work.count;
    if (isSymmetryOn())
        addMirrorEdges(work);
    // Mirror partners are extruded as well, but only the listed edges'
    // copies are handed back: the caller selects those. A partner that is
    // listed itself counts as listed.
    const int given = takeFreshMarks(2);
    const int partnerOnly = given + 1;
    for (int i = listedCount; i < work.count; ++i)
        work[i]->number = partnerOnly;
    for (int i = 0; i < listedCount; ++i)
        work[i]->number = given;

    Array<Edge*> strip;
    for (Edge* edge : edges)
        if (edge->number == given || edge->number == partnerOnly)
            strip.append(edge);

    // Ends in mesh order, each numbered with its place among the ends.
    const int isEnd = takeFreshMarks();
    for (Edge* edge : strip) {
        edge->vertex1->number = isEnd;
        edge->vertex2->number = isEnd;
    }
    Array<Vertex*> copies;
    Array<Edge*> rails;
    // The copies go behind the ends; the walk stops before them.
    for (int i = 0, n = vertices.count; i < n; ++i) {
        Vertex* vertex = vertices[i];
        if (vertex->number != isEnd)
            continue;
        vertex->number = copies.count;
        Vertex* copy = ObjectPool<Vertex>::create(*vertex);
        copies.append(copy);
        addVertex(copy);
        rails.append(ObjectPool<Edge>::create(vertex, copy));
        addEdge(rails.last());
    }

    Array<Edge*> outer;
    for (Edge* edge : strip) {
        outer.append(ObjectPool<Edge>::create(copies[edge->vertex1->number], copies[edge->vertex2->number]));
        addEdge(outer.last());
        if (edge->number == given)
            made.append(outer.last());
    }
    Array<Face*> stripFaces;
    for (int i = 0; i < strip.count; ++i) {
        const int a = strip[i]->vertex1->number;
        const int b = strip[i]->vertex2->number;
        Face* face = ObjectPool<Face>::create();
        face->addVertexWithEdge(strip[i]->vertex1, strip[i]);
        face->addVertexWithEdge(strip[i]->vertex2, rails[b]);
        face->addVertexWithEdge(copies[b], outer[i]);
        face->addVertexWithEdge(copies[a], rails[a]);
        for (const FaceCorner& corner : face->corners)
            corner.edge->faces.append(face);
        addFace(face);
        stripFaces.append(face);
    }
    // The strips are wired as they are made: rebuilding every edge would
    // cost a pass over the whole mesh and its levels.
    for (Edge* edge : strip)
        edge->setFlag(kBorder, edge->faces.count < 2);
    for (Edge* edge : rails)
        edge->setFlag(kBorder, edge->faces.count < 2);
    for (Edge* edge : outer)
        edge->setFlag(kBorder, true);
    unifyNormals(stripFaces);
    edit.pairMirrors();
}
