// The stack of Catmull-Clark levels of a shape.
//
// WHAT IS STORED. Level 0 is the shape's own mesh (Vertex, Edge and Face
// objects). Each level above is one LevelArrays, flat arrays by slot:
//   vertices  position, normal, flags, and a row: the stencil over the level
//             below (own parent first, neighbours, then face points of the
//             same level), written once when the level is built (LevelRows);
//   faces     four corner vertices and edges each, face normal, the base face
//             whose run holds it;
//   edges     two ends, two faces (more in a side list), crease and border;
//   maps      per base face, edge and vertex: its first child face, first
//             child edge and counterpart vertex, so the children of a base
//             element are one run found by arithmetic;
//   in use    displacement vectors, mirror partners, corner texture
//             coordinates, held only while something has them.
// Slots freed by a patch go on free lists and are reused by the next one.
// Every reader, on every level including 0, goes through a LevelView: one
// way to read positions, faces, runs and counterparts whatever the level.
//
// WHICH ROUTE RUNS ON WHICH EDIT. One refinement rule set (crease_rules)
// serves both the whole build and the patch, so a patched level holds the
// terms a rebuild holds.
//   level up          refine the shown level into a new LevelArrays
//                     (RefinementInput, RefinementPoints) and show it,
//                     after a rebuild where a patch left the slots out of
//                     creation order, whose order refinement sums in;
//   vertices moved    follow(): the rows are summed again, over the region's
//                     corner slots on levels 1 .. shown (a drag step) or
//                     whole; displacement is added to the sum;
//   topology edited   update(): the faces changed since the snapshot are
//                     re-subdivided and spliced into every level, their rows
//                     re-stencilled with the full rules (patchLevels); a
//                     rebuild instead where the base has an edge without
//                     faces or the patch cannot be made;
//   creases changed,  rebuild(): every level from the base again, keeping
//   Refine Control    displacement whose face kept its corners (the new
//   Mesh              control mesh lists the level's slots, which a patch
//                     leaves out of creation order: slotsInCreationOrder).
// A save reads the levels as they stand: level vertex indices in files are
// creation order, which Shape::levelVerticesInCreationOrder finds.
// Normals are renewed on the shown level alone, around the region where its
// fans can be walked, whole otherwise; the levels below are marked stale.
//
// WHAT IS KEPT BETWEEN PASSES (LevelUpkeep, renewed by follow()):
//   stale modes       per level, the shading mode a lower level missed; the
//                     level is renewed when it is shown or read;
//   shown current     the shown level's normals a patch just renewed, so the
//                     edit's own whole update skips them once;
//   base positions    the base as level 1's rows read it, gathered whole or
//                     only where a drag's rows read;
//   region plan       a drag's corner slots per level and normal fans, kept
//                     while its faces, the shown level and every level's
//                     topologyStamp stand.
// The face snapshot and the seen edges and vertices are what the patch
// compares the live base with to find what changed.
#pragma once

#include "core/Array.h"
#include "core/Face.h"
#include "shapes/FaceSnapshot.h"
#include "shapes/LevelArrays.h"
#include "shapes/LevelUpkeep.h"
#include "shapes/LevelView.h"

#include <vector>

struct PatchBaseOrder;
struct VertexFaceRuns;

class Edge;
class EditRegion;
class InnerShape;
class Matrix4;
class Shape;
class Vertex;

