// A read-only look at one subdivision level by slot: vertices, edges and
// faces by their position in the level, the runs of children of base
// elements, stencils and displacement. Level 0 is the base mesh itself:
// its elements by list position, each base element its own run of one and
// its own counterpart, nothing dead, no stencils or displacement, read in
// place. It names a level, not its elements, so it reads the level as it
// stands at each call; slots are good until the next edit of the shape or
// its levels.
#pragma once

#include "core/InnerShape.h"
#include "core/Point3D.h"
#include "shapes/LevelArrays.h"

class LevelPass;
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
    // The same for a base vertex by address, -1 where the level shows none.
    int vertexShowing(const Vertex* baseVertex) const;
    // How many base faces the level holds runs for.
    int mappedBaseFaceCount() const;

    // What drawing hands to GL, for one pass over the level.
    LevelPass pass() const;

private:
    // Null outside the stack's levels above 0.
    const LevelArrays* arrays() const;
    const InnerShape& base() const;
    bool onBase() const { return viewed == 0; }

    const SubdivisionLevels* levels;
    int viewed;
};

// A level as drawing hands it to GL, read in place: (x, y, z) of a vertex,
// its normal, a face's normal, and for corner k of face f its vertex's
// position and normal and its (u, v), zeros where the level holds none.
// It holds the arrays the level had when it was made, so it serves one
// pass: it is good until the next edit of the shape or its levels.
class LevelPass {
public:
    LevelPass(const LevelArrays* levelArrays, const InnerShape& baseMesh)
        : levelArrays(levelArrays)
        , mesh(&baseMesh)
    {
    }

    const float* positionData(int v) const;
    const float* normalData(int v) const;
    const float* faceNormalData(int f) const;
    const float* cornerPositionData(int f, int k) const;
    const float* cornerNormalData(int f, int k) const;
    const float* cornerUvData(int f, int k) const;
    const float* edgeEndData(int e, int k) const;
    // The base face whose run holds face f; null for a freed face or one
    // whose base face is gone.
    Face* baseFaceOf(int f) const;
    // Face f where a run of quads cannot take it: a base face (level 0)
    // other than a plain quad (four corners, no holes), any base face when
    // quads are tessellated; null above level 0, every face there a quad.
    const Face* polygonFace(int f, bool tessellateQuads) const;
    // Whether the faces of each parent quad follow each other in fours,
    // corner 2 of each at a corner of the parent (every level above 0).
    bool siblingsComeInFours() const { return levelArrays != nullptr; }
    // The level's positions, normals and quad corners as arrays for
    // glDrawElements; null on level 0, whose elements are not held so.
    const LevelPoint* positionArray() const { return levelArrays ? levelArrays->positions.data() : nullptr; }
    const LevelPoint* normalArray() const { return levelArrays ? levelArrays->normals.data() : nullptr; }
    const int* cornerVertexArray() const { return levelArrays ? levelArrays->faceVertices.data() : nullptr; }

private:
    static constexpr float kNoUv[2] = { 0, 0 };

    // Null on level 0.
    const LevelArrays* levelArrays;
    const InnerShape* mesh;
};

inline const float* LevelPass::positionData(int v) const
{
    return levelArrays ? &levelArrays->positions[v].x : &mesh->vertices[v]->x;
}

inline const float* LevelPass::normalData(int v) const
{
    return levelArrays ? &levelArrays->normals[v].x : mesh->vertices[v]->normal;
}

inline const float* LevelPass::faceNormalData(int f) const
{
    return levelArrays ? &levelArrays->faceNormals[f].x : &mesh->faces[f]->normal.x;
}

inline const float* LevelPass::cornerPositionData(int f, int k) const
{
    if (levelArrays)
        return &levelArrays->positions[levelArrays->faceVertices[4 * size_t(f) + k]].x;
    return &mesh->faces[f]->corners[k].vertex->x;
}

inline const float* LevelPass::cornerNormalData(int f, int k) const
{
    if (levelArrays)
        return &levelArrays->normals[levelArrays->faceVertices[4 * size_t(f) + k]].x;
    return mesh->faces[f]->corners[k].vertex->normal;
}

inline const float* LevelPass::cornerUvData(int f, int k) const
{
    if (!levelArrays)
        return &mesh->faces[f]->corners[k].u;
    const size_t at = 4 * size_t(f) + k;
    return at < levelArrays->cornerUvs.size() ? &levelArrays->cornerUvs[at].x : kNoUv;
}

inline const float* LevelPass::edgeEndData(int e, int k) const
{
    if (levelArrays)
        return &levelArrays->positions[levelArrays->edgeVertices[2 * size_t(e) + k]].x;
    const Edge& edge = *mesh->edges[e];
    return k == 0 ? &edge.vertex1->x : &edge.vertex2->x;
}

inline Face* LevelPass::baseFaceOf(int f) const
{
    const int b = levelArrays ? levelArrays->faceBase[f] : f;
    return b >= 0 && b < mesh->faces.count ? mesh->faces[b] : nullptr;
}

inline const Face* LevelPass::polygonFace(int f, bool tessellateQuads) const
{
    if (levelArrays)
        return nullptr;
    const Face* face = mesh->faces[f];
    return tessellateQuads || face->corners.count != 4 || face->holes.count != 0 ? face : nullptr;
}
