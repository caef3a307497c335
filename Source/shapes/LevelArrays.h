// One subdivision level above 0 held as flat arrays by slot: what the level
// needs to be drawn, refined again and evaluated, and nothing per element
// that its base element decides.
//
// Layout. Vertex slots are in creation order: the face points (one per face
// of the level below), the edge points (one per edge), then the vertex
// points (one per vertex). Every face is a quad; the children of a face of
// the level below are consecutive, child l lying around its parent's corner
// l + 1, and a base face's children on any level form one run. Child edges
// 2e and 2e + 1 halve edge e of the level below (from its first end's vertex
// point, then to its second end's); the spokes of each face follow, face by
// face. So the children of a base element are found by arithmetic from its
// first child, and each level's maps are the level below's scaled.
//
// Storage is sized once per build from counts known before refining and is
// kept across rebuilds; nothing is zero-filled that is written whole.
// Everything a base element decides for all its children (material,
// hidden, selection) is asked of the base through faceBase and the maps.
//
// Displacement, mirror partners and corner texture coordinates are
// allocated only while in use.
#pragma once

#include "shapes/LevelRows.h"
#include "shapes/ScratchBuffer.h"
#include "shapes/SlotMarks.h"

#include <cstdint>

class Face;
class InnerShape;
class Matrix4;
class MirrorPlane;
class Point3D;
class Vertex;

// A position or a normal, three floats packed, so that an array of them
// is a vertex array as OpenGL takes it.
struct LevelPoint {
    float x;
    float y;
    float z;
};

// Where the elements of a part of the base, refined on their own, stand in
// a level of the whole: what splicing one of the part's levels needs.
struct PartPlacement {
    int level = 1;
    // Per base face, edge and vertex of the part, its position in the base,
    // which the level's maps already follow.
    Array<int> baseFaces;
    Array<int> baseEdges;
    Array<int> baseVertices;
    // Base edges of the part that faces outside it share, by their position
    // in the part: the level already holds their children.
    Array<int> seamEdges;
    // Per vertex slot of the part's level below, the slot in the level
    // below: baseVertices on level 1, what the splice below answered above.
    const Array<int>* belowSlots = nullptr;
};

// A face of an edge past its first two; only children of an edge that
// more than two base faces share have any.
struct ExtraEdgeFace {
    int edge;
    int face;
};

// What a region pass renews around a list of faces, walked once and kept
// while the level's topology stands (see LevelArrays::topologyStamp).
struct RegionNormals {
    bool walkable = false;
    // Every face around the region's corners.
    Array<int> renewedFaces;
    // The corners of those faces; vertex i's faces, in slot order, are
    // fanFaces [fanEnds[i - 1], fanEnds[i]) (from 0 for the first).
    Array<int> vertices;
    Array<int> fanEnds;
    Array<int> fanFaces;
};

class LevelArrays {
    // The read view and drawing's pass read the arrays in their hot loops.
    friend class LevelView;
    friend class LevelPass;
    // The file-local helpers of the level's own implementation files.
    friend struct LevelArraysAccess;

public:
    enum VertexFlag : uint8_t {
        kVertexBorder = 1, // set while the level is refined: on an edge with fewer than two faces
        kVertexCrease = 2, // set while the level is refined: between two or more crease edges
        kVertexPoint = 4, // the counterpart of a vertex of the level below
        kVertexParent = 8, // its row begins with that vertex (the smooth and crease rules)
        kVertexDead = 16, // freed by a patch, waiting on the free list
        kVertexDisplaced = 32, // holds a displacement vector (a zero one counts)
    };
    enum EdgeFlag : uint8_t {
        kEdgeCrease = 1, // from the parent edge
        kEdgeBorder = 2, // from the parent edge, then by the level's own faces once it is refined
        kEdgeExtraFaces = 4, // more than two faces: the rest in extraEdgeFaces
        kEdgeDead = 8, // freed by a patch, waiting on the free list
    };

    // --- Refinement (LevelArraysRefine.cpp).
    // Level 1 of a whole base mesh, which must have been prepared for
    // refinement as the level stack prepares it. Marks the base's border and
    // crease vertices and border edges, which the crease rules read.
    // Answers false, leaving the arrays empty, when the base holds an
    // element that would lead outside its own lists.
    bool refineFrom(InnerShape& base);
    // Level 1 of a part of a base mesh: some of its faces, with their
    // corners' vertices and edges. Its edges may list faces outside it;
    // only its own count, so an edge it shares with the rest is a border
    // here. The part's elements, which belong to the base, get the part's
    // border and crease bits: the caller puts the base's back.
    bool refinePartFrom(InnerShape& part);
    // The level above below, all of whose faces are quads. Sets below's
    // vertex border and crease flags and its edges' border flags.
    void refineFrom(LevelArrays& below);

