// The scene object: a polygon mesh (level 0) with its stack of Catmull-Clark
// levels. Primitives keep its behaviour; instances, UV proxies and lights
// derive from it. Bodies: Shape.cpp (lifetime, level access, display state
// handed to the levels), ShapeLevels.cpp (level navigation, level vertices
// and displacement copies), ShapeHidden.cpp (hidden flags on the base and
// the levels), ShapeNormals.cpp (normals and level texture coordinates),
// ShapeChangeTracking.cpp (partial normal updates around moved vertices),
// ShapeEdits.cpp (edits under the edit protocol), ShapeMirrorInstance.cpp (the
// instance mirror and the instances that show the shape),
// ShapeExtrudeFaces.cpp, ShapeExtrudeEdges.cpp and ShapeNormalMove.cpp
// (extrusion and the directions that drag it out), ShapeLevelBase.cpp (a
// level handed down to the base).
#pragma once

#include "core/InnerShape.h"
#include "core/MeshBoolean.h"
#include "shapes/SubdivisionLevels.h"
#include "shapes/VertexFaceRuns.h"

#include <cstdint>
#include <vector>

class ManipulationSink;
class ShapeInstance;
class VertexEdgeLists;

// Every edit of a shape's topology that is not a manipulator drag runs the
// mesh operation on the base inside a TopologyEdit, which marks the change
// and then brings the mirror pairs, levels and normals after it.
class Shape : public InnerShape {
public:
    // An empty mesh showing level 0, toggle level 1.
    Shape();
    // A deep copy of the mesh at level 0 with no levels built.
    explicit Shape(const InnerShape& mesh);
    // A deep copy of the source's base mesh; when the source's levels hold
    // displacement, the levels and their displacement are copied too (which
    // first bakes the source's displacement down, as stepping down does).
    Shape(const Shape& source);
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;

    // --- Operations of the mesh that a shape does its own way.
    // Clears the shape, then hands it back to the shape pool when it came from there.
    void recycle() override;
    int shapeKind() const override { return 1; }
    using InnerShape::updateLevels;
    void updateLevels(const EditRegion* region, int changeCountAtOpening) override;
    // Base normals (base positions are never re-evaluated), positions from
    // the stencils for levels 1 up to the shown one, and the shown level's
    // normals; the levels below are marked for theirs (see
    // SubdivisionLevels::follow), levels above the shown one are
    // left as they are. mode -1: the effective mode.
    void renewPositionsAndNormals(int mode = -1) override;
    // The same without re-evaluating the level positions.
    void renewNormals(int mode = -1) override;
    // Level positions from the stencils alone, the normals left as they are.
    void renewPositions() override;
    // The base round the region, then the levels as renewNormals takes them.
    void updateNormalsAround(const EditRegion& region, int mode) override;
    void patchLookupsAround(const EditRegion& region, int changeCountAtOpening, int edgeCountAtOpening) override;
    // True when a level above the base holds displacement.
    bool hasDisplacement() const override;
    void reverseFaces(const Array<Face*>& list) override;
    // Stores the chosen mode on the base, hands the effective mode to every
    // level and updates the normals.
    void setShadingMode(int mode) override;

    // --- Operations a shape adds.
    // The shape in one selection mode (ShapeDrawModes.cpp): the faces by the
    // effective shading mode, then the selection, cage and wire overlays. A
    // hidden shape draws nothing. Each leaves lighting on, blending, polygon
    // offset and stipple off and the depth function GL_LEQUAL; ghosted
    // shading relies on the stipple pattern the renderer installed.
    virtual void drawVertexMode() const;
    virtual void drawEdgeMode() const;
    virtual void drawFaceMode() const;
    virtual void drawFaceCentreMode() const;
    virtual void drawObjectMode() const;
    virtual void drawMultiMode() const;
    // The base edges in the edge-mode colours (ShapeDrawSelection.cpp).
    virtual void drawEdgeSelection() const;
    // Every visible base edge where the shown level puts it, in the current
    // colour: the edge itself on level 0, its 2^level children above.
    virtual void drawBaseEdgesOnLevel() const;
    // Everything OpenGL selection-mode picking of objects needs (ShapePick.cpp).
    virtual void drawForSelectBuffer() const;
    virtual bool isEditableMesh() const { return true; }

    // Removes the base faces with fewer than three corners (ShapeEdits.cpp);
    // their sides that no other face uses stay as loose edges, and mirror
    // partners pointing at them are cleared. A shape without such faces is
    // left untouched. Answers whether any face went.
    bool removeDegenerateFaces();

