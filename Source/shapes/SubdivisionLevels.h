// The stack of Catmull-Clark levels of a shape. Level 0 is the shape's own
// mesh; every higher level is a bare mesh whose vertices are stencils of the
// level below. Topology and stencils are built only when a level is built or
// rebuilt; moving base vertices re-applies the stencils and nothing else.
#pragma once

#include "core/Array.h"
#include "core/Face.h"
#include "shapes/LevelEvaluation.h"
#include "shapes/LevelNormals.h"
#include "shapes/LevelRows.h"
#include "shapes/LevelView.h"

#include <vector>

class Edge;
class InnerShape;
class Matrix4;
class Shape;
class Vertex;

// The first child on a level of one base face, and the base face's corner
// count: the children are cornerCount x 4^(level - 1) consecutive faces.
struct FaceChildren {
    Face* base = nullptr;
    Face* firstChild = nullptr;
    int cornerCount = 0;
};

// One level with its maps from base elements, one entry per base element in
// base order. The children of a base edge (2^level) and of a base face run
// consecutively in the level's arrays, so the first child finds them all.
class LevelRecord {
public:
    LevelRecord() = default;
    LevelRecord(const LevelRecord&) = delete;
    LevelRecord& operator=(const LevelRecord&) = delete;
    // Recycles the mesh it owns; the base record owns none.
    ~LevelRecord();

    InnerShape* mesh = nullptr;
    bool ownsMesh = false;
    Array<FaceChildren> faceMap;
    Array<PointerPair<Edge>> edgeMap;
    Array<PointerPair<Vertex>> vertexMap;
    // The stencil of every vertex, by its slot in the mesh's vertex list.
    LevelRows rows;
    // Cleared when a patch changes the level's elements or rows.
    LevelEvaluation evaluation { rows };
    LevelNormals normals;
    // The shading mode of the normal update the level missed while below
    // the shown level; -1 while its normals follow its positions.
    int staleNormalsMode = -1;
};

// How a local patch reordered a level, so that caches indexed by vertex and
// face position can follow it without a whole refill: the faces at the
// removed positions left and the rest closed up; the vertices that stood
// from keptVertices on either left or moved into the holes of removed ones;
// then the patch's own vertices and faces were appended.
struct LevelReorder {
    int faceCountBefore = 0;
    int vertexCountBefore = 0;
    int keptVertices = 0;
    Array<int> removedFaces; // former positions, rising
    Array<Vertex*> formerTail; // the vertices at keptVertices .. vertexCountBefore - 1
};

// A base face as it was when the levels last followed the base: the local
// update compares the live faces against these copies to find what changed.
struct FaceSnapshotEntry {
    Face* face = nullptr;
    Face copy;
};

// For each element of a level to be refined, by position, the base element
// it stands for (-1: none). Empty lists stand for level 0, where each
// element is the base element at its own position.
struct LevelKeys {
    Array<int> vertices;
    Array<int> edges;
    Array<int> faces;
};

class LevelPatch;

class SubdivisionLevels {
public:
    SubdivisionLevels();
    SubdivisionLevels(const SubdivisionLevels&) = delete;
    SubdivisionLevels& operator=(const SubdivisionLevels&) = delete;
    ~SubdivisionLevels();

    // The shape whose mesh is level 0; resets to that level alone.
    void setOwner(Shape* owner);

