// The polygon mesh: pooled vertices, edges and faces with an axis frame, a
// symmetry plane, display bits and change stamps. Every topology algorithm of
// the kernel is an operation of this class; its bodies are split by concern
// over the InnerShape*.cpp files.
#pragma once

#include "core/Array.h"
#include "core/AxisFrame.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Geometry.h"
#include "core/MirrorPlane.h"
#include "core/String.h"
#include "core/Vertex.h"

#include <cstdint>
#include <memory>

class EdgeLookup;
class EditRegion;
class ShapeInstance;
class VertexFaceLookup;

// The counter from which algorithms take fresh values to mark elements in
// their number fields. It starts far above 0, 1, -1 and array indices, which
// other code writes into the same fields, so a fresh value never collides.
extern int markGeneration;

// Takes count consecutive fresh values and answers the first.
inline int takeFreshMarks(int count = 1)
{
    const int first = markGeneration;
    markGeneration += count;
    return first;
}

// The change counter a dependant last synchronised with, under its own key
// (key 0 is the UV proxy's).
struct ChangeStamp {
    int stamp = 0;
    int key = 0;
};

// Elements an edit takes out of the mesh. Ownership rule of every operation
// that takes a DroppedElements* argument: when the caller passes a list, the
// dropped elements are appended to it and belong to the caller from then on
// (an undo record keeps them to bring them back, and recycles them when it
// dies); when the caller passes null, the operation recycles them itself.
using DroppedElements = Array<Geometry*>;

// A vertex an edit made, with the direction a tool may slide it along.
struct VertexSlide {
    Vertex* vertex = nullptr;
    Point3D direction;
};

// A face's own texture mapping, held by three of its corners as they were:
// the repair maps a face with it when the face's corners move within its
// plane and too few of them stay shared with unchanged faces.
struct FaceUvFrame {
    Face* face = nullptr;
    Point3D positions[3];
    Point3D uvws[3];
};

// Hands the element to the caller's list, or recycles it when there is none.
void dropElement(Geometry* element, DroppedElements* dropped);

enum ShapeDisplayFlag : uint8_t {
    kShowNormals = 0x01,
    kWireOverlay = 0x02,  // edges drawn over the shaded faces
    kShapeLocked = 0x08,  // left out of picking and editing lists
    kSymmetryOn = 0x10,
};

enum ShadingMode : int {
    kShadeFlat = 0,
    kShadeSmooth = 1,
    kShadeFastSmooth = 2,
    kShadeGhosted = 3,
    kShadeWireframe = 4,
};

class InnerShape : public Geometry {
public:
    InnerShape();
    // A deep copy: fresh pooled elements in the same order with the same
    // positions, corners, texture coordinates and crease flags; selection,
    // mirror partners and stencils are not carried. Edges and normals are
    // rebuilt. Overwrites the number fields of the source's vertices and edges.
    InnerShape(const InnerShape& other);
    // A plain mesh of what the instance shows, where it shows it: its
    // source's elements moved as the instance maps points, with crease flags,
    // materials and texture coordinates, and the instance's frame, shading
    // mode and wire overlay. A mirrored instance's faces are turned so that
    // they still face outwards. Empty without a source. The body lives with
    // the instances (shapes/InnerShapeFromInstance.cpp), the layer that knows them.
    explicit InnerShape(const ShapeInstance& instance);
    InnerShape& operator=(const InnerShape&) = delete;

    // --- Virtual operations; subclasses keep this order and append theirs.
    ~InnerShape() override;
    // Clears the mesh, then hands it back to its pool when it came from there.
    void recycle() override;
    // A shallow copy for undo snapshots: this mesh's arrays become new arrays
    // holding the SAME element pointers as the other's, so both meshes share
    // those element objects. Whoever ends one of the two must first empty its
    // three arrays (vertices.clear(), edges.clear(), faces.clear()) unless it
    // owns the elements, or they are recycled twice. Also copies name, the
    // current shading mode, the show-texture bit and the axis frame; change
    // stamps, mirror plane, display flags and the previous mode stay. Does
    // nothing but mark the change when the other object is not a mesh.
    void copyFrom(const Geometry& other) override;
    ElementType elementType() const override { return ElementType::Mesh; }
    // 0 bare mesh; scene shapes, instances, lights and UV proxies answer theirs.
    virtual int shapeKind() const { return 0; }
    // Sets every element's index to its array position (faces, edges, vertices).
    virtual void renumberElements();

    // Drawing in OpenGL immediate mode (InnerShapeDraw.cpp). The caller sets
    // depth, lighting, blending, matrices and the stipple pattern; these set
    // only the shade model, colour, material, texture enable, point size and
    // line width they need, so the caller's lighting, blending, polygon
    // offset, stipple and depth function survive them. A hidden mesh draws
    // nothing, and hidden elements are left out.
    // Every face flat in one colour (glColor4f).
    virtual void drawFacesFlat(float r, float g, float b, float a) const;
    // Every face flat in the object's picking colour.
    virtual void drawFacesInColor(const unsigned char* rgb) const;
    // Faces flat under their own materials (a face without one gets the
    // default material for good); textures bound when the mesh shows them.
    virtual void drawFacesFlatMaterial() const;
    // As drawFacesFlatMaterial, with each corner vertex's own normal.
    virtual void drawFacesSmooth() const;
    // As drawFacesSmooth, with corner normals blended from the faces across
    // each corner's two edges (Face::drawSmoothBlended).
    virtual void drawFacesSmoothBlended() const;
    virtual void drawEdges() const;
    virtual void drawVertices() const;
    // From each face's centroid along its normal, "Normals Length" long.
    virtual void drawNormals() const;
    // The hover highlight of one vertex, edge or face of this mesh, with its
    // mirror partner when symmetry is on. A negative index is searched for; a
    // given index must hold this very element. Edges and faces blend at
    // alpha 0.6 and "Face Alpha", then switch blending off. Answers whether it drew.
    virtual bool drawElementHighlight(const Geometry* element, int index) const;
    // Colour-ID picking (InnerShapePick.cpp). The per-index draws ignore the
    // mesh's hidden flag (only the element's counts) and skip indices out of range.
    virtual void drawFaceForPicking(int index, const unsigned char* rgb) const;
    virtual void drawEdgeForPicking(int index, const unsigned char* rgb) const;
    virtual void drawVertexForPicking(int index, const unsigned char* rgb) const;
    virtual void drawForPicking(const unsigned char* rgb) const;
    virtual void drawEdgesForPicking(const unsigned char* rgb) const;

