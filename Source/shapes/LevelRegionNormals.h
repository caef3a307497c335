// Normals of a region of a mesh, equal to the bit to those of a whole pass,
// so that an edit of a few faces of a dense level need not renormalise it all.
#pragma once

#include "core/Array.h"

class Face;
class Vertex;

// The faces around a vertex, from one of them, turning across the edges
// that meet at the vertex. Answers false where the faces cannot be walked
// that way: a missing edge, an edge with more than two faces, a face that
// uses the vertex twice or not at the outer loop.
bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan);

// Recomputes, after the corners of the listed faces moved, every normal that
// a whole normal pass (InnerShape::updateNormals without positions) would
// change: the face normal of every face around those corners and the vertex
// normal of every corner of those faces, summed over all the vertex's faces
// in face order (face indices must follow the mesh's face list), or zero
// when not smooth. Every vertex's faces must be one fan (no two fans
// touching at a vertex). Answers false where collectFacesAround fails; the
// caller then updates the whole mesh. The vertices whose normals were
// written are appended to renormalised.
bool updateNormalsAround(const Array<Face*>& faces, bool smooth, Array<Vertex*>& renormalised);