    // --- The stack (SubdivisionStack.cpp).
    // Shows the next level, building it from the shown level when missing
    // (the shape enforces "Max Subdivision Level"). Before level 1 is built,
    // base faces with fewer than three corners leave the base mesh and edges
    // are built where corners lack them. Answers the index now shown, whose
    // positions and normals are current in the shading mode its mesh holds
    // (a built level takes the mode of the level below): the shape does not
    // compute them again.
    int levelUp();
    // Shows the level below; with propagate, first pushes displacement down
    // (see propagateDisplacementDown). Level 0 stays. Answers the index shown;
    // when it changed, the shape's normals have been updated for it.
    int levelDown(bool propagate);
    // Rebuilds as many levels as existed from the base, keeping the shown
    // level and every displacement whose face kept its corners. Leaves the
    // normals of the base and of the shown level, and the shape's vertex
    // arrays, current; level positions are evaluated again only where
    // displacement came back.
    void rebuild();
    // After a base edit: drops levels that hold nothing worth keeping, then
    // patches the rest locally (see patchLevels), or rebuilds them when the
    // base has an edge without faces or the patch cannot be made.
    void update();
    // Only level 0 remains and is shown.
    void reset();
    // Frees every record and the stack's own storage; the next levelUp or
    // setOwner starts over from level 0.
    void release();
    // Destroys the records above level (-1: the shown level) and shows level.
    void dropLevelsAbove(int level);

    int currentLevel() const { return shownLevel; }
    // The highest built level (0 when none).
    int topLevel() const { return records.count > 1 ? records.count - 1 : 0; }
    // The record of a level; null outside the stack. Like every way to a
    // level below (meshAt, meshes, the child lookups, levelVertexOf), it
    // writes the level's pending positions first (see reevaluateLevels).
    LevelRecord* record(int level) const
    {
        LevelRecord* found = storedRecord(level);
        if (found)
            found->evaluation.writePendingPositions();
        return found;
    }
    // The mesh of a level; the owner shape outside the stack.
    InnerShape* meshAt(int level) const;
    InnerShape* currentMesh() const { return meshAt(shownLevel); }
    // Every level's mesh, level 0 first.
    void meshes(Array<InnerShape*>& out) const;
    // Writes the positions every level holds pending.
    void writePendingPositions() const;

    // --- Lookups from base elements to their children (SubdivisionStack.cpp).
    // Out of range (no such level, base element or built child) the count is
    // 0 and the pointer is that of the base array.
    static int childEdgeCountAt(int level);
    int childFaceCountAt(int baseFaceIndex, int level) const;
    Face** childFacesAt(int baseFaceIndex, int level, int& count) const;
    Face** childFacesOf(const Face* baseFace, int level, int& count) const;
    Edge** childEdgesAt(int baseEdgeIndex, int level, int& count) const;
    Edge** childEdgesOf(const Edge* baseEdge, int level, int& count) const;
    // The counterpart of a base vertex on a level (the vertex itself on
    // level 0); null when the level or the vertex is not in the stack.
    Vertex* levelVertexOf(const Vertex* baseVertex, int level) const;
    // A level above 0 by slot, for readers that keep nothing of it across
    // an edit (LevelView.cpp).
    LevelView view(int level) const;

    // --- Drawing and picking a level (LevelDraw.cpp).
    // A level is named by its index, level 0 being the owner's mesh as the
    // owner draws it; a run of children by its base element's index, with
    // nothing drawn where the child lookups find none. Everything is drawn
    // as the level stands, in the current colour unless one is given, and
    // hidden faces are left out as the mesh's own draws leave them.
    int levelFaceCount(int level) const;
    // The faces under their materials: an all-quads level through the quad
    // paths (grouped: by the parent quad, for navigation), any other face by
    // face. smooth: with vertex normals, otherwise flat.
    void drawLevelFaces(int level, bool smooth, bool grouped) const;
    // Whether drawLevelFaces binds the materials' textures on the level.
    bool levelShowsTexture(int level) const;
    void setLevelShowsTexture(int level, bool on);
    // Every face in rgb, positions only.
    void drawLevelInColor(int level, const unsigned char* rgb) const;
    void drawLevelEdges(int level) const;
    // Every visible edge in rgb.
    void drawLevelEdgesInColor(int level, const unsigned char* rgb) const;
    void drawLevelPoints(int level) const;
    // The children of a base face flat, with their face normals and
    // texture coordinates.
    void drawFaceChildrenFlat(int baseFaceIndex, int level) const;
    // The children of a base face above level 0 as positions alone, in one
    // GL_QUADS run; answers whether the face has children on the level.
    bool drawFaceChildrenPositions(int baseFaceIndex, int level) const;
    // Face i of the level as positions, nothing when there is none.
    void drawLevelFacePositions(int level, int i) const;
    // The children of a base edge as segments inside the caller's GL_LINES
    // run; visibleOnly skips the hidden ones.
    void sendEdgeChildren(int baseEdgeIndex, int level, bool visibleOnly) const;
    // Where the level puts a base vertex: its counterpart's position, the
    // base vertex's own where it has none.
    const float* shownPosition(const Vertex* baseVertex, int level) const;
    // The hover highlight of a base element on a level above 0: its
    // counterpart point or its children, each followed, with symmetry on,
    // by its mirror partner (see sendPointWithPartner).
    void sendVertexHighlight(const Vertex* baseVertex, int level, bool symmetry) const;
    void sendEdgeChildrenHighlight(int baseEdgeIndex, int level, bool symmetry) const;
    void drawFaceChildrenHighlight(int baseFaceIndex, int level, bool symmetry) const;