    // Marks the change, recycles the mirror instance, detaches the other
    // instances, empties the base mesh and releases every level; afterwards
    // every level lookup answers the shape itself.
    void clear();

    // --- Extrusion (ShapeExtrudeFaces.cpp, ShapeExtrudeEdges.cpp) under the
    // edit protocol. New elements lie on the old ones (zero-height walls)
    // until a tool moves them; with symmetry on the mirror partners of the
    // listed elements are extruded too and the pairs rebuilt. Elements of
    // other meshes and repeats are skipped; an empty list changes nothing
    // but the change counter, levels and normals. The edits wire their new
    // edges themselves and never rebuild the mesh's edges.
    //   makes  a copy of every vertex on the region's border, the listed
    //          faces moved onto the copies, and a quad wall (the bordering
    //          face's material) along every border edge; a region reaching
    //          the mesh border gets no wall there, an open patch whose whole
    //          rim is mesh border gets walls all round.
    void extrudeFacesTogether(const Array<Face*>& list);
    //   makes  for every listed face its own copies of its outer corners and
    //          a wall (default material) on every side; holes stay behind.
    void extrudeFacesSeparately(const Array<Face*>& list);
    //   makes  a copy of every end, a rail from each end to its copy, and a
    //          strip face (default material) between each edge and its copy,
    //          turned like its neighbours. Appends to made the copy of each
    //          listed edge, in mesh order (not those of mirror partners).
    void extrudeEdges(const Array<Edge*>& list, Array<Edge*>& made);
    // The vertices of the elements with the direction that moves them as
    // the faces' planes move along their normals (ShapeNormalMove.cpp),
    // appended to out in mesh order. Without faces, every vertex of the
    // edges and vertices goes along its smoothed vertex normal; with faces,
    // only vertices of the faces move: along the face normal (one face), the
    // stretched bisector (two), or to the offset planes' meeting point
    // (three that span space). The caller registers them with its tool.
    void addVerticesAlongNormals(
        const Array<Face*>& faces, const Array<Edge*>& edges, const Array<Vertex*>& vertices, Array<VertexSlide>& out);

    // --- Whole-shape edits (ShapeCombine.cpp, ShapeSymmetry.cpp,
    // ShapeDissolveEdges.cpp, ShapeReduceCurve.cpp).
    // Merges the listed meshes into this one (InnerShape::combineShapes);
    // the displacement painted on the listed shapes' levels is given back
    // to their faces here, building this shape's levels as deep as needed.
    void combineShapes(const Array<InnerShape*>& shapes) override;
    //   makes  this shape's elements, dropping its own (ownership: see
    //          DroppedElements), m's elements and axis frame; only level 0
    //          remains.
    //   m is left empty (its arrays hold nothing) for the caller to recycle.
    void takeMeshFrom(InnerShape& m, DroppedElements* dropped = nullptr);
    // The shown level becomes the control mesh (ShapeRefineControlMesh.cpp):
    //   makes  the level's own elements this shape's, as plain base
    //          elements at their shown positions (displacement included),
    //          dropping the former base (ownership: see DroppedElements);
    //          only level 0 remains.
    //   A shape that shows level 0 is not changed.
    void refineControlMesh(DroppedElements* dropped = nullptr);
    // The boolean of the meshes a and b show (their current levels), with
    // a taken out of b for kBooleanSubtract:
    //   makes  a new pooled shape at level 0 holding the result, in no scene.
    //   refuses null when either mesh is open or has an edge with three or
    //          more faces; a and b are not changed in any case.
    static Shape* makeBoolean(const Shape& a, const Shape& b, BooleanOperation operation);
    // InnerShape::mirrorAcrossAxis, then levels rebuilt, mirror pairs at
    // kMirrorTolerance handed to the levels, the frame centred on the
    // bounds and the normals updated. The discarded half is dropped
    // (ownership: see DroppedElements).
    void mirrorAcrossAxis(int axis, float tolerance, DroppedElements* dropped = nullptr);
    // InnerShape::rebuildMirrorPairs, then the pairs handed to the levels.
    void rebuildMirrorPairs(const Point3D* point, const Point3D* normal, Edge* edge, float tolerance);
    // Makes the listed base vertices and their partners exact mirror
    // images, then their faces' level vertices (symmetrizeLevelVertices).
    void symmetrizeVertices(const Array<Vertex*>& list);
    // On every level from the top down to 1, mirrors the displacement of the
    // level vertices of the faces around the listed base vertices, then
    // re-derives the level positions.
    void symmetrizeLevelVertices(const Array<Vertex*>& list);
    // Deletes the edges (InnerShape::deleteEdges, faces on both sides
    // merging), then every end vertex of a listed edge left with fewer than
    // three edges; updates the levels. Edges of other meshes are skipped.
    void dissolveEdges(const Array<Edge*>& list);
    //   needs  a curve (vertices and edges, no faces) on the top level.
    //   makes  a new pooled shape holding a copy of the chain's first
    //          vertex, every vertex where the turning summed since the last
    //          kept one exceeds tolerance degrees, and the chain's last
    //          vertex, joined in chain order (a closed loop closes again).
    //   This shape is not changed; an empty shape gives an empty result.
    Shape* reduceCurveByAngle(float tolerance) const;