    // Bring derived levels up to date after the mesh changed, by a local
    // update or made anew; a bare mesh has none. Edits reach them through
    // TopologyEdit, which hands over the region an edit named (else null):
    // then the base's indices are current and only the region's hidden
    // flags are read, and lookups current at the change count the edit
    // opened at (changeCountAtOpening) may tell the base as it was.
    virtual void updateLevels(const EditRegion* region, int changeCountAtOpening)
    {
        (void)region;
        (void)changeCountAtOpening;
    }
    void updateLevels() { updateLevels(nullptr, changeCounter); }
    virtual void rebuildLevels() {}

    // Moves each listed vertex a fifth of the way towards the mean of its
    // edge neighbours, scaled by its soft-selection weight, then pushes it
    // along its new normal by inflation times the distance moved; passes
    // times. With symmetry on the mirror partners are smoothed too.
    virtual void smoothVertices(const Array<Vertex*>& list, float inflation, int passes);

    // Recomputes face normals and, in a smooth mode, vertex normals (the
    // normalised plain sum of the face normals around the vertex). mode -1
    // is the mesh's own shading mode.
    virtual void renewNormals(int mode = -1);
    // Positions derived from elsewhere re-derived first, then renewNormals:
    // a bare mesh owns all of its positions and keeps them (a flat pass then
    // leaves its vertex normals alone), a shape re-evaluates its subdivision
    // levels.
    virtual void renewPositionsAndNormals(int mode = -1);
    // The derived positions alone (see renewPositionsAndNormals).
    virtual void renewPositions() {}
    // renewNormals(mode) after an edit that named its region:
    // the faces of the region and its centres' normals only, each centre
    // summing its faces in mesh order as the whole pass does, so that the
    // bits agree where the normals outside were current in the mode.
    // Smooth normals round fans the region may not hold whole (see
    // EditRegion) take the whole pass.
    virtual void updateNormalsAround(const EditRegion& region, int mode);
    // Last of an edit that named its region: lookups that were current when
    // it opened (at the change count and edge count given) follow it round
    // the region instead of being built anew; a bare mesh keeps none.
    virtual void patchLookupsAround(const EditRegion& region, int changeCountAtOpening, int edgeCountAtOpening)
    {
        (void)region;
        (void)changeCountAtOpening;
        (void)edgeCountAtOpening;
    }
    // Vertex normals as a smooth mode's renewNormals sets them, from the
    // faces' normals as they stand (for a mesh that set its face normals as
    // it built its faces).
    void updateVertexNormalsFromFaces();
    // Partial normal update of the faces that changed; a bare mesh keeps no such list.
    virtual void updateChangedNormals(bool normals, bool positions, int mode)
    {
        (void)normals;
        (void)positions;
        (void)mode;
    }
    // The listed faces and their corner vertices only (positions as
    // renewNormals takes them). In a smooth mode a
    // vertex that an unlisted face touches across a shared edge keeps its
    // old normal, since only part of its faces would be summed.
    virtual void updateFaceNormals(const Array<Face*>& list, bool normals, bool positions, int mode);
    virtual void clearMovedMarks();
    virtual void markAllMoved();
    // Rebuilds the list of faces whose normals are stale; a bare mesh keeps none.
    virtual void collectChangedFaces() {}
    // True when some level holds a displacement vector; a bare mesh has no levels.
    virtual bool hasDisplacement() const { return false; }
    // Reverses each listed face of this mesh once (a face listed twice too);
    // faces of other meshes are left alone.
    virtual void reverseFaces(const Array<Face*>& list);
    // Frees every vertex's face list.
    virtual void freeVertexLists();
    virtual int shadingMode() const;
    // The current mode becomes the previous one; only the low 5 bits are kept.
    virtual void setShadingMode(int mode);

    // --- Lifecycle.
    // Marks the change, recycles every element, frees the element arrays and
    // change stamps and empties the name. Frame, plane and display bits stay.
    void clear();
    // Name "Generic", flat shading, texture shown, wire overlay on, every
    // other display flag off, counter 0, default axis frame. Elements,
    // stamps and mirror plane stay.
    void resetToDefaults();

    // --- Element access: append the pointer, nothing else.
    void addVertex(Vertex* vertex) { vertices.append(vertex); }
    void addEdge(Edge* edge) { edges.append(edge); }
    void addFace(Face* face) { faces.append(face); }

    // --- Scratch fields over all elements.
    void setVertexMarks(int value);
    void clearVertexMarks() { setVertexMarks(0); }
    void setEdgeMarks(int value);
    void setFaceMarks(int value);
    // The key of every element (maps elements between subdivision levels).
    void setVertexLinks(int value);
    void setEdgeLinks(int value);
    void setFaceLinks(int value);
    void setSoftSelectionWeights(float value);

    // --- Change tracking. Every edit calls markChanged before it changes anything.
    void markChanged() { ++changeCounter; }
    int changeCount() const { return changeCounter; }
    // Every stamp with the key takes the current counter; a new key is appended.
    void setChangeStamp(int stampKey);
    // True when the first stamp with the key differs from the counter, or
    // when no stamp has the key (a dependant that never stamped resynchronises).
    bool changedSinceStamp(int stampKey) const;
    // Whether the edges stand as buildEdgesFromFaces leaves them (and every
    // element at its index): no change has been marked since a derivation,
    // or since an edit that kept them so declared it.
    bool hasDerivedEdges() const { return edgesDerivedAt == changeCounter; }
    // Declares the edges still derived after a change marked without
    // touching them (an edit's opening) or made as a derivation would make it.
    void keepDerivedEdges() { edgesDerivedAt = changeCounter; }
    // Whether a TopologyEdit is open on the mesh: its close (or its caller)
    // renews the normals, so an edit inside it need not pass over the whole
    // mesh for them first.
    bool normalsRenewedLater() const { return openTopologyEdits > 0; }

    // --- Axis frame and symmetry plane.
    const Vertex& axisOrigin() const { return axisFrame.origin; }
    const Vertex& axisX() const { return axisFrame.xAxis; }
    const Vertex& axisY() const { return axisFrame.yAxis; }
    const Vertex& axisZ() const { return axisFrame.zAxis; }
    void setAxisOrigin(const Point3D& point) { axisFrame.origin.setCoordinates(point.x, point.y, point.z); }
    // Right-handed orthonormal axes with Y along first (see AxisFrame::setDirections).
    void setAxisDirections(const Point3D& first, const Point3D& second) { axisFrame.setDirections(first, second); }
    // Origin to the centre of the vertices' bounding box, axes to the
    // coordinate axes; an empty mesh keeps its frame.
    void centerAxisOnBounds();
    // Rebuilds the reflection from point and normal, then answers the plane.
    MirrorPlane& mirrorPlane();
    void setMirrorPlane(const MirrorPlane& plane) { symmetryPlane.copyFrom(plane); }
    bool isSymmetryOn() const { return (displayFlags & kSymmetryOn) != 0; }
    void setSymmetryOn(bool on);