    // --- Refinement (SubdivisionRefine.cpp).
    // Builds the level above input into record and answers the new mesh.
    // Requires: every input face has at least three corners and every corner
    // its edge, all listed by the input (a whole level 0 is checked, and
    // refused with null, nothing created); the record's maps hold one entry
    // per base element with null children; keys name the base element of
    // each input element. Sets the border and crease bits of the input
    // vertices and edges. Creates a pooled mesh owned by the record.
    // inputIsPart: the input's edges also list faces of a larger mesh (a
    // patch of the base); only the input's own faces count, and the faces
    // outside are never read.
    static InnerShape* refine(InnerShape& input, LevelRecord& record, const LevelKeys& keys, bool inputIsPart = false);
    // Positions of a level's vertices from their rows (the level below must
    // be current) plus displacement.
    void reevaluatePositions(int level);
    // reevaluatePositions of levels 1 up to top, in rising order; each
    // level reads the one below from its fresh sums where it can. A level
    // below both top and the shown level whose last pass met no
    // displacement keeps its positions pending in those sums instead of
    // writing its vertices, which only the shown level needs at once: they
    // are written when anything reaches the level (record and the other
    // accessors), reads the level below through it, or clears its rows.
    void reevaluateLevels(int top);
    // The face and vertex normals of a level above 0 in the given shading
    // mode, as InnerShape::updateNormals computes them.
    void updateLevelNormals(int level, int mode);
    // Only the shown level's normals are drawn, so normal updates compute
    // them alone: every level below is marked stale in mode instead, and
    // gets its normals when it is shown or read again (updateStaleNormals).
    void markNormalsStale(int level, int mode);
    bool hasStaleNormals(int level) const;
    // updateLevelNormals in the mode a marked level missed; nothing for a
    // level whose normals are current. Every reader of a level that may lie
    // below the shown one calls it first.
    void updateStaleNormals(int level);
    // updateLevelNormals of the shown level; the levels below are marked.
    void updateShownLevelNormals(int mode);
    // reevaluateLevels up to the shown level, with the shown level's
    // normals in the same pass over its vertices where its tables allow;
    // the levels below are marked, and left pending as reevaluateLevels
    // leaves them.
    void reevaluateLevelsWithShownNormals(int mode);
    // After the corners of the listed faces of a level moved: the normals
    // updateLevelNormals would change, recomputed around those faces alone
    // (or over the whole level where their fans cannot be walked or its
    // normals are stale). The vertices whose normals were written are
    // appended to renormalised; answers false, appending nothing, when the
    // whole level was done.
    bool updateLevelNormalsAround(int level, const Array<Face*>& faces, int mode, Array<Vertex*>& renormalised);
    // The shown level's normals already follow its positions in mode, and
    // the levels below are marked, as the patch leaves them: the shape's
    // next whole normal update without positions skips the levels.
    // Forgotten by that update, the next partial one and every change of
    // the shown level or of displacement.
    void markLevelNormalsCurrent(int mode);
    // Whether marked for the shown level and mode; forgets the mark.
    bool takeLevelNormalsCurrent(int mode);
    // Each listed vertex of the level alone at its row's sum plus its
    // displacement, the floats reevaluatePositions gives it; the level
    // below must be current. Nothing outside 1 .. topLevel().
    void evaluateLevelVertices(int level, const Array<Vertex*>& vertices);
    // The stencil of vertex slot of the level as its row lists it: terms
    // over the level below, then face points of the level
    // (kStencilExpandSource); the parent's term carries kStencilParent.
    // Nothing outside 1 .. topLevel() or past the level's vertices.
    void stencilOf(int level, int slot, Array<StencilTerm>& out) const;
    // A vertex's position in the mesh's list; renumbers the mesh when an
    // edit left the vertex's index stale. Requires a listed vertex.
    static int vertexSlotOf(const InnerShape& mesh, const Vertex* vertex);

