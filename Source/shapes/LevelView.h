// A read-only look at one subdivision level by slot: vertices, edges and
// faces by their position in the level, the runs of children of base
// elements, stencils and displacement. Level 0 is the base mesh itself:
// its elements by list position, each base element its own run of one and
// its own counterpart, nothing dead, no stencils or displacement. It names
// a level, not its elements, so it reads the level as it stands at each
// call; slots are good until the next edit of the shape or its levels.
#pragma once

#include "core/Point3D.h"
#include "shapes/LevelRows.h"

class Face;
class InnerShape;
class LevelArrays;
class Material;
class SubdivisionLevels;

// Consecutive slots: the children of a base face or edge on a level.
struct LevelRun {
    int first = 0;
    int count = 0;
};

class LevelView {
public:
    // Outside 0 .. topLevel() the view holds no elements.
    LevelView(const SubdivisionLevels& levels, int level);

    int vertexCount() const;
    int edgeCount() const;
    int faceCount() const;
    // The shading mode the level's normals were last computed in.
    int shadingMode() const;
    // Slots a local patch freed keep their place, dead, until a rebuild or
    // a patch takes them again; the counts above include them.
    bool isDeadVertex(int v) const;
    bool isDeadEdge(int e) const;
    bool isDeadFace(int f) const;
    int liveVertexCount() const;
    int liveEdgeCount() const;
    int liveFaceCount() const;

    // --- Vertices.
    Point3D position(int v) const;
    Point3D normal(int v) const;
    // Whether the vertex holds a displacement vector (a zero one counts);
    // displacement is (0, 0, 0) where it holds none.
    bool holdsDisplacement(int v) const;
    Point3D displacement(int v) const;
    // The slot of the mirror partner, -1 for none.
    int vertexMirror(int v) const;
    // Set while the level is refined: on an edge with fewer than two faces,
    // between two or more crease edges.
    bool isBorderVertex(int v) const;
    bool isCreaseVertex(int v) const;
    // The counterpart of a vertex of the level below (none on level 0).
    bool isVertexPoint(int v) const;
    bool isHiddenVertex(int v) const;
    // The stencil as its row lists it: terms over the level below, then
    // face points of this level (kStencilExpandSource); the parent's term
    // carries kStencilParent.
    void stencilOf(int v, Array<StencilTerm>& out) const;

    // --- Faces: corner k's edge runs to corner k + 1. Every face above
    // level 0 is a quad; a base face has its outer loop's corners (its
    // holes are the base's own business).
    int faceCornerCount(int f) const;
    int faceVertex(int f, int k) const;
    int faceEdge(int f, int k) const;
    Point3D faceNormal(int f) const;
    // The base face whose run holds the face, -1 for none.
    int faceBase(int f) const;
    // (u, v, w) of corner k.
    Point3D cornerUv(int f, int k) const;
    int faceMirror(int f) const;
    // The material the face is drawn in, its base face's.
    const Material* faceMaterial(int f) const;
    bool isHiddenFace(int f) const;

    // --- Edges.
    int edgeVertex(int e, int k) const;
    // The faces in the order they were made.
    int edgeFaceCount(int e) const;
    int edgeFace(int e, int k) const;
    bool isCreaseEdge(int e) const;
    bool isBorderEdge(int e) const;
    bool isHiddenEdge(int e) const;

    // --- From base elements, by their index in the base; an empty run or
    // -1 where the level holds none.
    LevelRun faceRunOf(int baseFace) const;
    // The same for a face of the base the levels were last built or
    // patched from (above level 0 only).
    LevelRun faceRunOf(const Face* baseFace) const;
    LevelRun edgeRunOf(int baseEdge) const;
    int vertexCounterpart(int baseVertex) const;

private:
    // Null outside the stack's levels above 0.
    const LevelArrays* arrays() const;
    const InnerShape& base() const;
    bool onBase() const { return viewed == 0; }

    const SubdivisionLevels* levels;
    int viewed;
};
