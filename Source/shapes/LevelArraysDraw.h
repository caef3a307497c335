// Drawing, picking and highlighting a level held as arrays, whole or as the
// children of one base element. A child takes its material and its hidden
// bit from its base element, so nothing of either is stored per level:
// a face is hidden with its base face, a child edge with its base edge, a
// base vertex's counterpart with the base vertex; the faces' inner edges
// and points have no base element and always show. Faces a patch freed
// (faceBase -1) and freed edges and vertices draw nothing.
#pragma once

#include "shapes/ScratchBuffer.h"

class Face;
class InnerShape;
class LevelArrays;

class LevelArraysDraw {
public:
    // level is the arrays' number above the base (1 and up): a base edge
    // has 2^level children there, and an n-corner base face n x 4^(level - 1).
    LevelArraysDraw(const LevelArrays& arrays, const InnerShape& base, int level);

    // Every visible face as a quad under its base face's material, with its
    // corners' texture coordinates (zeros where the level holds none),
    // textured when the base shows its textures: smooth with the vertex
    // normals, otherwise flat with the face normal.
    // grouped: one quad per four consecutive faces from corner 2 of each,
    // their parent quad at this level's positions, for navigation; a group
    // whose first face is hidden, or that holds a freed face, is left out.
    void drawFaces(bool smooth, bool grouped) const;
    // The fast smooth shading: every visible face under the default
    // material straight from the position, normal and corner arrays, one
    // glDrawElements per stretch of consecutive visible faces (one in all
    // when nothing is hidden and no patch reordered the runs).
    void drawFastSmooth() const;
    // Every visible face in rgb, positions only.
    void drawInColor(const unsigned char* rgb) const;
    // Every visible edge, in the current colour or in rgb.
    void drawEdges() const;
    void drawEdgesInColor(const unsigned char* rgb) const;
    // Every visible point.
    void drawPoints() const;

    // The children of a base face flat, with their face normal and texture
    // coordinates; nothing when the base face is hidden.
    void drawFaceChildrenFlat(int baseFace) const;
    // The children of a base face as positions alone, hidden or not, in one
    // GL_QUADS run; answers whether the base face has children here.
    bool drawFaceChildrenPositions(int baseFace) const;
    // Face slot face as positions; nothing when it is hidden, freed or
    // past the level.
    void drawFacePositions(int face) const;
    // The children of a base edge as segments inside the caller's GL_LINES
    // run; visibleOnly leaves them out when the base edge is hidden.
    void sendEdgeChildren(int baseEdge, bool visibleOnly) const;
    // Where the level puts a base vertex: its counterpart's position, the
    // base vertex's own where it has none here. Requires baseVertex within
    // the base's vertices.
    const float* shownPosition(int baseVertex) const;

    // The hover highlight of a base element: its counterpart point or its
    // children, each followed, with symmetry on, by its mirror partner as
    // vertexMirror and faceMirror name it (see sendPointWithPartner; a
    // face's partner comes first, an edge's only when both ends have one).
    void sendVertexHighlight(int baseVertex, bool symmetry) const;
    void sendEdgeChildrenHighlight(int baseEdge, bool symmetry) const;
    void drawFaceChildrenHighlight(int baseFace, bool symmetry) const;

private:
    struct Run {
        int first = 0;
        int count = 0;
    };
    // A base element's children (a vertex's counterpart, one); empty
    // outside the maps or the level.
    Run faceChildren(int baseFace) const;
    Run edgeChildren(int baseEdge) const;
    Run counterpartRun(int baseVertex) const;
    // The base face of a face slot; null for a freed face or one whose base
    // face is gone.
    Face* baseFaceOf(int face) const;
    bool isBaseFaceHidden(int baseFace) const;
    bool isFaceShown(int face) const;
    // The partner named by a mirror array; -1 where it names none, or
    // where the array is not held or does not reach the slot.
    static int partnerOf(const ScratchBuffer<int>& mirror, int slot, int slotCount);

    const float* position(int vertex) const;
    const float* uvOf(int face, int corner) const;
    int endOf(int edge, int end) const;
    // Both ends inside the caller's GL_LINES run.
    void sendEdge(int edge) const;
    // Corners inside the caller's GL_QUADS run.
    void sendFlatFace(int face) const;
    void sendFlatCorner(int face, int corner) const;
    void sendSmoothCorner(int face, int corner) const;
    void sendPositions(int face) const;
    // One face flat in a run of its own; nothing when it is not shown.
    void drawFlatAlone(int face) const;
    // glDrawElements over each stretch of consecutive visible faces, in
    // base face order, from the arrays the caller enabled.
    void drawVisibleStretches() const;

    const LevelArrays& arrays;
    const InnerShape& base;
    int level;
};
