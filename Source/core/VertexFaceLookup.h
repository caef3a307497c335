// The faces round a vertex, as a layer above the core keeps them, so that
// an edit working round a few vertices of a big mesh (filling a hole) need
// not list the whole mesh's faces or edges to find its way.
#pragma once

#include "core/Array.h"

class Face;
class Vertex;

class VertexFaceLookup {
public:
    virtual ~VertexFaceLookup() = default;
    // Appends every face of the mesh with an outer corner at the vertex,
    // each at least once, in any order. False, appending nothing, when the
    // lookup cannot tell (a vertex it does not know, or a mesh that changed
    // beyond what it follows); the caller then lists the whole mesh.
    virtual bool appendFacesAt(const Vertex* vertex, Array<Face*>& out) = 0;
    // Whether an edge without faces may end at the vertex: no face leads
    // to such an edge. True when the lookup cannot tell.
    virtual bool mayEndLooseEdge(const Vertex* vertex) = 0;
};