    // The faces of an edge in the order they were made.
    int edgeFaceCount(int edge) const;
    template <class Visit> void forEachFaceOf(int edge, Visit visit) const;

    // --- Reading by slot. Counts include dead slots.
    int vertexSlotCount() const { return vertexCount; }
    int edgeSlotCount() const { return edgeCount; }
    int faceSlotCount() const { return faceCount; }
    // Corner k of a face, k in 0 .. 3.
    int faceVertex(int face, int k) const { return faceVertices[4 * size_t(face) + k]; }
    // How many base elements the maps cover.
    int mappedBaseFaceCount() const { return baseFaceCount; }
    int mappedBaseEdgeCount() const { return baseEdgeCount; }
    int mappedBaseVertexCount() const { return baseVertexCount; }
    // A base face's first child face and corner count, a base edge's first
    // child edge, a base vertex's counterpart; -1 where the level holds none.
    int firstChildFace(int baseFace) const { return faceFirstChild[baseFace]; }
    int baseFaceCornerCount(int baseFace) const { return faceCornerCount[baseFace]; }
    int firstChildEdge(int baseEdge) const { return edgeFirstChild[baseEdge]; }
    int counterpartOf(int baseVertex) const { return vertexCounterpart[baseVertex]; }

    // Per vertex slot: its position, normal, flags and row.
    const LevelPoint& position(int slot) const { return positions[slot]; }
    const LevelPoint& normal(int slot) const { return normals[slot]; }
    uint8_t vertexFlagsOf(int slot) const { return vertexFlags[slot]; }
    const LevelRows& stencilRows() const { return rows; }
    // Every slot's position at once, for the rows of the level above.
    const LevelPoint* positionArray() const { return positions.data(); }
    // Per face: corner k's edge (running to corner k + 1), the normal, and
    // the base face whose run holds the face.
    int faceEdge(int face, int k) const { return faceEdges[4 * size_t(face) + k]; }
    const LevelPoint& faceNormal(int face) const { return faceNormals[face]; }
    int baseFaceOf(int face) const { return faceBase[face]; }
    // Per edge: end k (0 or 1), face k (-1 where there is none), flags.
    int edgeVertex(int edge, int k) const { return edgeVertices[2 * size_t(edge) + k]; }
    int edgeFace(int edge, int k) const { return edgeFaces[2 * size_t(edge) + k]; }
    uint8_t edgeFlagsOf(int edge) const { return edgeFlags[edge]; }

    // --- Evaluation and normals (LevelArraysEvaluate.cpp,
    // LevelArraysNormals.cpp, LevelArraysRegionNormals.cpp).
    // A row is summed in one order (terms over the level below, then its
    // face points' sums, which hold no displacement), so a position, and a
    // normal, has the same bits whether the whole level or a list of slots
    // is renewed. Dead vertex slots keep what they hold; dead faces add to
    // no vertex normal and keep their face normal.

    // A live face's unit normal from its corners' positions: the cross
    // product of its diagonals, normalised. Every pass computes it so.
    LevelPoint faceNormalOf(int face) const;
    // faceNormalOf into faceNormals for each listed live face, four at a
    // time, as the whole normal pass computes them.
    void renewFaceNormals(const Array<int>& faces);

    // What level 1's rows read as the level below: the base's vertex
    // positions by list position, gathered into kept, which is meant to be
    // kept from one pass to the next. With slots, only the base positions
    // that the rows of the listed slots read.
    const LevelPoint* gatherBasePositions(
        const InnerShape& base, ScratchBuffer<LevelPoint>& kept, const Array<int>* slots = nullptr) const;
    // Every live vertex, or the listed slots alone, at its row's sum over
    // below (the level below's positions by slot) plus its displacement
    // vector where it holds one. A listed slot takes the floats the whole
    // pass gives it, whatever the list's order and whatever the slots
    // outside it hold: the face points its row reads are summed from their
    // own rows where the list does not hold them. below must hold what the
    // rows read.
    void evaluate(const LevelPoint* below, const Array<int>* slots = nullptr);
    // The face and vertex normals of the whole level, or of the region a
    // plan names: smooth, each vertex normal is the normalised sum of its
    // faces' normals in face order (a mesh's smooth update but for the face
    // normals' rounding); flat, every vertex normal is zero (a mesh's flat
    // update). The region gives, to the bit, what the whole pass would
    // change after the corners of its faces moved; it requires a walkable
    // plan made on this topology.
    void renewNormals(bool smooth, const RegionNormals* region = nullptr);
    // Lists, into plan, every face around the corners of the listed faces
    // and the corners of those faces, each with its fan of faces in slot
    // order: what a region pass renews, walked once so that the steps of a
    // drag walk the level once. Answers false where a corner's faces cannot
    // be walked as one fan across its edges (an edge of more than two
    // faces, a face using the vertex twice): only the whole pass then
    // renews them.
    bool planNormalsAround(const Array<int>& faces, RegionNormals& plan);
    // Each corner slot of the listed live faces once, in the order first met.
    void cornersOf(const Array<int>& faces, Array<int>& corners);