    // --- Value-tool edits (ShapeBevel.cpp, ShapeInsetScale.cpp, ShapeShell.cpp).
    // Each builds its new topology at zero size and registers the vertices
    // to move in the context, one direction each, so that the manipulator
    // opens the edit by dragging one amount.
    // Whether bevel would build: every listed edge of this mesh (and, with
    // symmetry on, its mirror edge) has two distinct faces, and no end of
    // one lies on an edge with three or more faces. Writes marks only.
    bool canBevel(const Array<Edge*>& list);
    //   needs  canBevel; edges of other meshes and repeats are skipped.
    //   makes  a strip face along each listed edge (a triangle at an end with
    //          only one other edge) and, where three or more
    //          new vertices ring an end, a cap face; each end becomes one
    //          new vertex per unbevelled edge there (sliding along it, 1 per
    //          unit) and one per face between two bevelled edges (along the
    //          corner's bisector, so that both sides move by the amount).
    //          The old ends and edges leave the mesh (ownership: see
    //          DroppedElements); every edge is deselected. With a context the
    //          shape and the new vertices are registered, the context repairs
    //          the texture coordinates of the faces around them after each
    //          move, and the edit is opened by 0.01 for normals, texture
    //          coordinates and mirror pairs, then closed again.
    //   refuses false, the mesh unchanged, when canBevel is false.
    bool bevel(const Array<Edge*>& list, ManipulationSink* context, DroppedElements* dropped = nullptr);
    // InnerShape::bevelVertices, then the mirror pairs it took at the opened
    // bevel handed to the levels, which the edit paired before; the faces
    // around the slides' vertices become changedFaces, for the moves.
    void bevelVertices(const Array<Vertex*>& list, Array<VertexSlide>& slides, DroppedElements* dropped = nullptr);
    // Registers the rim vertices of the listed faces' region (outer loops;
    // faces of other meshes skipped), then the shape: a corner along the
    // bisector of its two rim edges, scaled so that both rim lines move by
    // the amount; a rim vertex with one inner edge along that edge, scaled
    // so that its rim lines move by the amount. Inner vertices stay. Positive
    // amounts move the rim inward and shrink the region, negative ones widen
    // it. Changes no topology or position.
    void prepareInsetScale(const Array<Face*>& list, ManipulationSink& context);
    //   makes  the faces reversed into an inner wall, an outer wall of
    //          copied vertices (default material, the corners' texture
    //          coordinates) and a rim quad on every border edge, whose seam
    //          bit is cleared. With a context the shape and every copy are
    //          registered, each moving so that its face planes (where at
    //          most three meet) move 0.3 per unit outwards. Edges that then
    //          join the same two vertices (a slit) are merged and the spare
    //          dropped (ownership: see DroppedElements). Nothing is refused.
    void shell(ManipulationSink* context, DroppedElements* dropped = nullptr);

    // --- Breaking apart (ShapeBreak.cpp, ShapeBreakFaces.cpp). Each starts
    // with markChanged and updates the levels; normals are the caller's.
    // Elements leaving the mesh are dropped (ownership: see DroppedElements).
    //   makes  a copy of each listed vertex for every face-less edge and
    //          every face that uses it after the first (edge order, then
    //          face order), so each of them holds its own; hole corners keep
    //          the vertex.
    void breakVertices(const Array<Vertex*>& list, DroppedElements* dropped = nullptr);
    //   makes  a cut along the listed edges of this mesh (with symmetry on,
    //          their partners too): each side gets a border edge of its own,
    //          and a vertex is split where two cuts meet or a cut reaches a
    //          border; a cut ending inside the surface leaves its end whole.
    //          A split vertex that something outside the cut still uses stays.
    //   skips  face-less edges and sides of holes.
    void breakEdges(const Array<Edge*>& list, DroppedElements* dropped = nullptr);
    //   makes  a new pooled shape, in no scene, holding the listed faces of
    //          this mesh (with symmetry on, their partners too) with every
    //          vertex and edge only they used, and copies of those shared
    //          with the faces that stay; it takes the shown level, shading,
    //          wire overlay, axes and symmetry, with its origin on its
    //          bounds. Painted displacement goes along with the faces.
    //   refuses null, the mesh unchanged but for the change counter, when no
    //          listed face is this mesh's.
    Shape* breakFaces(const Array<Face*>& list);

