// Mesh edges: two end vertices in order and the faces that use the edge.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"
#include "core/InlineList.h"

class Face;
class Vertex;

class Edge : public Geometry {
public:
    Edge() { resetHeader(); }
    Edge(Vertex* first, Vertex* second) : vertex1(first), vertex2(second) { resetHeader(); }
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;
    ~Edge() override = default;

    void recycle() override;
    // Copies the ends, the face list, number and the refinement, diagonal,
    // crease and hidden bits; undo restores edges through it, so losing the
    // crease or hidden bit here would lose them on undo.
    void copyFrom(const Geometry& other) override;
    ElementType elementType() const override { return ElementType::Edge; }

    // Each end equal to from becomes to.
    void replaceVertex(const Vertex* from, Vertex* to);
    // Same ends in order and the same faces at every index.
    bool equals(const Edge& other) const;
    bool hasVertex(const Vertex* vertex) const { return vertex1 == vertex || vertex2 == vertex; }
    // The end that is not the given one (vertex1 when the given one is neither).
    Vertex* otherVertex(const Vertex* vertex) const { return vertex == vertex1 ? vertex2 : vertex1; }
    // One GL line between the ends in the picking colour; nothing when hidden.
    void drawInColor(const unsigned char* rgb) const;

    int number = 0;
    Vertex* vertex1 = nullptr;
    Vertex* vertex2 = nullptr;
    InlineList<Face*> faces;

private:
    // Releases the face list; the ends become null.
    void dropLinks();
};

// Reorders the edges into connected chains: open chains first, each from its
// end, then closed loops; edges keep their own direction. Uses the number
// fields of the edges and their end vertices.
void orderEdgesIntoChains(Array<Edge*>& edges);

// The visible edges as one GL_LINES batch in the current colour.
void drawVisibleEdges(const Array<Edge*>& edges);
