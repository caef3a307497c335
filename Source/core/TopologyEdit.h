// The scope every edit of a mesh's topology runs in, so that the work that
// follows each edit is written once and always runs in the same order.
#pragma once

#include "core/Array.h"
#include "core/EditRegion.h"
#include "core/LargeStorage.h"

class Face;
class Geometry;
class InnerShape;

// Opening marks the mesh changed (what reads the change counter, the draw
// lists and the vertex-to-face table among them, builds itself anew).
// Closing runs, in this order and for what the edit asked:
//   1. mirror pairs derived anew, when symmetry is on (pairMirrors);
//   2. corner texture coordinates repaired on the faces the edit made
//      (repairUvsOf);
//   3. the levels updated, or rebuilt whole (rebuildLevels);
//   4. the normals in the effective mode, unless the caller updates them
//      itself (leaveNormals);
//   5. the mesh's lookups patched round the region, when it named one.
// Levels come after the pairs, so they take their mirror pairs from the
// base as the edit left it.
// An edit that names its region (touches, made) has steps 3 and 4 renew
// that region, with symmetry off and levels updated rather than rebuilt;
// the result is the same to the bit as a whole pass.
class TopologyEdit {
public:
    explicit TopologyEdit(InnerShape& mesh);
    ~TopologyEdit();
    TopologyEdit(const TopologyEdit&) = delete;
    TopologyEdit& operator=(const TopologyEdit&) = delete;

    void pairMirrors() { pairs = true; }
    void repairUvsOf(const Array<Face*>& list) { uvFaces.appendAll(list); }
    // Most of the mesh changed: a local update would re-subdivide nearly
    // everything, so every level is made anew instead.
    void rebuildLevels() { rebuild = true; }
    // The caller refreshes the normals afterwards (a tool's opening move,
    // or an edit whose normals need a wider pass than this mesh).
    void leaveNormals() { normals = false; }
    // Before the edit runs, and before it marks faces (face numbers are
    // overwritten): the faces and edges of the mesh it works on, when it
    // changes nothing beyond their region (EditRegion.h).
    void touches(const Array<Geometry*>& elements) { region.takeBefore(mesh, elements); }
    void touches(const Array<Face*>& faces);
    // Once it has run: the faces it made or reshaped.
    void made(const Array<Face*>& list) { region.takeAfter(list); }

private:
    // The region settled on the mesh as the edit left it, or null when the
    // closing steps must pass over the whole mesh.
    const EditRegion* settledRegion();

    // Declared first, so that it closes last: the tables the closing steps
    // free are then handed back too.
    large_storage::KeptBlocksScope keptBlocks;
    InnerShape& mesh;
    Array<Face*> uvFaces;
    EditRegion region;
    int openingChangeCount;
    int openingFaces;
    int openingEdges;
    int openingVertices;
    bool pairs = false;
    bool rebuild = false;
    bool normals = true;
};