    // --- Displacement (SubdivisionDisplacement.cpp).
    // Bakes the shape shown on level from into the levels down to level to,
    // under the "Propagate Displacement" settings: each vertex point moves
    // its parent, then every level in between keeps its shape as
    // displacement over the new lower positions.
    void propagateDisplacementDown(int from, int to);
    // Whether a vertex of a level above 0 holds a displacement vector other
    // than (0, 0, 0).
    bool holdsDisplacement() const;

    // --- Displacement by level and vertex index (LevelDisplacementAccess.cpp).
    // Levels are reached from outside by (level, index) alone, so nothing
    // kept across edits points into a level. Indices are creation order; a
    // level outside 1 .. topLevel() has no vertices.
    int levelVertexCount(int level) const;
    // Whether vertex i of the level holds a displacement vector (a zero one
    // counts); vector is that vector, (0, 0, 0) when there is none.
    // Requires i < levelVertexCount(level).
    bool displacementAt(int level, int i, Point3D& vector) const;
    // Gives vertex i the vector and puts it at its stencil sum plus the
    // vector, from the level below as it stands. Requires i <
    // levelVertexCount(level).
    void setDisplacementAt(int level, int i, const Point3D& vector);
    // Every vertex of the level that holds a vector takes startVectors[i]
    // transformed (a turn or scale: translation would move the vectors).
    // Positions are left for the caller's evaluation of the levels, which
    // must follow. Nothing when startVectors does not hold one vector per
    // vertex of the level.
    void transformDisplacement(int level, const Array<Point3D>& startVectors, const Matrix4& transform);
    // Appends the index of each corner vertex of the base face's children on
    // the level once, in child and corner order; nothing outside 1 ..
    // topLevel(). Overwrites the number fields of those vertices.
    void levelVertexSlotsOfBaseFace(const Face* baseFace, int level, Array<int>& out) const;

    // --- The shown level as a mesh of its own (LevelCopy.cpp).
    // A level's surface as one mesh, for a command that reads it whole once
    // (a boolean, an extrusion or lathe source, a curve to reduce, a normal
    // map drawn in its texture layout). Level 0, or a level not built, is
    // the owner's mesh itself. Good while the stack and the base stay as
    // they are; readers write number fields only.
    class LevelSurface {
    public:
        LevelSurface(const SubdivisionLevels& levels, int level);
        // The level the shape shows.
        explicit LevelSurface(const Shape& shape);
        LevelSurface(const LevelSurface&) = delete;
        LevelSurface& operator=(const LevelSurface&) = delete;
        const InnerShape& mesh() const { return *surface; }

    private:
        const InnerShape* surface;
    };
    // The shown level's vertices, edges and faces move into out, which must
    // be empty, as plain elements: without stencils, displacement, face
    // lists or refinement marks, mirror partners kept. Only level 0 remains
    // and is shown. On level 0 nothing changes.
    void takeShownLevelAsMesh(InnerShape& out);