    // --- The local patch (LevelArraysPatch.cpp, LevelArraysRestencil.cpp,
    // LevelArraysPatchRegion.cpp): over the whole stack of levels, so
    // declared in LevelArraysPatch.h.

    // --- Texture coordinates (LevelArraysUvs.cpp).
    // The corner texture coordinates of one base face's children on this
    // level, number level, from their parents: the base face's own corners
    // on level 1, its children on below otherwise (zeros where below holds
    // none). Child (i - 1) mod n of an n-corner parent holds corner i and
    // takes the parent's centre, its two edge midpoints and the corner.
    // cornerUvs is taken, +0 throughout, at the first value that is not;
    // only what differs is written. Answers whether anything was.
    bool interpolateCornerUvsOf(int baseFace, int level, const InnerShape& base, const LevelArrays* below);
    // The same for every base face, as after a build.
    bool interpolateCornerUvs(int level, const InnerShape& base, const LevelArrays* below);
    // Corner k's (u, v, w); zeros where the level holds none.
    LevelPoint cornerUv(int face, int k) const;
    // The faces the held coordinates reach: 0 while none are held, short of
    // faceCount while a patch's new faces still hold +0.
    int cornerUvFaceCount() const { return int(cornerUvs.size() / 4); }

    // --- Mirror partners, copies and displacement (LevelArraysMirror.cpp,
    // LevelArraysCopy.cpp, LevelArraysDisplacement.cpp).
    // What a level's rows read: the base's vertices under level 1, the
    // level below's positions above it.
    struct Below {
        const Vertex* const* vertices = nullptr;
        const LevelPoint* positions = nullptr;
    };

    // The faces of a base face's run on this level, the level-th.
    int faceRunCount(int baseFace, int level) const { return faceCornerCount[baseFace] << (2 * (level - 1)); }

    // Pairs this level's (the level-th) children of every listed base face
    // with those of its mirror partner, as the base's corners pair them.
    // Pairs from before are dropped first, and the arrays stay empty while
    // no pair is made. Answers whether a listed face had a partner to pair.
    bool buildMirrorPairs(int level, const InnerShape& base, const Array<Face*>& listed);
    void dropMirrorPairs();
    // Makes a and b each other's partner. The arrays come at the first
    // pair, every other slot unpaired.
    void pairVertexMirrors(int a, int b);
    void pairFaceMirrors(int a, int b);
    // Whether the arrays are held: some pair was made since the last drop.
    bool holdsMirrorPairs() const { return vertexMirror.data() != nullptr; }
    // The partner's slot, -1 for none.
    int vertexMirrorOf(int slot) const;
    int faceMirrorOf(int face) const;

    // The live elements of this level (the level-th) as pooled elements of
    // out, which must be empty: the shown surface for a command that reads
    // it whole once, or a new control mesh. Vertices stand where the level
    // puts them (displacement included) with the level's normals; faces
    // take their base face's material and their corner texture coordinates
    // (zeros when the level holds none); edges take their crease and border
    // bits and their faces in the order made. The children of hidden base
    // faces and edges and the counterparts of hidden base vertices are
    // hidden, and mirror partners point into out. No rows, displacement or
    // refinement marks go with them.
    void copyInto(int level, InnerShape& out, const InnerShape& base) const;