    // --- Display settings.
    bool hasDisplayFlag(uint8_t flag) const { return (displayFlags & flag) != 0; }
    void setDisplayFlag(uint8_t flag, bool on);
    int previousShadingMode() const;
    // Smooth, fast smooth and ghosted are drawn with vertex normals.
    bool isSmoothShaded() const { return isSmoothMode(shadingMode()); }
    static bool isSmoothMode(int mode);
    bool isGhostedOrWireframe() const;
    bool showsTexture() const { return (textureWord & 1) != 0; }
    void setShowsTexture(bool on) { textureWord = on ? (textureWord | 1) : (textureWord & ~1); }

    // --- Edge building (InnerShapeEdges.cpp).
    // Keeps the existing edges and fills the gaps: corners without an edge
    // get one; edges joining the same two vertices (either direction)
    // collapse to the first in the edge array, and every corner is pointed
    // at it; every edge then lists the faces that use it (the owning face
    // for hole sides) and carries the border flag exactly when it has fewer
    // than two faces. Corner edges not in the edge array are adopted unless
    // a kept edge joins the same ends. Renumbers. Drops the duplicates
    // (ownership: see DroppedElements). Linear in corners plus edges.
    void buildEdgesFromFaces(DroppedElements* dropped = nullptr);
    // Throws the face edges away and derives them anew; edges no face uses
    // are kept in their old order, gain no face and are flagged as borders.
    // The old face edges are dropped. A mesh without faces only marks the change.
    void rebuildEdges(DroppedElements* dropped = nullptr);

    // --- Repair after edits (InnerShapeRepair.cpp).
    // A face-less mesh (curve, path): orders edges and vertices along the
    // chain from its first open end (or, for a closed loop, from the first
    // end of the first edge); unreached elements follow in their old order.
    // A mesh with faces only marks the change.
    void orderCurveChain();
    // Takes over the other mesh's elements (each kept once), recycles the
    // other mesh object and rebuilds edges. Absorbing itself changes nothing.
    void absorbMesh(InnerShape& other, DroppedElements* dropped = nullptr);
    // Removes out-and-back pairs of corners (a -> b -> c -> b) from the
    // face's outer loop. The tips and spike edges leave the mesh (dropped)
    // unless another face still uses them.
    void removeFaceSpikes(Face* face, DroppedElements* dropped = nullptr);
    // Dissolves each listed vertex that has no edge, a single face-less edge,
    // or exactly two edges used by the same faces: the two edges merge and
    // the vertex leaves its faces. Other vertices are left alone. Faces left
    // with fewer than three corners leave the mesh. Rebuilds edges. Removed
    // vertices, edges and faces are dropped.
    void dissolveVertices(const Array<Vertex*>& list, DroppedElements* dropped = nullptr);
    // Every edge end and every corner holding old gets new; the vertex
    // array is left as it is.
    void replaceVertex(const Vertex* oldVertex, Vertex* newVertex);

    // --- Normals and orientation (InnerShapeNormals.cpp).
    // The smooth-mode part of updateFaceNormals.
    void updateInteriorVertexNormals(const Array<Face*>& list);
    // Orients the listed faces like their unlisted neighbours, spreading
    // across shared edges; when every face is listed, the first face of the
    // face array is the reference. Listed faces no chain of shared edges
    // links to a reference keep their orientation. Updates normals. A mesh
    // with fewer than two faces only marks the change.
    void unifyNormals(const Array<Face*>& list);
    // Spreads face's orientation to every connected face whose mark
    // (number) is not 0, depth first, with an explicit stack.
    void orientFromFace(Face* face);
    void reverseAllFaces();

    // --- Element queries (InnerShapeQueries.cpp). Output lists are appended
    // to unless stated; queries overwrite the marks of the kinds they read.
    // Faces (in face-array order) with an outer corner on a listed vertex.
    void facesOfVertices(const Array<Vertex*>& list, Array<Face*>& out);
    // out := the edges (in edge-array order) with an end on a listed vertex.
    void edgesTouchingVertices(Array<Edge*>& out, const Array<Vertex*>& list);
    // out := the edges (in edge-array order) between a listed face and an
    // unlisted one, or with a single face that is listed.
    void borderEdgesOfFaces(Array<Edge*>& out, const Array<Face*>& list);
    // Every vertex's face list anew, from the outer-loop corners.
    void buildVertexFaceLists();
    // The first edge in the edge array joining a and b either way, or null.
    Edge* findEdge(const Vertex* a, const Vertex* b) const;
    bool hasEdgeWithoutFaces() const;
    // Grows a region from the seed through shared edges, taking faces whose
    // normal lies within maxAngle degrees of the seed's (measured against
    // the seed, so it does not creep round curves). Faces already in out
    // are part of the region and are walked too.
    void growFaceRegionByAngle(Face* seed, float maxAngle, Array<Face*>& out);
    // The edge straight across v from e through quads, or null.
    Edge* oppositeEdgeAtVertex(Edge* edge, const Vertex* vertex) const;
    // For a vertex with exactly four edges (edgeLists[vertexIndex]), the
    // first that shares no face with e; null otherwise.
    static Edge* nextLoopEdge(const Array<Array<Edge*>>& edgeLists, const Edge* edge, int vertexIndex);
    // Gives mark m to every vertex joined by a chain of edges to a vertex
    // that has it. Answers whether any vertex took the mark.
    bool spreadVertexMark(int mark);
    // Appends the mirror partners of the listed vertices and keeps each once.
    void extendVerticesByMirror(Array<Vertex*>& list);
    // Walks two faces of equal size from the mirrored edge e of a (whose
    // ends already have partners) and pairs their remaining vertices.
    void pairFaceVertices(Face* a, Face* b, Edge* edge);

