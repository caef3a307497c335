// The part of a mesh an edit names as all it changes, so that the steps
// closing the edit renew that part and not the whole mesh.
#pragma once

#include "core/Array.h"

class Face;
class Geometry;
class InnerShape;
class Vertex;

// An edit names the faces and edges it works on before it runs, and the
// faces it makes or reshapes once it has run. It promises to change nothing
// beyond the faces around the corners of those (the centres), to keep the
// order of the elements it leaves, and to append those it makes.
//
// Every face at a centre is found by walking round the centre across the
// edges at it. The walk is known to find them all where the centre's faces
// closed round it (every edge at it between exactly two faces) before the
// edit or close so after it (an undone delete, a filled hole); smooth
// normals summed around centres that are neither fall back to a whole pass.
// Two fans that meet only at one vertex, one of them closed, look like one;
// the drag's local update (updateFaceNormals) shares that blind spot.
class EditRegion {
public:
    // Before the edit: faces of the mesh, and edges, whose faces join in.
    // Elements not at their index in the mesh are passed over.
    void takeBefore(InnerShape& mesh, const Array<Geometry*>& elements);
    // After the edit: faces it made or reshaped.
    void takeAfter(const Array<Face*>& list);
    bool isEmpty() const { return named.isEmpty() && centres.isEmpty() && !spansMesh; }

    // Once the edit has run and the elements past counts (faces, edges,
    // vertices at the opening) carry their indices: gathers the region of
    // the mesh as it stands. Answers false when an element of it is not at
    // its index (the edit broke its promise), or when the edit named a good
    // part of the mesh, and then gathers nothing.
    bool settle(InnerShape& mesh);

    // After settle. Faces in index order: those named that are still in the
    // mesh and every face at a centre.
    const Array<Face*>& faces() const { return around; }
    // The centres still in the mesh; the only vertices whose normals change.
    const Array<Vertex*>& vertices() const { return liveCentres; }
    // Whether every face at every centre was found (see above).
    bool fansWhole() const { return whole; }
    // Whether a face, an edge of one or a corner vertex in the region is hidden.
    bool holdsHidden() const;

private:
    Array<Face*> named;
    Array<Vertex*> centres;
    Array<char> centreClosed;
    // Faces found round the centres before the edit: the walks after it
    // start from those that are left.
    Array<Face*> seeds;
    Array<Face*> around;
    Array<Vertex*> liveCentres;
    bool whole = true;
    bool spansMesh = false;
};