    // --- Edits and set-ups of the value and split tools (ShapeEdgeSlide.cpp,
    // ShapeLocalScale.cpp, ShapeMergeClusters.cpp, ShapeMirrorUvs.cpp,
    // ShapeSplitCuts.cpp).
    // A vertex an edge slide moves: along toward for positive amounts, along
    // away for negative ones.
    struct EdgeSlideVertex {
        Vertex* vertex;
        Point3D toward;
        Point3D away;
    };
    // Appends every end of the listed edges of this mesh that have a face,
    // in vertex order, with its rails toward the side of the first edge's
    // first face and away from the other side; the longest toward rail has
    // length 1. Deselects every face; the mesh is not changed.
    void prepareEdgeSlide(const Array<Edge*>& list, Array<EdgeSlideVertex>& out);
    // Appends the vertices of the listed elements, each with its offset from
    // the centre of its group: vertices joined through the faces' sides (any
    // edge when no face is listed). The mesh is not changed.
    void localScale(const Array<Face*>& faceList, const Array<Edge*>& edgeList, const Array<Vertex*>& vertexList,
        Array<VertexSlide>& out);
    // Needs vertex numbers 2 on the group, 1 on the candidates, edge numbers
    // 1 on the edges that may join them. Appends every candidate reachable
    // from the group through such edges, numbered 2, breadth first; answers
    // whether any was added.
    static bool growVertexGroup(Array<Vertex*>& group, const VertexEdgeLists& edgesAt);
    // The clusters of this mesh's vertices that the listed edges and the
    // sides of the listed faces join, each from its first vertex in vertex
    // order, breadth first; merging each cluster into one vertex merges
    // the components. The mesh is not changed.
    void mergeClusters(const Array<Edge*>& edgeList, const Array<Face*>& faceList, Array<Array<Vertex*>>& clusters);
    // Collapses each of those clusters into one vertex at its average (on
    // the mirror plane where partners merge), then updates levels and normals.
    void mergeComponents(
        const Array<Edge*>& edgeList, const Array<Face*>& faceList, DroppedElements* dropped = nullptr);
    // Copies each listed face's texture coordinates onto its mirror partner,
    // corner by partner corner; faces without a partner of their size skip.
    void mirrorUvs(const Array<Face*>& list);
    // Splits the edge at the vertices (InnerShape::splitEdgeAtVertices);
    // with symmetry on, its mirror edge too, at new vertices paired with
    // them. Vertices of an edge on the plane (or with symmetry off) become
    // their own partners. Updates the levels.
    void splitEdgeWithMirror(Edge* edge, const Array<Vertex*>& list);
    // Cuts the mesh where the quad p0 p1 p2 p3 crosses it: a new vertex on
    // each edge crossing inside the quad away from its ends, and each face
    // with two of them split between them. Updates levels and normals.
    void cutWithQuad(
        const Point3D& p0, const Point3D& p1, const Point3D& p2, const Point3D& p3, DroppedElements* dropped = nullptr);
    // Needs three or more vertices of a closed loop inside the face.
    // Makes the loop a hole of the face and a new face filling it, turned
    // like the face; updates levels and normals. Refuses (only the change
    // counter moves) a shorter loop or a face of another mesh.
    void cutHoleInFace(const Array<Vertex*>& list, Face* face);

