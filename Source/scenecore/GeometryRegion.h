// The part of a mesh that an edit of some of its faces or edges may change,
// so that its undo record copies that part and not the whole mesh.
#pragma once

#include "core/Array.h"

class Edge;
class Face;
class Geometry;
class InnerShape;
class Vertex;

// Each list holds an element once, in mesh order, and every element's index
// is its position in the mesh's list.
struct GeometryRegion {
    Array<Face*> faces;
    Array<Edge*> edges;
    Array<Vertex*> vertices;

    int elementCount() const { return faces.count + edges.count + vertices.count; }
};

// The faces and edges among touched that belong to the mesh (others are
// passed over), with the faces of those edges, their vertices, every edge
// and face around those vertices that a walk over edges reaches, and the
// mirror partners of all of them.
// Renumbers the mesh first where an element's index is stale.
GeometryRegion regionAround(InnerShape& mesh, const Array<Geometry*>& touched);

// What an edit of the faces, or of the edges where no face is listed, works
// on.
Array<Geometry*> facesElseEdges(const Array<Face*>& faces, const Array<Edge*>& edges);