    // --- Mirror symmetry (InnerShapeMirror.cpp, InnerShapeMirrorMatch.cpp,
    // InnerShapeSymmetrize.cpp). A vertex or face carries its mirror partner
    // (a vertex on the plane, or a face lying across it symmetrically, is its
    // own; unpaired ones hold null); edge partners are found through their
    // ends. Every step pairs both ways, may re-pair an element, and leaves
    // meaningless key and number marks behind.
    static constexpr float kMirrorTolerance = 0.0002f;
    // Derives every pair anew. With an edge, its ends are on the plane and
    // the plane is fitted through it. Otherwise a given point and unit normal
    // set the plane (else the current plane stays) and vertices within
    // tolerance (raised to kMirrorTolerance; per axis, vertex against its
    // reflection) lie on it. Faces pair across in-plane edges and the pairs
    // spread through shared edges, so halves with the same connectivity pair
    // even when moved apart; leftovers pair by position, then through paired
    // neighbours. Afterwards every vertex that is its own partner carries
    // kOnMirrorPlane. Sorts and marks only: near-linear in the mesh.
    void rebuildMirrorPairs(const Point3D* point, const Point3D* normal, Edge* edge, float tolerance);
    // rebuildMirrorPairs at kMirrorTolerance with the current plane, when
    // symmetry is on; otherwise nothing.
    void refreshMirrorPairs();
    // Whether any vertex has a mirror partner (itself counts).
    bool hasMirrorPairs() const;
    // Every vertex and face of the mesh whose partner carries number mark
    // (one an edit took out) is left without a partner. Reads nothing while
    // the mesh may hold no partners.
    void forgetPartnersMarked(int mark);
    // Puts each listed vertex of this mesh with its partner exactly mirrored:
    // a listed pair meets halfway, a vertex whose partner is not listed takes
    // the partner's mirror image, one that is its own partner goes onto the
    // plane. Others and unpaired vertices stay.
    void symmetrizeVertices(const Array<Vertex*>& list);
    // Append the partners of the entries present at the call and keep each
    // element once, in first-occurrence order.
    void addMirrorVertices(Array<Vertex*>& list) { extendVerticesByMirror(list); }
    void addMirrorFaces(Array<Face*>& list);
    // Appends the mirror edge found for each listed edge, in the order of
    // matchMirrorEdges; repeats stay, so an edge listed with its partner adds
    // both again.
    void addMirrorEdges(Array<Edge*>& list);
    // Null when an end is unpaired. Otherwise the first partnered face of the
    // edge decides (the side of its partner joining the ends' partners, or
    // null); with no partnered face, the edge's match by its ends.
    Edge* mirrorEdgeOf(Edge* edge);

    // Steps of the rebuild, each usable on its own.
    // The plane through the edge's midpoint holding the edge and the sum of
    // its faces' normals; nothing when no vertex carries kOnMirrorPlane, or
    // when the edge has no length or no face normal to fix a plane.
    void fitMirrorPlane(Edge* edge);
    // Listed vertices, and faces around them whose centroid lies on the
    // plane, become their own partners (vertices also kOnMirrorPlane); then
    // releaseInPlaneFaces. Answers whether anything was marked.
    bool markOnPlaneElements(const Array<Vertex*>& list, float tolerance);
    // A face with three or more corners on the plane lies in it, so its
    // vertices are no seam: they lose the flag and partner, except the ends
    // of an edge shared by two such faces. Only faces of listed edges count.
    void releaseInPlaneFaces(const Array<Edge*>& list);
    // Faces meeting across an edge with both ends on the plane pair, with
    // their corners; without any such seed among the listed faces, the
    // corners of listed self-partnered faces pair by position. Pairs then
    // spread face by face through shared edges, in mesh order.
    void pairFacesFromPlaneEdges(const Array<Face*>& list);
    // Pairs each unpaired, unflagged vertex on the negative side (or on the
    // plane) with the nearest such vertex on the positive side within 0.002
    // of its mirror image, through a grid of cells sorted by position.
    // Vertices at exactly one position, and a lone vertex, are never
    // paired. Positions stay.
    void pairVerticesByPosition(const Array<Vertex*>& list);
    // Repeatedly, a paired vertex whose only unpaired neighbour is u, and
    // whose partner's only unpaired neighbour is w, pairs u with w; the
    // edges at listed vertices bound the search. clearPartners unpairs the
    // listed vertices first.
    void pairVerticesThroughNeighbours(const Array<Vertex*>& list, bool clearPartners);
    // matches := per listed face (by list position) the mesh face whose
    // corners are the partners of its corners, the face itself when it is
    // its own mirror, or null.
    void matchMirrorFaces(const Array<Face*>& list, Array<Face*>& matches);
    // Pairs each listed face with its match (unmatched ones become unpaired).
    void pairFacesByVertices(const Array<Face*>& list);
    // matches := per listed edge, in ascending order of the sum of its ends'
    // pair numbers (ties in list order), the mesh edge whose ends are the
    // partners of its ends, or null.
    void matchMirrorEdges(const Array<Edge*>& list, Array<Edge*>& matches);

    // --- Edge splitting and cuts through holes (InnerShapeSplitEdges.cpp,
    // InnerShapeHoleCuts.cpp). Corners taken over from existing loops keep
    // their texture coordinates; path corners carry (0, 0, 0) for the
    // callers to repair.
    // Inserts the vertices into the edge in order of distance from its first
    // end (ties: list order) and into the corner loops on both sides, holes
    // included. The edge keeps the last piece; the others are new edges with
    // its face list, border flag and diagonal, crease, seam and hidden flags
    // (not its selection). Each new corner takes the mean of the coordinates
    // of the corner before it (from the first end) and of the second end's.
    // Vertices the mesh lacks are appended; ends of the edge and repeats in
    // the list are skipped. Linear in the vertices and the loops' corners.
    void splitEdgeAtVertices(Edge* edge, const Array<Vertex*>& list);
    // Appends list[first .. last] that the mesh does not hold yet, once each,
    // in list order. A vertex found at its index in the vertex array counts
    // as held without a search; otherwise one pass of vertex marks decides.
    void appendMissingVertices(const Array<Vertex*>& list, int first, int last);
    // Cuts the face along a path from an outer corner to a corner of one of
    // its holes (the path is reversed in place when it starts on the hole),
    // so that the hole opens into the outer loop, which then passes through
    // both path ends twice (the corners of the second visits keep the ends'
    // texture coordinates). Creates the path edges, appends the inner path
    // vertices, rebuilds edges (duplicates dropped, see DroppedElements).
    // Refused (mesh and path unchanged; the path's vertices stay the
    // caller's) for fewer than two path vertices or ends not on the outer
    // loop and a hole. Answers the face either way.
    Face* connectHoleToOuterLoop(Face* face, Array<Vertex*>& path, DroppedElements* dropped = nullptr);
    // Cuts the face along a path whose ends lie on its holes. Both on one
    // hole: the piece between the path and the hole's arc between the ends
    // that does not pass its first corner becomes a new face with the face's
    // material, wound like the face, and the hole takes the path in place of
    // that arc; answers the new face. On two holes: they join into the first
    // one through the path; answers null. Refused (null, mesh unchanged) when
    // an end is on no hole, the path has fewer than two vertices, or it
    // starts and ends at one vertex.
    Face* splitFaceThroughHoles(Face* face, const Array<Vertex*>& path);
    // Spreads ring signs from the edge across its faces: on each face the
    // last edge still marked 0 takes the sign that makes it point the same
    // way across the face as this one. Needs marks -2 off the ring, 0 on it
    // and +-1 on the start. Walks with an explicit stack, so long rings are safe.
    void propagateRingSigns(Edge* edge);