    // --- Level access (Shape.cpp). Outside the stack the shape itself.
    int currentLevel() const { return levels.currentLevel(); }
    // Where the shown level puts a base vertex (its own position when the
    // level has no counterpart).
    const float* shownPosition(const Vertex* baseVertex) const
    {
        return levels.shownPosition(baseVertex, currentLevel());
    }
    int topLevel() const { return levels.topLevel(); }
    // Every level by slot, level 0 being this mesh; see LevelView.
    LevelView levelView(int level) const { return levels.view(level); }
    // Per level 1 .. topLevel() (entry level - 1), its vertex slots in the
    // order a rebuild would number them: what a file's level vertex indices
    // mean. A local patch leaves the slots in another order and with dead
    // ones; this reads the levels as they stand and changes nothing
    // (ShapeLevelCreationOrder.cpp). An index no slot answers to is -1,
    // which levels a build or a patch left never hold.
    std::vector<std::vector<int>> levelVerticesInCreationOrder() const;
    void dropLevelsAboveCurrent() { levels.dropLevelsAbove(-1); }
    // Only level 0 remains, shown, without the refinement a rebuild would
    // bring back: for a mesh whose elements are about to be replaced.
    void forgetLevels() { levels.reset(); }
    // Displacement of a level's vertices by index (see
    // SubdivisionLevels::setDisplacementAt and transformDisplacement);
    // read it through levelView.
    void setLevelDisplacement(int level, int i, const Point3D& vector) { levels.setDisplacementAt(level, i, vector); }
    void transformLevelDisplacement(int level, const Array<Point3D>& startVectors, const Matrix4& transform)
    {
        levels.transformDisplacement(level, startVectors, transform);
    }
    // The vector alone, for a reader that stores a level's vectors and then
    // updates its positions once (updateNormals with positions).
    void storeLevelDisplacement(int level, int i, const Point3D& vector) { levels.storeDisplacementAt(level, i, vector); }
    // Puts back what levelView(level) answered for vertex i: its vector
    // when it held one, otherwise no vector and the position its stencil gives.
    void restoreLevelDisplacement(int level, int i, bool held, const Point3D& vector)
    {
        levels.restoreDisplacementAt(level, i, held, vector);
    }
    // Smooth vertex normals on the level a writer exports, whatever the
    // shape shades in: the base's alone on level 0 (the levels are not
    // written and need not be touched), the shape's whole update otherwise.
    void updateSmoothNormalsForExport(int level);
    // Flat becomes smooth on levels at or above "Smooth Shade At SubD Level"
    // when that setting is above 0; otherwise the chosen mode.
    int effectiveShadingMode() const;
    // Symmetry on the base, level mirror pairs, and the base's symmetry bit
    // and plane on every level.
    void setSymmetry(bool on);
    void propagateSymmetryToLevels();

    // --- Level navigation (ShapeLevels.cpp). "Max Subdivision Level" bounds
    // every step up, whatever level is asked for.
    // One level more (built when missing) unless the maximum is reached.
    // An instance steps its source instead.
    virtual void levelUp();
    // One level less; displacement is pushed down under the "Propagate
    // Displacement" settings (to the base only when that setting allows).
    virtual void levelDown();
    // Steps until level n is shown; a negative n means 0.
    void setLevel(int n);
    // Steps down until level n is shown, pushing no displacement down: for
    // a reader whose file gave every level its vectors as they stood.
    void showLowerLevelAsGiven(int n);
    // Between level 0 and the level last left by toggling.
    void toggleBaseAndTopLevel();
    // Builds the missing levels up to n (within the maximum) above the shown
    // one, which stays shown; no displacement is pushed down, so undo can
    // build again over the base it brings back the levels an edit dropped.
    void buildLevelsUpTo(int n);
    // Hidden flags from the base faces, on the base and so on every level.
    void propagateHidden();
    // The same after an edit: with a region named (else null) and nothing
    // hidden in it, the flags, spread before the edit, stand as they are.
    void propagateHiddenAfterEdit(const EditRegion* region);
    // Copies the displacement of each source face's level vertices onto the
    // matching face of this shape (lists in step; nothing unless the three
    // have the same length). Bakes each source's displacement down first and
    // builds this shape's levels as deep as the source's.
    void duplicateWithDisplacement(
        const Array<Face*>& sourceFaces, const Array<Shape*>& sourceShapes, const Array<Face*>& targetFaces);
    // With "Propagate Displacement to Base" on and displacement on a level,
    // bakes the top level's shape down into the base (ShapeLevelBase.cpp).
    void propagateDisplacementToBase();
    // The shown level's mesh becomes the base: its elements, without
    // stencils or displacement, replace the base's (which are recycled)
    // and only level 0 remains. On level 0 only the change is marked.
    void makeCurrentLevelBase();