    // The vectors by vertex slot, for the passes that add them; null while
    // none is held. Only a slot flagged kVertexDisplaced holds one.
    const LevelPoint* displacementVectors() const { return displacement.size() > 0 ? displacement.data() : nullptr; }
    // Whether a vertex holds a vector other than (0, 0, 0).
    bool holdsDisplacement() const { return nonZeroDisplacements > 0; }
    // Whether the vertex holds a vector (a zero one counts); vector is that
    // vector, (0, 0, 0) when there is none.
    bool displacementAt(int slot, Point3D& vector) const;
    // Gives the vertex the vector and puts it at its row's sum plus the
    // vector, from below as it stands; an empty below leaves the position
    // to the caller.
    void setDisplacementAt(int slot, const Point3D& vector, const Below& below);
    // Every vertex that holds a vector takes startVectors[slot] transformed;
    // positions wait for the caller's evaluation. Nothing unless
    // startVectors holds one vector per slot.
    void transformDisplacement(const Array<Point3D>& startVectors, const Matrix4& transform);
    // The vectors of the listed vertices and of their partners made exact
    // mirror images across plane (a vertex that is its own partner loses
    // the part across it); no vector counts as (0, 0, 0). Each listed vertex
    // stands at its row's sum plus its vector afterwards.
    void symmetrizeDisplacement(const Array<int>& slots, const MirrorPlane& plane, const Below& below);
    // Appends each corner slot of the base face's run on this level (the
    // level-th) once, in child and corner order.
    void vertexSlotsOfBaseFace(int baseFace, int level, Array<int>& out) const;
    // The vertex's vector goes with it: for a slot freed by a patch.
    void forgetDisplacement(int slot);
    void forgetEveryDisplacement();
    // Bakes the shape of level from into the levels down to level to
    // (levels[k] is level k, levels[0] unused, base is level 0; from > to
    // >= 0, every level's normals current): each vertex point gives its
    // position and normal to its parent, then every level from max(to, 1)
    // up keeps its shape as displacement over the new lower positions.
    static void propagateDisplacementDown(InnerShape& base, LevelArrays* const* levels, int from, int to);

    // Takes a value no level has held before whenever the level's elements
    // or the links between them change (refining, freeing, splicing): what
    // was derived from the topology holds while the stamp stays. 0 before
    // the first.
    uint64_t topologyStamp() const { return stamp; }
    void renewTopologyStamp();

    // --- Filling (LevelArrays.cpp), for refinement.
    // Forgets what a level built before in this storage held beyond its
    // tables: freed slots, displacement vectors, mirror pairs and texture
    // coordinates. Refinement starts here: fresh level vertices hold no
    // vectors or partners, and texture coordinates come only where the base
    // holds some.
    void reset();
    // Room for the counts, every slot unset, and every edge without faces:
    // positions and flags first, the rest once the points are made, so
    // that it need not be mapped while the step still holds what only the
    // points needed.
    void reservePoints(int vertices);
    void reserveNormalsAndTopology(int edges, int faces);
    void reserveMaps(int baseFaces, int baseEdges, int baseVertices);
    void addEdgeFace(int edge, int face);
    // Orders extraEdgeFaces by edge once every face is added.
    void finishEdgeFaces();

    // --- Freeing and reusing slots (LevelArraysSlots.cpp), for the patch.
    // Nothing moves, so no index of the level above changes.
    // The faces [first, first + count) die (faceBase -1) and their run goes
    // to the free list. Their vertices and edges that no live face uses
    // die too: rows dropped, on the free lists. facesAround and edgesAround
    // list the live faces and the edges on no face that may share a vertex
    // with the run; an edge of the run keeps its live faces and dies with
    // its last.
    void freeFaceRun(int first, int count, const Array<int>& facesAround, const Array<int>& edgesAround);
    // A freed slot, or a new one past the end; either is unset.
    int takeVertexSlot();
    int takeEdgeSlot();
    // The first face of a freed run of exactly count faces, or of count new
    // faces past the end.
    int takeFaceRun(int count);
    bool isDeadFace(int face) const { return faceBase[face] < 0; }
    // count new edges past the end, one run: the children of a base edge
    // are found from the first.
    int takeEdgeRun(int count);