    // --- Face splitting (InnerShapeSplitFaces.cpp).
    // Whether splitFacesAtVertices would cut the face (or, when face is null,
    // the face it finds) along the path. Changes nothing.
    bool canSplitFaceAtVertices(const Array<Vertex*>& path, Face* face) const;
    // Cuts one face along a vertex path from one of its corners to another:
    //   needs  the path's ends on the face (outer corners, or corners of its
    //          holes); when face is null, the first face holding both ends as
    //          outer corners, else on its outline or holes, is cut.
    //   makes  a new face (the cut face's material) between the path and the
    //          corners from the lower corner index up to the higher one,
    //          n - 1 path edges listing both faces, and appends the inner
    //          path vertices the mesh lacks; holes go to the face holding
    //          them. Ends on holes cut through them; keyhole cuts rebuild
    //          edges (duplicates dropped, see DroppedElements), other cuts
    //          leave that to the caller. Path corners carry (0, 0, 0), the
    //          face's own vertices keep their texture coordinates. With
    //          symmetry on, the mirror face is cut along the mirror path
    //          (missing partners are created) and mirror pairs are rebuilt.
    //   refuses (null, nothing but the change counter moves) fewer than two
    //          vertices, a vertex repeated next to itself, a closed path
    //          shorter than four, ends not on the face, a two-vertex path
    //          along an existing side, and, with symmetry on, a path longer
    //          than two across a face that is its own mirror.
    // Answers the first new face made; a cut joining two holes makes none.
    Face* splitFacesAtVertices(const Array<Vertex*>& path, Face* face, DroppedElements* dropped = nullptr);

    // --- Texture coordinate repair (InnerShapeUvRepair.cpp).
    // Gives the outer corners of the listed (changed) faces texture
    // coordinates that continue the mapping of the unchanged faces around
    // them: the value an unchanged face has at a shared vertex first, then
    // the affine map of three known corners of a face, then the face's own
    // frame among frames, finally the map of the first unchanged face of the
    // mesh ((0, 0, 0) when there is none). Unlisted faces are never written.
    // Always marks the change.
    void repairCornerUvs(const Array<Face*>& list, const Array<FaceUvFrame>& frames = Array<FaceUvFrame>());
    // The frames of those faces that span an area, from their corners now.
    static Array<FaceUvFrame> uvFramesOf(const Array<Face*>& faces);
    // Appends the faces reached from face by crossing, repeatedly, the two
    // edges at vertex of the current face (outer loops only), depth first,
    // each face once; faces already in out are not entered again.
    void collectFacesAroundVertex(const Vertex* vertex, Face* face, Array<Face*>& out) const;

    // --- Appending and bridging (InnerShapeAppend.cpp, InnerShapeBridge.cpp).
    // With symmetry on each also builds the mirror image (partners missing
    // from a listed vertex are created at its reflection) unless the list
    // is its own mirror image, then rebuilds the mirror pairs.
    // Whether appendPolygon would add a face. Writes vertex marks only.
    // With a lookup (VertexFaceLookup.h) the covering faces are looked for
    // round the listed vertices alone.
    bool canAppendPolygon(const Array<Vertex*>& list, VertexFaceLookup* around = nullptr);
    //   needs  three or more vertices in corner order, none listed twice
    //          in a row; vertices the mesh lacks are appended.
    //   makes  one face, sharing the sides that existing edges already join
    //          and turned like its neighbours, with texture coordinates
    //          continuing theirs.
    //   refuses (mesh unchanged but for the change counter) when an
    //          existing face has all its corners among the vertices.
    //   Edges found twice are dropped (ownership: see DroppedElements).
    virtual void appendPolygon(const Array<Vertex*>& list, DroppedElements* dropped = nullptr);
    // appendPolygon on each list in turn, each seeing the faces the earlier
    // ones made, with one edge derivation in all instead of one per face:
    // the new faces are joined to their edges as they come.
    void appendPolygons(const Array<Array<Vertex*>>& lists, DroppedElements* dropped = nullptr);
    // appendPolygon of a polygon whose sides are edges already: sides[k]
    // joins list[k] to the next vertex and has at most one face.
    //   needs  derived edges (hasDerivedEdges), symmetry off.
    //   makes  the face, joined to the sides as a derivation would join it,
    //          so the edges stay derived; nothing else of the mesh is read
    //          but the faces that could cover it and the normals.
    //   refuses what appendPolygon would, changing nothing.
    bool appendPolygonAlong(const Array<Vertex*>& list, const Array<Edge*>& sides, VertexFaceLookup* around);
    //   needs  the chain's vertices in order; vertices the mesh lacks are
    //          appended.
    //   makes  face-less edges between consecutive vertices (no closing
    //          edge); a pair an edge already joins keeps that one edge.
    //   refuses fewer than two vertices, changing nothing.
    virtual void appendEdges(const Array<Vertex*>& list);
    // Whether bridgeEdges would find two groups. Writes vertex and edge marks only.
    bool canBridgeEdges(const Array<Edge*>& list);
    //   needs  two edge-connected groups among the listed border edges (one
    //          face each); further groups are ignored.
    //   makes  a band of quads through appendPolygons, from the closest pair
    //          of chain ends (or edges, for loops) outward along both groups
    //          in step; the longer group's leftover edges stay unbridged.
    //          Clears every edge's selection. What the appends drop is
    //          handed over as appendPolygon does.
    //   refuses (false, mesh unchanged) without two groups.
    virtual bool bridgeEdges(const Array<Edge*>& list, DroppedElements* dropped = nullptr);
    // Whether bridgeFaces would bridge the faces. Writes marks only.
    bool canBridgeFaces(Face* a, Face* b);
    //   needs  two distinct faces of this mesh whose sides, once the faces
    //          (and their partners) are gone, form two border groups.
    //   makes  deletes both faces and bridges their sides (bridgeEdges);
    //          the removed elements are dropped (ownership: see
    //          DroppedElements).
    //   refuses (false, mesh unchanged) otherwise; checked before deleting.
    virtual bool bridgeFaces(Face* a, Face* b, DroppedElements* dropped = nullptr);