    // --- Change tracking (ShapeChangeTracking.cpp). A drag marks the
    // vertices it moves (kChanged), collects the faces around them once and
    // then refreshes only those faces on every shown level.
    // changedFaces := the base faces with a moved corner, then every face
    // sharing a vertex with those (their corners count as moved from then
    // on); with symmetry on, the mirror partners of moved vertices count as
    // moved first.
    void collectChangedFaces() override;
    // Marks a base vertex moved and remembers it: while a drag marks every
    // moved vertex this way, collecting the faces around them and clearing
    // the marks cost what moved, not a pass over the whole base mesh.
    void markMoved(Vertex* vertex);
    // Clears the marks markMoved and collecting set since the last clear
    // while the topology stayed the same; every mark otherwise, in a pass
    // over the base (also after collecting found marks set directly). Marks
    // set directly are collected before they are cleared.
    void clearMovedMarks() override;
    // After displacement painting wrote the shown level: on level 0 the
    // listed base vertices moved, and the faces around them are renewed as
    // a drag step renews them; above it the listed level vertices took new
    // displacement, and the shown level's normals are renewed around the
    // children of the listed base faces, which must hold every one of them
    // as a corner. Positions of other levels are left as a drag leaves them.
    void updateAfterPaint(const Array<int>& slots, const Array<Face*>& baseFaces);
    // updateFaceListNormals over changedFaces as collected: a collection
    // that found nothing moved renews nothing. The whole shape is renewed
    // only where every face counts as changed (see markEveryFaceChanged).
    void updateChangedNormals(bool normals, bool positions, int mode) override;
    // The listed base faces, and their children on levels 1 up to the
    // shown one, level by level: with positions, their corner vertices are
    // re-derived from the stencils first; normals on the base and the shown
    // level, the levels below being marked as renewNormals marks them. An
    // empty list renews nothing; one as long as the base face list updates
    // the whole shape (renewPositionsAndNormals).
    void updateFaceListNormals(const Array<Face*>& list, bool normals, bool positions, int mode);
    // The normal refresh of a local level patch: updateFaceListNormals with
    // normals and positions, and on the shown level also the normals just
    // outside the listed faces' children that their moved corners change,
    // so that it then holds what a whole update would give and the edit's
    // own normal update need not pass over it again.
    // fansWalkable: every base vertex around the listed faces has its faces
    // in one fan, so the shown level's normals can be summed around the
    // region; otherwise it is renormalised whole. An empty list renews
    // nothing.
    void updatePatchedNormals(const Array<Face*>& list, bool fansWalkable);
    // The same over the whole shape, for a patch that found no face changed
    // after an edit that may still have moved any vertex.
    void renewAfterPatch();
    // True while every base vertex's index is its place in vertices: the
    // drag's face lookup numbers them, and only a topology edit (which
    // marks the change) moves them from there.
    bool hasCurrentVertexIndices() const { return hasCurrentVertexFaces(); }
    // For a move the collection cannot name (every vertex of an object, or
    // new vertices whose faces the last collection never saw): changedFaces
    // is emptied, keeping its storage, and the next updateChangedNormals
    // renews the whole shape. Collecting again names the faces anew.
    void markEveryFaceChanged();
    // Whether the next updateChangedNormals renews the whole shape: so
    // until a first collection, after markEveryFaceChanged, and where a
    // moved vertex lies on no face.
    bool everyFaceCountsAsChanged() const { return everyFaceChanged; }
    // Rebuilds every level when a local update left their slots out of
    // creation order (see SubdivisionLevels::slotsInCreationOrder); the
    // surface stays what it was but for rounding.
    void putLevelSlotsInCreationOrder();
    // Every level made anew from the base, as after a crease change.
    void rebuildLevels() override;

    // --- Level texture coordinates (ShapeNormals.cpp).
    // Every level up to the shown one, interpolated from the parent faces.
    void updateLevelUvs();

    // --- Hover highlight and colour-ID picking on the shown level
    // (ShapeHighlight.cpp, ShapePick.cpp). Base elements and indices, drawn
    // where the shown level puts them; a hidden shape draws nothing.
    bool drawElementHighlight(const Geometry* element, int index) const override;
    void drawFaceForPicking(int index, const unsigned char* rgb) const override;
    void drawEdgeForPicking(int index, const unsigned char* rgb) const override;
    void drawVertexForPicking(int index, const unsigned char* rgb) const override;
    void drawForPicking(const unsigned char* rgb) const override;
    void drawEdgesForPicking(const unsigned char* rgb) const override;