    // --- Splicing a refined part (LevelArraysSplice.cpp), once the runs
    // of its faces are freed. The children of its seam edges, and their
    // ends, are the level's own, which keep their rows; everything else of
    // the part takes slots here, with its rows, positions, normals and
    // flags, and the maps name it. Answers, per vertex slot of the part,
    // the level's slot; empty when the placement leads outside the part or
    // the maps.
    Array<int> splice(const LevelArrays& part, const PartPlacement& placement);
    // The maps name the children a splice or a patch placed: a base face's
    // run and corner count, a base edge's run, a base vertex's counterpart.
    void placeFaceRun(int baseFace, int first, int cornerCount)
    {
        faceFirstChild[baseFace] = first;
        faceCornerCount[baseFace] = cornerCount;
    }
    void placeEdgeRun(int baseEdge, int first) { edgeFirstChild[baseEdge] = first; }
    void placeCounterpart(int baseVertex, int slot) { vertexCounterpart[baseVertex] = slot; }
    // The maps cover the counts given, so that the patch follows a new base
    // order where the maps lie. Every entry held stays readable where it
    // stands, also past a smaller count, until the place setters write
    // over it; entries past the counts held are unset.
    void resizeBaseMaps(int baseFaces, int baseEdges, int baseVertices);
    // How many freed slots wait to be taken again.
    int freeVertexCount() const { return freeVertices.count; }
    int freeEdgeCount() const { return freeEdges.count; }

private:
    // Per vertex slot.
    ScratchBuffer<LevelPoint> positions;
    ScratchBuffer<LevelPoint> normals;
    LevelRows rows;
    ScratchBuffer<uint8_t> vertexFlags;

    // Per face: 4 corners each, corner k's edge running to corner k + 1.
    ScratchBuffer<int> faceVertices;
    ScratchBuffer<int> faceEdges;
    ScratchBuffer<LevelPoint> faceNormals;
    ScratchBuffer<int> faceBase; // the base face whose run holds the face

    // Per edge.
    ScratchBuffer<int> edgeVertices; // 2 each
    ScratchBuffer<int> edgeFaces; // 2 each, -1 where there is none
    ScratchBuffer<uint8_t> edgeFlags;

    int vertexCount = 0;
    int edgeCount = 0;
    int faceCount = 0;

    // Per base element: the first child face and the corner count of each
    // base face (its run holds cornerCount x 4^(level - 1) faces), the first
    // of each base edge's 2^level children, and each base vertex's
    // counterpart.
    int baseFaceCount = 0;
    int baseEdgeCount = 0;
    int baseVertexCount = 0;
    ScratchBuffer<int> faceFirstChild;
    ScratchBuffer<int> faceCornerCount;
    ScratchBuffer<int> edgeFirstChild;
    ScratchBuffer<int> vertexCounterpart;

    // Held only while in use; empty otherwise. Per vertex and face slot,
    // the mirror partner's slot, -1 for none, kept pairwise.
    ScratchBuffer<int> vertexMirror;
    ScratchBuffer<int> faceMirror;
    void holdMirrorArrays();
    // Held only while in use; empty otherwise. Per vertex slot, the vector
    // of each vertex flagged kVertexDisplaced, kept by the displacement
    // setters.
    ScratchBuffer<LevelPoint> displacement;

    uint64_t stamp = 0;
    // Per face, its four corners' texture coordinates (u, v, w), held only
    // once one of them is not +0.
    ScratchBuffer<LevelPoint> cornerUvs;
    // By edge, then in the order made.
    Array<ExtraEdgeFace> extraEdgeFaces;
    // Scratch of the region passes, sized on first use and clear between
    // passes.
    SlotMarks vertexMarks;
    SlotMarks faceMarks;
    // Kept by freeFaceRun, the takers and reset alone, so that a slot is
    // listed free exactly while it is dead.
    Array<int> freeVertices;
    Array<int> freeEdges;
    // Kept by freeFaceRun and takeFaceRun alone, so that a run is listed
    // free exactly while its faces are dead.
    struct FaceRun {
        int first;
        int count;
    };
    Array<FaceRun> freeFaceRuns;
    // How many vertices hold a vector other than (0, 0, 0), kept by the
    // displacement setters alone (holdsDisplacement reads it).
    int nonZeroDisplacements = 0;

    bool refineFromMesh(InnerShape& mesh, bool inputIsPart);
    // Forgets the edge's dead faces; answers how many live ones it keeps.
    int dropDeadFaces(int edge);
    // The extra faces of an edge: [first, last) of extraEdgeFaces.
    void extraFacesOf(int edge, int& first, int& last) const;
};

template <class Visit> void LevelArrays::forEachFaceOf(int edge, Visit visit) const
{
    for (int k = 0; k < 2; ++k)
        if (edgeFaces[2 * size_t(edge) + k] >= 0)
            visit(edgeFaces[2 * size_t(edge) + k]);
    if (!(edgeFlags[edge] & kEdgeExtraFaces))
        return;
    int first = 0, last = 0;
    extraFacesOf(edge, first, last);
    for (int i = first; i < last; ++i)
        if (extraEdgeFaces[i].face >= 0)
            visit(extraEdgeFaces[i].face);
}