    // --- What every level takes from the owner (LevelUpkeep.cpp).
    // Each of these reaches levels 1 .. topLevel() alone; the owner sees to
    // its own mesh.
    void renumberLevelElements();
    void freeLevelVertexLists();
    void setLevelShadingMode(int mode);
    // The owner's symmetry bit and mirror plane on every level.
    void followOwnerSymmetry();
    // Whether the shown level (the owner on level 0) shades smooth.
    bool shownLevelIsSmoothShaded() const;

    // --- Symmetry (SubdivisionMirror.cpp).
    // Pairs the level faces and vertices of every listed base face with
    // those of its mirror-partner face, on every built level; pairs from
    // before are dropped first.
    void buildLevelMirrorPairs(const Array<Face*>& baseFaces);
    // Whether a level element may still hold a mirror partner.
    bool mayHoldMirrorPairs() const { return levelsPaired; }
    // Every level above 0 takes the owner's mirror plane, after the owner's
    // plane moved or was restored.
    void followOwnerMirrorPlane();

    // --- State that follows the base (LevelHidden.cpp, LevelUvs.cpp,
    // LevelRegionUpdate.cpp, LevelSymmetry.cpp).
    enum class HiddenCopy {
        Every, // every child takes its base element's bit
        WhereFirstStale, // only where the first child disagrees (children
                         // take the bit together, so the first tells for all)
        OntoFresh, // a level just built: only the children of hidden elements
    };
    // Each base face's and edge's hidden bit onto its children on the
    // level, and each base vertex's onto its counterpart, as how says; a
    // child's flag is written only where it changes. Answers whether a base
    // element with children there is hidden; false, writing nothing, outside
    // 1 .. topLevel().
    bool copyHiddenFromBase(int level, HiddenCopy how);

    // Corner texture coordinates and material of the children of one base
    // face on the level, from its children on the level below (the face
    // itself on level 1): child (i - 1) mod n of an n-corner parent holds
    // corner i and takes the parent's centre, its two edge midpoints and its
    // material. Only what differs is written; answers whether anything did.
    // Requires 1 <= level <= topLevel().
    bool interpolateLevelUvsOf(int baseFace, int level);
    // interpolateLevelUvsOf for every base face, in base order.
    bool interpolateLevelUvs(int level);
    // The same for a level just built, walked in the order refinement made
    // its faces from the level below, without lookups through the base.
    void interpolateBuiltLevelUvs(int level);

    // How far updateRegion renews the shown level's normals.
    enum class RegionReach {
        // The children's face normals and the vertex normals summed from
        // them alone; the whole level when its normals are stale.
        Inside,
        // What a whole pass would change: also the normals just outside the
        // children that their moved corners change, summed over whole fans.
        Around,
        // The whole level.
        Whole,
    };
    // After the corners of the listed base faces moved (the base's own
    // normals are the caller's): on levels 1 up to the shown one, with
    // positions, the corner vertices of their children are re-derived from
    // the stencils first, level by level; with normals, the levels below the
    // shown one are marked stale in mode and the shown level's normals are
    // renewed as far as reach says. Appends to refreshed, when given, the
    // shown level's vertices whose position or normal was written, for the
    // shape's vertex-array caches. Answers false, appending nothing, when
    // the shown level's normals were renewed whole.
    bool updateRegion(const Array<Face*>& baseFaces, bool normals, bool positions, int mode, RegionReach reach,
        Array<Vertex*>* refreshed);

    // Makes the displacement of the listed vertices of the level and of
    // their mirror partners exact mirror images across the owner's plane (a
    // vertex that is its own partner loses the part across it); a vertex
    // without a vector counts as (0, 0, 0). Each vertex written takes a
    // vector and stands at its stencil sum plus it, from the level below as
    // it stands. Nothing outside 1 .. topLevel(); requires each slot <
    // levelVertexCount(level).
    void symmetrizeDisplacement(int level, const Array<int>& slots);