    // --- OpenGL selection-mode picking of elements (ShapePick.cpp). The
    // caller pushes a name; these load base element i's index as the name of
    // what they draw for it. Hidden elements are left out.
    void drawVerticesWithNames() const;
    void drawEdgesWithNames() const;
    // With centres, a point at each face's centroid; otherwise the faces.
    void drawFacesWithNames(bool centres) const;

    // --- Selection overlays (ShapeDrawSelection.cpp). Colours, sizes and
    // the cage settings are read at each draw.
    // The children on the shown level of every visible base edge, each in
    // its base edge's colours; for a level above 0, beside the cage's.
    void drawEdgeSelectionOnLevel() const;
    // Visible base vertices at their base positions, selected and
    // unselected in their colours and sizes.
    void drawVertexSelection() const;
    // The same at their positions on the shown level.
    void drawLevelVertexSelection() const;
    // Selected base faces flat in "Selected Faces", where the cage shows.
    void drawSelectedFaces() const;
    // The children on the shown level of every selected visible base face.
    void drawSelectedFacesOnLevel() const;
    // Every visible base vertex as a point at its shown-level position.
    void drawLevelVertices() const;

    // --- Soft selection and seams (ShapeDrawOverlays.cpp).
    // A point per visible base vertex whose number is mark, at the shown
    // level, coloured from "Soft Selection Far" to "Near" by its weight.
    void drawSoftSelection(int mark) const;
    // Seam edges of a shape flagged as seamed, on level 0 only.
    void drawUvSeams(bool skipSelected) const;

    // The shown level's faces in a shading mode (ShapeDrawFaces.cpp):
    // flat or smooth under the face materials (through the quad paths on an
    // all-quads level, grouped when asked), fast under the default material
    // (a level above 0 straight from its arrays), ghosted stippled; nothing
    // in wireframe. Instances draw their source's faces with it under their
    // own mode.
    void drawShadedFaces(int mode, bool grouped) const;
    // Set while the view is navigated over a heavy scene: quad levels are
    // then drawn by the grouped quad paths.
    void setFastDraw(bool on) { fastDraw = on; }

    // --- Instance mirror (ShapeMirrorInstance.cpp). The mirror instance is
    // owned by the shape, drawn after it in every selection mode and picked
    // with it; it shows the shape reflected across instanceMirrorPlane.
    // on without a mirror: creates it, scaled by -1 along the shape's own X,
    // Y or Z axis (types 0-2; 3-5 the same axis negated, any other type X).
    // off with a mirror: recycles it. Otherwise nothing changes, not even the
    // type of an existing mirror.
    void setInstanceMirroring(bool on, int type);
    // The plane through the axis origin whose normal is the axis mirrorType
    // names: Y for 1 and 4, Z for 2 and 5, X otherwise.
    void updateInstanceMirrorPlane();
    // A copy of instanceMirrorPlane with its reflection rebuilt.
    void currentInstanceMirrorPlane(MirrorPlane& out);
    // Every instance showing this shape is listed here while it does, so
    // that clearing the shape can tell them it is gone instead of leaving
    // them pointing at pooled storage.
    void addInstance(ShapeInstance* instance) { instances.appendUnique(instance); }
    void removeInstance(ShapeInstance* instance) { instances.removeFirst(instance); }

    ShapeInstance* mirrorInstance = nullptr;
    // 0 X, 1 Y, 2 Z, 3-5 the same axes negated (the shape's own axes).
    int mirrorType = 0;
    MirrorPlane instanceMirrorPlane;

    // Base faces whose normals are stale after vertices moved (unless
    // everyFaceCountsAsChanged).
    Array<Face*> changedFaces;
    // The level that toggling returns to.
    int toggleLevel = 1;
    bool fastDraw = false;

private:
    // Reached through the level entries above and LevelView; besides the
    // shape, only the stack's own classes and the tests of the stack itself
    // (tests/support/ShapeLevelsAccess.h) reach it.
    friend struct ShapeLevelsAccess;
    friend class ShapeInstance;
    friend class DisplacementSnapshot;
    friend class SubdivisionLevels;
    friend class LevelSurface;
    SubdivisionLevels levels;