    // --- Cuts across edge rings (InnerShapeRingCuts.cpp). They only add
    // topology: every new vertex lies on an existing edge and none moves.
    // Refusals are silent and per face: a face without two places to cut,
    // or whose pair is joined already, stays as it is. With symmetry on the
    // mirror pairs are rebuilt once, at the end.
    //   needs  faces of this mesh (others and repeats are skipped).
    //   makes  each face cut once through the midpoints of two sides: the
    //          sides shared by two listed faces, else the side opposite the
    //          one shared side, else sides 0 and k / 2; midpoints of one
    //          ring point the same way. New faces go to made; each new
    //          vertex goes to slides with the direction along its old edge
    //          (the caller hands them to a tool's context); one
    //          face per chain of new edges is selected (hidden and locked
    //          ones are skipped), every other face deselected.
    virtual void splitFacesAcross(const Array<Face*>& list, Array<VertexSlide>* slides, Array<Face*>* made);
    //   needs  the ring's edges (with symmetry on, their mirrors join).
    // The three below drop the duplicate edges their cuts leave (ownership:
    // see DroppedElements).
    //   makes  sections (at least 1) vertices dividing each listed edge
    //          evenly, joined without crossing across every face with two
    //          listed sides; the new edges go to made. Rebuilds normals.
    void splitEdgeRing(const Array<Edge*>& list, Array<Edge*>* made, int sections, DroppedElements* dropped = nullptr);
    //   makes  in each face, an edge between the first pair of listed
    //          corner vertices that no side joins yet, face after face
    //          (new pieces are visited too). Rebuilds normals.
    void cutFacesBetweenVertices(const Array<Vertex*>& list, DroppedElements* dropped = nullptr);
    //   needs  a strip of faces (each side shared by two listed faces is
    //          crossed; end faces with more than three corners are crossed
    //          to their opposite side).
    //   makes  one loop of new edges along the strip (splitEdgeRing).
    void splitLoopThroughFaces(const Array<Face*>& list, Array<Edge*>* made, DroppedElements* dropped = nullptr);

    // --- Border edges and the faces round a vertex.
    // With the edges derived and no face holding holes, every edge with a
    // face is a side of its faces' outer loops: the border edges at a vertex
    // are then sides of the faces round it, and a lookup of those
    // (VertexFaceLookup.h) lets the hole fills (FillHoles.h) search round
    // the hole alone, with the same result as a pass over every edge.
    bool bordersFollowFaces() const { return hasDerivedEdges() && !derivedOverHoles; }

    // --- Faces from an edge network (InnerShapeEdgeNetwork.cpp).
    //   makes  a face (default material) for every cycle of at least three
    //          and at most maxSides edges that turns the same way round the
    //          estimated vertex normals at each vertex and that no face
    //          occupies yet, so running it twice adds nothing. Sets flat
    //          shading; with faces added, rebuilds edges and normals.
    void buildFacesFromEdgeNetwork(int maxSides);
    // Orders the vertex's edges counter-clockwise round the normal by their
    // angle from the first edge (from just above -180 to 180 degrees).
    // Directions are not projected into the normal's plane; only the turn's
    // sign uses it. Nothing when the first edge does not end at the vertex.
    static void sortEdgesAroundVertex(const Vertex* vertex, Array<Edge*>& list, const Point3D& normal);
    // Vertex normals for an edge network: face normals summed at face
    // corners; at loose vertices the planes their edges span; then flipped
    // to agree along edges. Renumbers the vertices; overwrites their marks.
    void estimateNetworkNormals();

    // --- Merging vertices, spinning edges, bevelling vertices
    // (InnerShapeMerge.cpp with VertexMerges.cpp and VertexWeld.cpp,
    // InnerShapeSpinEdges.cpp, InnerShapeBevelVertices.cpp). Dropped
    // elements follow DroppedElements; normals and levels are the caller's
    // unless stated.
    //   needs  two or more listed vertices (those of other meshes and
    //          repeats are skipped); nothing at all happens with fewer.
    //   makes  tolerance 0: every listed vertex one, the last of them, at
    //          their average; with symmetry on their partners collapse
    //          likewise, or, when the list meets its own mirror image, all
    //          collapse into one vertex on the plane. Other tolerance and
    //          exactly two: the first goes into the second, which keeps its
    //          place (partners of each other meet halfway; otherwise the
    //          partners merge likewise). Otherwise, partners joining the
    //          list, each vertex in list order that is still there takes in
    //          every later one no farther than the tolerance, through a grid
    //          of cells about the tolerance wide (near-linear). The
    //          survivor of a collapse or a pair is deselected. Loops that
    //          fell onto one vertex lose the repeated corners, a loop
    //          touching itself splits into two faces (the piece keeps the
    //          material), faces and holes under three corners and edges
    //          whose ends met go; edges are rebuilt, mirror pairs too when
    //          symmetry is on.
    void mergeVertices(const Array<Vertex*>& list, float tolerance, DroppedElements* dropped = nullptr);
    // mergeVertices at tolerance 0 for each of the disjoint lists of this
    // mesh's vertices, with one repair of the mesh for all of them; vertices
    // a mirrored collapse of an earlier list already took are left out.
    void collapseEach(const Array<Array<Vertex*>>& lists, DroppedElements* dropped = nullptr);
    //   needs  an edge of this mesh on the outer loops of exactly two
    //          different faces without holes that share no other corner.
    //   makes  the edge turned one step forward around the polygon of its
    //          two faces, each face keeping its number of corners; with
    //          withMirror and symmetry on, the mirror edge turns to match.
    //          Updates levels and normals.
    //   refuses (false, only the change counter moves) anything else.
    bool spinEdges(Edge* edge, bool withMirror);
    //   needs  listed vertices of this mesh with three or more edges (others
    //          are skipped; with symmetry on the partners join).
    //   makes  each one replaced by a copy per edge, every corner on it cut
    //          in two by a side between two copies and, where the walk
    //          round it finds three or more copies, a cap face through
    //          them; the copies sit where the vertex was, flagged moved, and
    //          go to slides with the unit direction along their edge (the
    //          caller hands them to a tool's context). The edges at bevelled
    //          vertices are selected. Normals and mirror pairs are computed
    //          with the bevel opened by 0.01; levels are updated.
    void bevelVertices(const Array<Vertex*>& list, Array<VertexSlide>& slides, DroppedElements* dropped = nullptr);

