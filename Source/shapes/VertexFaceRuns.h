// Base faces by outer corner vertex, as the shape keeps them for work round
// a few vertices of a big mesh (a drag, a local patch of the levels).
#pragma once

#include "core/Array.h"

class Face;
class Vertex;

// A topology edit that names its region patches the vertices round it,
// whose new runs go to patchedFaces: growing the built list would copy it.
struct VertexFaceRuns {
    // Per base vertex index: its run in faces, or at -first - 1 in
    // patchedFaces; a face stands in a run once per outer corner it has at
    // the vertex.
    Array<int> first;
    Array<int> count;
    Array<Face*> faces;
    Array<Face*> patchedFaces;
    // Per base vertex index: the vertex the runs were made for, so that a
    // patch can tell that every other vertex kept its index.
    Array<Vertex*> owner;
    // Per base vertex index: without faces, or ending an edge without
    // faces; level vertices that read it then lie on no child face.
    Array<char> loose;
    // Corner vertices the base does not hold (a damaged file), sorted: a
    // collection passes over them, where any other vertex off its index
    // means another pass numbered the base since the runs were made.
    Array<const Vertex*> foreignCorners;
    int unused = 0; // entries no run holds any more
    int stamp = -1; // changeCounter when built or patched

    Face* const* run(int at) const
    {
        return first[at] >= 0 ? faces.items + first[at] : patchedFaces.items - first[at] - 1;
    }
};