// One level above 0: its arrays, whose maps lead from base elements by
// their position in the base the levels were made from.
struct LevelRecord {
    LevelArrays arrays;
    // The shading mode the level takes from the shape; refinement computes
    // vertex normals only when it is smooth.
    int shadingMode = 0;
};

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
    // level and every displacement whose face kept its corners, and each
    // level's storage. Leaves the normals of the base and of the shown level
    // current; level positions are evaluated again only where displacement
    // came back.
    void rebuild();
    // After a base edit: drops levels that hold nothing worth keeping, then
    // patches the rest locally (see patchLevels), or rebuilds them when the
    // base has an edge without faces or the patch cannot be made. region:
    // what the edit named as all it changed (EditRegion.h), null when it
    // named nothing; only its faces are compared with the snapshot. With
    // only the base left, renumbers it unless there is a region (its edit
    // left the indices current).
    void update(const EditRegion* region = nullptr);
    // Only level 0 remains and is shown.
    void reset();
    // Frees every record and the stack's own storage; the next levelUp or
    // setOwner starts over from level 0.
    void release();
    // Destroys the records above level (-1: the shown level); a shown level
    // above it becomes level.
    void dropLevelsAbove(int level);

    int currentLevel() const { return shownLevel; }
    // The highest built level (0 when none).
    int topLevel() const { return records.count > 1 ? records.count - 1 : 0; }
    // The record of a level above 0; null outside 1 .. topLevel().
    LevelRecord* record(int level) const { return level >= 1 ? storedRecord(level) : nullptr; }
    // A level's arrays; null outside 1 .. topLevel().
    const LevelArrays* arrays(int level) const
    {
        const LevelRecord* found = record(level);
        return found ? &found->arrays : nullptr;
    }

    // --- Lookups from base elements to their children (SubdivisionStack.cpp).
    // Base elements are named by their position in the base the levels were
    // last made from or patched to follow (the base's own order once
    // renumbered). On level 0 each is its own run of one. Out of range (no
    // such level or base element, or no children) the run is empty.
    static int childEdgeCountAt(int level);
    LevelRun faceRunOf(int baseFace, int level) const;
    LevelRun edgeRunOf(int baseEdge, int level) const;
    // The counterpart's slot (the base vertex's own position on level 0);
    // -1 where there is none.
    int vertexOf(int baseVertex, int level) const;
    // The position in the base the maps follow of a base face, by its index
    // where that still names it, otherwise by a search; -1 when the levels
    // do not know it.
    int baseFaceSlotOf(const Face* baseFace) const;
    int baseVertexSlotOf(const Vertex* baseVertex) const;
    // A level by slot (level 0 the owner's mesh), for readers that keep
    // nothing of it across an edit (LevelView.cpp).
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
    // A level smooth under the default material: above level 0 straight
    // from its position, normal and corner arrays.
    void drawLevelFastSmooth(int level) const;
    // Every face in rgb, positions only.
    void drawLevelInColor(int level, const unsigned char* rgb) const;
    void drawLevelEdges(int level) const;
    // Every visible edge in rgb.
    void drawLevelEdgesInColor(int level, const unsigned char* rgb) const;
    void drawLevelPoints(int level) const;
    // The children of a base face flat, with their face normals and
    // texture coordinates.
    void drawFaceChildrenFlat(int baseFaceIndex, int level) const;
    // The children of a base face as positions alone, in one GL_QUADS run
    // (on level 0 the face itself, tessellated where it needs it); answers
    // whether the face has children on the level.
    bool drawFaceChildrenPositions(int baseFaceIndex, int level) const;
    // Face i of the level as positions, nothing when there is none.
    void drawLevelFacePositions(int level, int i) const;
    // Every visible base edge where the level puts it, as one GL_LINES run:
    // the edge itself on level 0, its children above.
    void drawBaseEdges(int level) const;
    // The children of a base edge as segments inside the caller's GL_LINES
    // run; visibleOnly skips the hidden ones.
    void sendEdgeChildren(int baseEdgeIndex, int level, bool visibleOnly) const;
    // Where the level puts a base vertex: its counterpart's position, the
    // base vertex's own where it has none.
    const float* shownPosition(const Vertex* baseVertex, int level) const;
    // The hover highlight of a base element on a level: its counterpart
    // point or its children (the element itself on level 0), each followed,
    // with symmetry on, by its mirror partner (see sendPointWithPartner).
    void sendVertexHighlight(const Vertex* baseVertex, int level, bool symmetry) const;
    void sendEdgeChildrenHighlight(int baseEdgeIndex, int level, bool symmetry) const;
    void drawFaceChildrenHighlight(int baseFaceIndex, int level, bool symmetry) const;

    // --- Evaluation and normals (SubdivisionEvaluate.cpp, LevelRegionUpdate.cpp).
    // After an edit of the base: renews what the change reaches on the
    // levels and marks or forgets what the levels keep (LevelUpkeep), the
    // base's own normals being the caller's. Positions of levels 1 up to the
    // shown one follow, level by level, over the region's corners or whole;
    // normals are renewed on the shown level alone, around the region where
    // its fans can be walked and its normals are current, whole otherwise,
    // and the levels below are marked stale in the mode. Levels above the
    // shown one are left as they are.
    void follow(const LevelChange& change);
    // Positions of a level's vertices, or of the listed slots alone, from
    // their rows (what the rows read on the level below must be current)
    // plus displacement. Nothing outside 1 .. topLevel().
    void reevaluatePositions(int level, const Array<int>* slots = nullptr);
    // reevaluatePositions of levels 1 up to top, in rising order, each
    // reading the positions the one below just took.
    void reevaluateLevels(int top);
    // The face and vertex normals of a level above 0 in the given shading
    // mode, as InnerShape::renewNormals computes them; the level is then
    // current.
    void updateLevelNormals(int level, int mode);
    // Whether a level's normals missed an update while it lay below the
    // shown one.
    bool hasStaleNormals(int level) const;
    // updateLevelNormals in the mode a stale level missed; nothing for a
    // level whose normals are current. Every reader of a level that may lie
    // below the shown one calls it first.
    void updateStaleNormals(int level);
    // The stencil of vertex slot of the level as its row lists it: terms
    // over the level below, then face points of the level
    // (kStencilExpandSource); the parent's term carries kStencilParent.
    // Nothing outside 1 .. topLevel() or past the level's vertices.
    void stencilOf(int level, int slot, Array<StencilTerm>& out) const;

    // --- Displacement (SubdivisionDisplacement.cpp).
    // Bakes the shape shown on level from into the levels down to level to,
    // under the "Propagate Displacement" settings: each vertex point moves
    // its parent, then every level in between keeps its shape as
    // displacement over the new lower positions.
    void propagateDisplacementDown(int from, int to);
    // Whether a vertex of a level above 0 holds a displacement vector other
    // than (0, 0, 0).
    bool holdsDisplacement() const;
    // Whether a level above 0 keeps room for vectors: false means no vertex
    // holds one, not even a zero one.
    bool mayHoldVectors() const;
    // Every level above 0 loses its vectors; positions wait for the caller.
    void forgetEveryVector();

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
    // The vector alone; the position waits for the caller's evaluation.
    void storeDisplacementAt(int level, int i, const Point3D& vector);
    // setDisplacementAt when held; otherwise vertex i holds no vector from
    // now on and stands at its stencil sum. What displacementAt answered is
    // thus given back exactly.
    void restoreDisplacementAt(int level, int i, bool held, const Point3D& vector);
    // Every vertex of the level that holds a vector takes startVectors[i]
    // transformed (a turn or scale: translation would move the vectors).
    // Positions are left for the caller's evaluation of the levels, which
    // must follow. Nothing when startVectors does not hold one vector per
    // vertex of the level.
    void transformDisplacement(int level, const Array<Point3D>& startVectors, const Matrix4& transform);
    // Appends the slot of each corner vertex of the base face's children on
    // the level once, in child and corner order; nothing outside 1 ..
    // topLevel() or for a face the levels do not know.
    void levelVertexSlotsOfBaseFace(const Face* baseFace, int level, Array<int>& out) const;

    // --- The shown level as a mesh of its own (LevelCopy.cpp; a level read
    // whole as one mesh is a LevelSurface).
    // The shown level's surface becomes out, which must be empty, as plain
    // elements: without rows, displacement, face lists or refinement marks,
    // mirror partners kept. Only level 0 remains and is shown. On level 0
    // nothing changes.
    void takeShownLevelAsMesh(InnerShape& out);

    // --- The shading mode every level takes from the owner (SubdivisionEvaluate.cpp).
    // Levels 1 .. topLevel() alone; the owner sees to its own mesh.
    void setLevelShadingMode(int mode);
    // Whether the shown level (the owner on level 0) shades smooth.
    bool shownLevelIsSmoothShaded() const;

    // --- Symmetry (SubdivisionMirror.cpp).
    // Pairs the level faces and vertices of every listed base face with
    // those of its mirror-partner face, on every built level; pairs from
    // before are dropped first.
    void buildLevelMirrorPairs(const Array<Face*>& baseFaces);
    // Whether a level element may still hold a mirror partner.
    bool mayHoldMirrorPairs() const { return levelsPaired; }

    // --- State that follows the base (LevelUvs.cpp, LevelRegionUpdate.cpp,
    // LevelSymmetry.cpp). Hidden and selected bits and materials are the
    // base elements' own: levels hold none.
    // Corner texture coordinates of the children of one base face on the
    // level, from its children on the level below (the face itself on level
    // 1): child (i - 1) mod n of an n-corner parent holds corner i and takes
    // the parent's centre, its two edge midpoints and the corner. Only what
    // differs is written; answers whether anything did. Nothing outside
    // 1 .. topLevel().
    bool interpolateLevelUvsOf(int baseFace, int level);
    // interpolateLevelUvsOf for every base face, in base order.
    bool interpolateLevelUvs(int level);

    // Makes the displacement of the listed vertices of the level and of
    // their mirror partners exact mirror images across the owner's plane (a
    // vertex that is its own partner loses the part across it); a vertex
    // without a vector counts as (0, 0, 0). Each vertex written takes a
    // vector and stands at its stencil sum plus it, from the level below as
    // it stands. Nothing outside 1 .. topLevel(); requires each slot <
    // levelVertexCount(level).
    void symmetrizeDisplacement(int level, const Array<int>& slots);

    // --- Local update (SubdivisionPatch.cpp).
    // False after a local patch until the next rebuild: the patch puts new
    // children in freed or appended slots, so the levels' slots no longer
    // run in creation order, which level vertex indices (displacement by
    // index, a level taken as a mesh) follow. The patched levels hold what
    // a rebuild holds.
    bool slotsInCreationOrder() const { return !slotsReordered; }
    // The base faces as the levels last saw them.
    const FaceSnapshot& snapshot() const { return faceSnapshot; }
    // After update: when the levels were patched, the base faces whose
    // children are new or whose texture coordinates or material changed,
    // the only children whose own texture coordinates and hidden flags may
    // no longer follow their parents; null when the levels were rebuilt or
    // dropped to the base, which asks for a refresh of every level.
    const Array<Face*>* patchedFaces() const { return patchedWhole ? nullptr : &patched; }

    // For the next update after an edit that named its region: the shape's
    // faces at each base vertex as they stood when the edit opened, when
    // it kept them current then (else null), which spare the patch passes
    // over the whole base.
    void takeFacesBefore(const VertexFaceRuns* runs) { openingFaceRuns = runs; }