    // --- Deleting elements (InnerShapeDelete.cpp, InnerShapeDeleteMerge.cpp).
    // Each works on a copy of its list, takes the partners along when
    // symmetry is on, and skips elements of other meshes and repeats. The
    // survivors keep their order; edges get their border flags anew and no
    // survivor (face list, hole, mirror partner) refers to a removed element.
    // Removed elements are dropped (ownership: see DroppedElements). Normals
    // and levels are the caller's to update. Linear in the mesh.
    // Removes the faces, then every edge left without a face (loose edges
    // stay) and every vertex left without an edge (loose vertices stay).
    // With symmetry off, listed faces at their index and without partners,
    // and a face kept at each of their corners, it costs the faces and the
    // elements after them in the lists instead.
    void deleteFaces(const Array<Face*>& list, DroppedElements* dropped = nullptr);
    // Merges the faces on the two sides of each edge into one; a border
    // edge takes its face with it; an edge that runs into its face and back
    // goes, cutting the loop into an outer loop and a hole when it was a
    // bridge; a face-less edge just goes. Edges with three or more faces
    // stay. A face or hole left with fewer than three corners goes, with
    // the edges it leaves without a face. Vertices left without an edge go,
    // except those that had none.
    void deleteEdges(const Array<Edge*>& list, DroppedElements* dropped = nullptr);
    // Dissolves vertices with at most two edges (dissolveVertices); the
    // others that remain go with all their edges (deleteEdges), so the
    // faces around a vertex of valence three or more merge into one.
    // With a lookup of the faces round each vertex, vertices that
    // canDeleteVerticesInPlace admits cost their faces and the elements
    // after them in the lists instead, with the same result.
    void deleteVertices(
        const Array<Vertex*>& list, DroppedElements* dropped = nullptr, VertexFaceLookup* facesAround = nullptr);
    // Whether deleteVertices with this lookup takes the vertices out in
    // place; appends the faces round them, all it changes, when it does.
    //   needs  symmetry off; every listed vertex this mesh's and without a
    //          partner, where the lookup knows its faces and no edge without
    //          faces ends; round it one closed fan of three or more faces,
    //          without holes or partners, meeting it once each and round a
    //          ring of distinct vertices; no face in two fans.
    //   blind  to an edge at the vertex that borders a hole of a face
    //          elsewhere alone, which the lookup does not list.
    //   changes marks only.
    bool canDeleteVerticesInPlace(const Array<Vertex*>& list, VertexFaceLookup& around, Array<Face*>& fanFaces);
    // Deletes every two-edge vertex whose loop neighbours lie straight on
    // through it, or fold straight back.
    void dissolveStraightVertices(DroppedElements* dropped = nullptr);
    // The face merges of deleteEdges, in list order. Loops and face lists
    // are edited; nothing leaves the mesh's lists: the caller takes out the
    // removed edges and absorbed faces (lists may repeat them). Edges with
    // one face, or on a hole, are appended to unmerged. Needs at most two
    // faces per listed edge; overwrites face and edge marks and face keys
    // round the listed edges. Linear in the corners it touches however many
    // faces merge into one; only cutting an island off a loop costs the loop.
    void mergeFacesAcrossEdges(const Array<Edge*>& list, Array<Edge*>& unmerged, Array<Edge*>& removed,
                               Array<Face*>& absorbed);
    // The edges mergeFacesAcrossEdges left: an outer-loop border edge takes
    // its face (absorbed); on a hole, an empty hole is filled, an edge across
    // the hole splits it in two, and a face inside the hole merges into it.
    void removeBorderEdges(const Array<Edge*>& list, Array<Edge*>& removed, Array<Face*>& absorbed);

    // --- Selection queries (InnerShapeSelectionQueries.cpp,
    // InnerShapeEdgeLoops.cpp, InnerShapeEdgeRings.cpp, InnerShapeFaceLoops.cpp).
    // The selection commands hand the same list to every mesh, so each query
    // keeps only the listed elements of this mesh. Results are appended to
    // out; number and key marks are overwritten; the mesh and its selection
    // flags are never changed.
    // The listed edges (faces) that belong to this mesh, in list order,
    // once per listing.
    void ownEdges(const Array<Edge*>& list, Array<Edge*>& out);
    void ownFaces(const Array<Face*>& list, Array<Face*>& out);
    // The loops through the listed edges: straight on through four-edge
    // vertices; a loop started between two three-edge vertices also runs
    // through three-edge vertices. Each edge once, in walking order.
    void wholeEdgeLoops(const Array<Edge*>& list, Array<Edge*>& out);
    // The loop from the next-to-last listed edge (left out) to the last
    // (included), in edge-array order; border edges follow the border. With
    // whole, fewer than two edges, touching edges or no path between them:
    // the whole loops.
    void edgeLoopFromEdges(const Array<Edge*>& list, Array<Edge*>& out, bool whole);
    // The rings through the listed edges, across quads from side to
    // opposite side; they stop at other faces, at borders and at quads in
    // which another edge is already in the ring.
    void wholeEdgeRings(const Array<Edge*>& list, Array<Edge*>& out);
    // The shortest ring path across faces from the last listed edge to the
    // one before it, start first then back from the target; whole, fewer than
    // two edges or no path: the whole rings.
    void edgeRingFromEdges(const Array<Edge*>& list, Array<Edge*>& out, bool whole);
    // The strips of quads running through the listed region's inner edges.
    void wholeFaceLoops(const Array<Face*>& list, Array<Face*>& out);
    // The shortest quad strip from the last listed face to the one before it,
    // both included; neighbours, whole or no strip: the whole face loops.
    // Fewer than two faces append nothing.
    void faceLoopFromFaces(const Array<Face*>& list, Array<Face*>& out, bool whole);
    // Whether every listed edge of this mesh shares a face (outer loop or
    // holes) with another listed edge; true for none.
    bool edgesConnectedByFaces(const Array<Edge*>& list);
    // Test codes of the count queries; any other code appends nothing.
    enum CountTest : int { kCountEqual = 0, kCountNotEqual = 1, kCountLess = 2, kCountGreater = 3 };
    // The elements in list order whose count compares with n under the test:
    // vertex valence (edges of the edge array ending there), faces of an
    // edge, outer corners of a face.
    void verticesByValence(int test, int n, Array<Vertex*>& out);
    void edgesByFaceCount(int test, int n, Array<Edge*>& out);
    void facesBySideCount(int test, int n, Array<Face*>& out);
    // Every vertex's number := its valence.
    void countValenceMarks();
    // Needs the starting vertices numbered mark and all others otherwise.
    // Afterwards every vertex joined to a start through edges or shared
    // faces, and every face with such a corner, is numbered mark; edge
    // numbers mean nothing.
    void markConnected(int mark);
    // Faces with a corner numbered mark take it and hand it to all their
    // corners (holes too), pass after pass, then it spreads along edges.
    // Answers whether any face or vertex took the mark.
    bool spreadMarkThroughFaces(int mark);

    // --- Boolean classification (MeshBooleanClassify.cpp), on a mesh cut
    // along its intersection curves with another closed mesh.
    // Edge numbers: 2 on the curve edges; on an edge leaving a listed
    // crossing vertex (the second end decides when both are listed), 1 when
    // it leaves towards the side facing[i] points to (the normal of the
    // other mesh's face that crossings[i] lies on), else 0; -1 elsewhere.
    void classifyIntersectionEdges(
        const Array<Edge*>& curveEdges, const Array<Vertex*>& crossings, const Array<Point3D>& facing);
    // Face numbers: 0 inside the other mesh, 1 outside, -1 unreached. Each
    // face with an edge numbered 0 or 1 (the first in corner order) not yet
    // reached takes its number, and spreadFaceClass carries it on. Then
    // every edge between faces of different numbers is numbered 2.
    void classifyFacesByFlood();
    // From the face, whose number is 0 or 1, across shared edges (outer
    // loops and holes) to every face numbered -1 that can be reached: the
    // same number across an edge, the other across an edge numbered 2.
    // Works through a list, so large meshes are safe.
    void spreadFaceClass(Face* seed);