    // --- Local update (SubdivisionPatch.cpp, SubdivisionRestencil.cpp).
    // True after a local patch until the next rebuild: creases, corners and
    // fixed vertices inside a patched region follow the smooth rules until then.
    bool isOutOfDate() const { return outOfDate; }
    // The base faces as the levels last saw them.
    const Array<FaceSnapshotEntry>& snapshot() const { return faceSnapshot; }
    // After update: when the levels were patched, the base faces whose
    // children are new or whose texture coordinates or material changed,
    // the only children whose own texture coordinates and hidden flags may
    // no longer follow their parents; null when the levels were rebuilt or
    // dropped to the base, which asks for a refresh of every level.
    const Array<Face*>* patchedFaces() const { return patchedWhole ? nullptr : &patched; }

private:
    friend class LevelPatch;

    // Builds the level above the shown one from it.
    int buildNextLevel();
    // After a rebuild that gave no displacement back, what a whole update
    // in mode would have changed and refinement did not leave current.
    void keepRefinedLevels(int mode);
    // The refining part of buildNextLevel: links the shown level to the
    // base, refines it into a new record and shows that; false, changing
    // nothing else, when refine refuses the shown level.
    bool refineShownLevel(bool inputIsPart);
    // Refills faceSnapshot with a copy of every base face, in base order.
    void takeFaceSnapshot();
    // Re-subdivides only the base faces that changed, appeared or vanished
    // since the snapshot and splices them into every level. Requires levels
    // above 0. Sets outOfDate. Answers false, having changed nothing, when
    // the levels cannot be patched (the caller rebuilds them).
    bool patchLevels();
    // New stencils for the children, on every level, of the listed base
    // faces, by the smooth and border rules only; the children of region
    // rim edges, and the counterparts of corners that faces outside the list
    // also use, keep theirs. Re-derives the border bits inside the region.
    void restencilFaces(const Array<Face*>& faces);
    void prepareBaseForRefinement();
    // reevaluatePositions, reading the level below from lower when given,
    // leaving the positions pending where deferWrite allows; answers the
    // evaluation used, null outside the stack.
    const LevelEvaluation* reevaluateLevel(int level, const LevelEvaluation* lower, bool deferWrite = false);
    // The record and mesh as they stand, pending positions left pending:
    // for the whole passes, which replace or read them through the sums.
    LevelRecord* storedRecord(int level) const { return records.isValidIndex(level) ? records[level] : nullptr; }
    InnerShape* storedMesh(int level) const;
    // Makes the vertices of the level below current for a pass that reads
    // them rather than lower's sums.
    void writePendingBelow(int level, const LevelEvaluation& evaluation, const LevelEvaluation* lower) const;
    // reevaluateLevel followed by updateLevelNormals.
    const LevelEvaluation* reevaluateLevelWithNormals(int level, const LevelEvaluation* lower, int mode);
    // evaluateLevelVertices of the corners of the listed faces of the level,
    // each once; corners is scratch.
    void evaluateCorners(int level, const Array<Face*>& faces, Array<Vertex*>& corners);
    // The keys of the shown level from its maps; renumbers the level's
    // elements when a child's index does not give its position.
    void keysOfShownLevel(LevelKeys& keys) const;

    Array<LevelRecord*> records; // entry 0 is &baseRecord
    LevelRecord baseRecord;
    Shape* shape = nullptr;
    int shownLevel = 0;
    Array<FaceSnapshotEntry> faceSnapshot;
    bool outOfDate = false;
    bool patchedWhole = true;
    Array<Face*> patched;
    std::vector<LevelRows> spareRows; // during a rebuild, of the levels still to refine, the highest first
    int normalsCurrentLevel = -1; // -1: no mark
    int normalsCurrentMode = 0;
    bool levelsPaired = false;
};
