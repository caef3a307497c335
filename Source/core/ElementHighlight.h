// The hover highlight of one vertex, edge or face: finding the element,
// the colour, size and blending of its kind, and what is drawn for it,
// which a bare mesh and a shape on a subdivision level answer differently.
#pragma once

class Edge;
class Face;
class Geometry;
class InnerShape;
class Vertex;

// What a mesh draws for the highlight of its base element at position at.
class HighlightParts {
public:
    // Points, inside the GL_POINTS run the walk opened.
    virtual void sendVertex(const Vertex& vertex, int at) const = 0;
    // Segments, inside the GL_LINES run the walk opened.
    virtual void sendEdge(const Edge& edge, int at) const = 0;
    // Flat faces, each drawn whole.
    virtual void drawFace(const Face& face, int at) const = 0;

protected:
    ~HighlightParts() = default;
};

// Finds the element among the mesh's own: a negative index is searched for,
// a given index must hold this very element. Edges and faces blend at alpha
// 0.6 and "Face Alpha", then switch blending off. A vertex the search does
// not find answers false after setting "Selected Vertex Size"; a mismatched
// index changes nothing. Answers whether it drew; a hidden mesh draws nothing.
bool drawHighlight(const InnerShape& mesh, const Geometry* element, int index, const HighlightParts& parts);

// The pieces followed, with symmetry on, by their mirror partners'; a face's
// partner comes first, an edge's only when both ends have one.
void sendPointWithPartner(const Vertex& vertex, bool symmetry);
void sendLineWithPartner(const Edge& edge, bool symmetry);
void drawFaceWithPartner(const Face& face, bool symmetry);