private:
    friend class LevelView;
    friend class LevelSurface;

    // Builds the level above the shown one from it.
    int buildNextLevel();
    // After a rebuild that gave no displacement back, what a whole update
    // in mode would have changed and refinement did not leave current.
    void keepRefinedLevels(int mode);
    // The refining part of buildNextLevel: refines the shown level into a
    // new record and shows that; false, changing nothing else, when the base
    // holds an element that would lead refinement outside its lists.
    bool refineShownLevel();
    // Refills faceSnapshot with a copy of every base face, in base order.
    void takeFaceSnapshot();
    // Re-subdivides only the base faces that changed, appeared or vanished
    // since the snapshot and splices them into every level. Requires levels
    // above 0. Sets slotsReordered. Answers false when the levels cannot be
    // patched (the caller rebuilds them). A base face outside the region,
    // when there is one, stands as the snapshot holds it.
    bool patchLevels(const EditRegion* region);
    // patchLevels with the lists the maps follow moved into order; once the
    // patch is made they follow the base.
    bool patchLevelsFrom(PatchBaseOrder& order, const EditRegion* region);
    bool takeLooseElements(PatchBaseOrder& order);
    void prepareBaseForRefinement();
    // What the rows of a level read: the positions of the level below, the
    // base's gathered on level 1 (for the listed slots alone when given).
    const LevelPoint* positionsBelow(int level, const Array<int>* slots = nullptr);
    LevelRecord* storedRecord(int level) const { return records.isValidIndex(level) ? records[level] : nullptr; }
    // What a level's texture coordinates come from: the level below's
    // arrays, none on level 1 (LevelUvs.cpp).
    const LevelArrays* arraysBelow(int level) const;
    // What a level's rows read, for the displacement that sets a vertex at
    // its row's sum (LevelDisplacementAccess.cpp).
    LevelArrays::Below rowsBelow(int level) const;
    // The plan for the base faces on the shown level, made again unless the
    // one kept still holds.
    const RegionPlan& planRegion(const Array<Face*>& baseFaces);
    // After the corners of the listed base faces moved: follow over a region.
    void followRegion(const Array<Face*>& baseFaces, const LevelChange& change);
    // The shown level's normals in mode (whole, or around a walkable plan),
    // every level below marked stale.
    void renewShownNormals(int mode, const RegionNormals* region);

    Array<LevelRecord*> records; // entry 0 is &baseRecord
    LevelRecord baseRecord;
    Shape* shape = nullptr;
    int shownLevel = 0;
    // The base elements the levels' maps follow, by map position: the faces
    // as they were, the edges and vertices as pointers, which the local
    // update checks against the live base.
    FaceSnapshot faceSnapshot;
    Array<Edge*> seenEdges;
    Array<Vertex*> seenVertices;
    // Which of those were on no face's outer loop, as the last patch found
    // them: good while level 1 keeps the topology stamp that patch left.
    Array<char> seenLooseEdges;
    Array<char> seenLooseVertices;
    uint64_t seenLooseStamp = 0;
    const VertexFaceRuns* openingFaceRuns = nullptr;
    LevelUpkeep upkeep;
    bool slotsReordered = false;
    bool patchedWhole = true;
    Array<Face*> patched;
    // During a rebuild, the storage of the levels still to refine, the
    // highest first.
    std::vector<LevelArrays> spareArrays;
    bool levelsPaired = false;
};