    // --- Face triangulation (InnerShapeTriangulate.cpp).
    // Replaces each listed face of this mesh (once, however often listed;
    // faces of other meshes are skipped) by triangles through the face
    // tessellator, holes cut out; with symmetry on, a face's mirror partner
    // goes too, replaced by the mirror images of its triangles, paired with
    // them. Triangles take the face's material, orientation and corner
    // texture coordinates (hole corners too) and come after the surviving
    // faces. Edges the triangles add carry kDiagonal. Rebuilds edges and
    // normals. A face the tessellator yields nothing for (degenerate,
    // self-crossing) stays as it is; at a spike, no triangle joins a vertex
    // to itself. Replaced faces are dropped (ownership:
    // see DroppedElements).
    void triangulateFaces(const Array<Face*>& list, DroppedElements* dropped = nullptr);
    // triangulateFaces for one face, without rebuilding edges and normals:
    // the triangles' corners have no edges until the caller builds them.
    // Answers whether the face was replaced.
    bool triangulateFace(Face* face, DroppedElements* dropped = nullptr);
    // Appends three vertex indices per triangle of every face, in face-array
    // order; holes are cut out. Only the vertex marks change.
    void triangulateAllFaces(Array<int>& triangles);

    // --- Whole-mesh operations (InnerShapeCombine.cpp, InnerShape.cpp,
    // InnerShapeNormals.cpp, InnerShapeTriangulateAll.cpp, InnerShapeMirrorAxis.cpp).
    // Moves the elements of every listed mesh (each once; this mesh itself
    // is skipped) to the end of this mesh's arrays, leaving those meshes
    // empty; an instance gives a placed copy of its source and stays as it
    // is. Then updates the levels and centres the frame on the bounds.
    // Removing the emptied meshes from the scene is the caller's business.
    virtual void combineShapes(const Array<InnerShape*>& shapes);
    // For combining: a new pooled plain mesh of what this shape shows, or
    // null when its own elements are what it shows (every shape but an instance).
    virtual InnerShape* newPlacedMesh() const { return nullptr; }
    // The origin at the point, the axes from the two directions (see
    // setAxisDirections); the second argument is not used.
    void setAxisFrame(const Point3D& origin, const Point3D& unused, const Point3D& first, const Point3D& second);
    // unifyNormals over every face, then levels and normals; a mesh with
    // fewer than two faces only marks the change.
    void unifyAllNormals();
    // triangulateFaces over every face; afterwards exactly the edges that
    // join vertices no edge joined before carry kDiagonal. Levels and normals
    // are the caller's to update. Replaced faces are dropped (ownership: see
    // DroppedElements).
    void triangulateAll(DroppedElements* dropped = nullptr);
    // Keeps the half of the mesh on one side of a coordinate plane and adds
    // its mirror image: axis 0-2 keep x, y or z >= 0, 3-5 keep x, y or z <= 0
    // (other indices are brought into 0-5). Vertices within tolerance (at
    // least 0.000001) of the plane are shared by both halves; faces across
    // it are rebuilt from their kept corners and those corners' images
    // (without texture coordinates). Kept vertices and faces pair with their
    // images, vertices on the plane with themselves, and the symmetry plane
    // becomes the coordinate plane.
    // The discarded half is dropped (ownership: see DroppedElements).
    // Levels, normals, pairs and frame are the caller's to update.
    void mirrorAcrossAxis(int axis, float tolerance, DroppedElements* dropped = nullptr);

    Array<Vertex*> vertices;
    Array<Edge*> edges;
    Array<Face*> faces;
    Array<ChangeStamp> changeStamps;
    AxisFrame axisFrame;
    MirrorPlane symmetryPlane;
    int changeCounter = 0;
    String name;
    uint8_t displayFlags = 0;
    // Bits 0-4 the current shading mode, 5-9 the previous one (signed 5-bit values).
    int32_t displayWord = 0;
    // Bit 0: bind the face materials' textures when drawing.
    int32_t textureWord = 0;

private:
    friend class TopologyEdit;
    int openTopologyEdits = 0;
    // The pass of renewNormals; a flat pass zeroes the vertex normals only
    // when asked to.
    void renewFaceAndVertexNormals(int mode, bool zeroFlatVertexNormals);
    // The end of an append: each made face (marked 1) turns like the first
    // face marked 0 across its sides, takes its normal and continues the
    // mapping around it. Answers whether a face had neighbours to turn by.
    bool settleMadeFaces(const Array<Face*>& made);
    // buildEdgesFromFaces, answering the lookup it derived the edges
    // through, which finds every edge of the mesh by its ends: appendPolygons
    // joins its faces through it rather than registering every edge again.
    std::unique_ptr<EdgeLookup> buildEdgesKeepingLookup(DroppedElements* dropped);
    // The walk of unifyNormals: each listed face still marked 1 (number)
    // takes the orientation of the first face marked 0 across its edges,
    // which spreads to the faces marked 1 around it.
    void orientFacesFromNeighbours(const Array<Face*>& list);
    // Appends fresh pooled copies of the other mesh's vertices (position and
    // normal), edges (crease flag) and faces (corners, holes, materials),
    // wired among themselves. Overwrites the numbers of the other's vertices
    // and edges.
    void appendCopiesOf(const InnerShape& other);

    // The change counter when the edges last stood derived; -1 never.
    int edgesDerivedAt = -1;
    // Whether the last derivation met a face with holes.
    bool derivedOverHoles = false;

    // --- Whether a vertex or face of the mesh may carry a mirror partner.
    // Whatever gives an element of the mesh a partner, or brings in
    // elements that may carry one (a copy, a file, an undo), notes it; only
    // a pass that finds no partner left clears it. Passes that unpair what
    // an edit took out are skipped while it is off.
public:
    bool mayHoldMirrorPartners() const { return partnersMayExist; }
    void noteMirrorPartners() { partnersMayExist = true; }

private:
    bool partnersMayExist = false;
};

// --- Free queries over element lists (InnerShapeQueries.cpp).
// The distinct corner vertices of the faces (outer loops and holes); their
// marks end as 1. Vertices already in out are not added again.
void verticesOfFaces(const Array<Face*>& faces, Array<Vertex*>& out);
// The distinct ends of the edges, first end before second; marks end as 1.
void verticesOfEdges(const Array<Edge*>& edges, Array<Vertex*>& out);
// The distinct edges of the faces' outer loops; marks end as 1.
void edgesOfFaces(const Array<Face*>& faces, Array<Edge*>& out);
// The first face of the edge other than face, or null.
Face* otherFaceOfEdge(const Face* face, const Edge* edge);
// One face list per edge-connected island of the listed faces.
void splitFacesIntoIslands(const Array<Face*>& faces, Array<Array<Face*>>& out);