    // Shows level n, or the highest the maximum allows on the way.
    void stepUpTo(int n);
    // Reads the lookup below for fills round a few vertices.
    friend class ShapeFaceLookup;
    // Base faces by outer corner vertex, for collecting around moved vertices.
    using VertexFaces = VertexFaceRuns;
    bool listsEveryMark() const;
    bool tracksMovedVertices() const;
    void collectAroundMovedVertices();
    bool appendFacesAround(int firstVertex, int mark);
    bool isForeignCorner(const Vertex* vertex) const;
    bool buildVertexFaces();
    bool keptVerticesHoldTheirIndices(const EditRegion& region, int kept) const;
    int closeOverVerticesTakenOut();
    void listMarksAround(const EditRegion& region, int changeCountAtOpening, int kept);
    void listNoMarks();
    bool hasCurrentVertexFaces() const;
    void ensureVertexFaces();
    // On a new mesh: the lookup above, and the knowledge that no vertex is
    // marked moved where none is (ShapeChangeTracking.cpp).
    void readyForLocalUpdates();
    bool isLooseVertex(const Vertex* vertex) const;
    // The whole shape renewed, in the parts asked.
    void renewEveryFace(bool normals, bool positions, int mode);
    bool everyFaceChanged = true;
    // The vertices markMoved and collecting marked since the last clear:
    // while the topology stays as it was at movedStamp, no other vertex is
    // marked (-1: marks may lie anywhere).
    Array<Vertex*> movedVertices;
    int movedStamp = -1;
    VertexFaces vertexFaces;

    enum class SelectionDraw { Vertex, Edge, Face, FaceCentre, Object, Multi };
    // Line width, depth function, the edges of a faceless level, polygon
    // offset and the faces; lighting is left off except in multi mode
    // (ShapeDrawFaces.cpp).
    void drawFacePass(SelectionDraw mode) const;
    // Level 0 shown, or "Show Subdivision Cages" on.
    bool cageShown() const;
    // Wireframe shading or the wire overlay bit.
    bool wireShown() const;

    // One level less, pushing displacement down when asked.
    void stepDown(bool propagate);
    // The tail of every level change: hidden flags, level texture
    // coordinates, with symmetry on the level mirror pairs, and the shown
    // level's normals where they are stale.
    void refreshLevels();
    // The same after every level was built anew (or only the base is left),
    // leaving out what a fresh level holds already. region: as for
    // propagateHiddenAfterEdit.
    void refreshRebuiltLevels(const EditRegion* region);
    // The part both share: level mirror pairs, and the shown level's normals
    // where they are stale.
    void refreshLevelSymmetryAndNormals();
    // The same after a local patch: texture coordinates for the children of
    // the patched faces only, hidden flags wherever they no longer follow.
    void refreshPatchedLevels(const Array<Face*>& patched, const EditRegion* region);
    // The tail of a step up from level from (topBefore: the top level
    // before it, so a step past it built the level shown): the refresh and
    // the shading mode, leaving out what is known to be current.
    void finishStepUp(int from, int topBefore);
    // renewNormals() after a step up, leaving out the base
    // and levels 1 up to currentThrough (-1: none), and the shown level
    // when shownCurrent: the step left their normals in the effective mode.
    void updateNormalsAfterStep(int currentThrough, bool shownCurrent);
    // What the renewals do once the base has its normals: the levels follow.
    void followBaseNormals(bool normals, bool positions, int mode);
    // Hands the effective mode to every level, without touching the normals
    // or the base's previous mode: a level step is no change of mode.
    void syncLevelShadingModes();

    // --- Hidden flags (ShapeHidden.cpp).
    // Whether any base face, edge or vertex is hidden.
    bool baseHoldsHidden() const;
    // Hidden flags of the base elements from the faces and their corners.
    void propagateHiddenOnBase();

    // --- Level texture coordinates (ShapeNormals.cpp).
    // Whether any base face corner has a texture coordinate other than +0.
    bool baseHoldsUvs() const;
    // Level texture coordinates of one base face's children on one level;
    // answers whether any child changed.
    bool updateLevelUvsOf(int baseFace, int level);
    // After a step up from level from (built: the shown level is new):
    // levels above known (-1: all) up to the shown one.
    void updateLevelUvsAfterStep(int from, int known, bool built);

    // Within one setLevel or buildLevelsUpTo, nothing runs between two
    // steps up, so a step need not redo what the previous one refreshed.
    struct LevelWalk {
        int depth = 0;
        // The base and levels 1 up to this one hold current texture
        // coordinates and normals in normalMode; -1: nothing known.
        int refreshedThrough = -1;
        int normalMode = 0;
    };
    class WalkScope;
    LevelWalk walk;

    // Recycles the mirror instance and detaches every other instance.
    void releaseInstances();

    Array<ShapeInstance*> instances;
};
