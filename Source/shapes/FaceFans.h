// The fan of faces around a vertex of a mesh, walked across its edges.
#pragma once

#include "core/Array.h"

class Face;
class Vertex;

// The faces around a vertex, from one of them, turning across the edges
// that meet at the vertex. Answers false where the faces cannot be walked
// that way: a missing edge, an edge with more than two faces, a face that
// uses the vertex twice or not at the outer loop.
bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan);
