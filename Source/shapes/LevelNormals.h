// A level's quads as corner indices into its vertex list, so that the
// level's face and vertex normals are computed over arrays instead of
// through every face's corner list and the vertices it points to.
#pragma once

#include "shapes/LevelEvaluation.h"

class InnerShape;

class LevelNormals {
public:
    // Answers false, holding nothing, when a face of the level is not a quad
    // of the level's own vertices: the caller then uses the mesh's own pass.
    bool build(const InnerShape& level);
    // True when built for a level with these face and vertex counts.
    bool fits(const InnerShape& level) const;
    // What InnerShape::updateNormals (normals, no positions, mode) computes,
    // to the bit: every face normal, and the vertex normals as the sum of
    // their faces' normals, normalised, when smooth, or zero otherwise.
    void update(InnerShape& level, bool smooth) const;
    // The same normals from the level's stencil sums (3 floats per vertex,
    // in the level's order), written with the positions in one pass over
    // the vertices: sum plus displacement. Answers false when a vertex
    // carries displacement: its normals, computed from the sums, must then
    // be updated again from the positions written.
    bool updateWithPositions(InnerShape& level, const float* sums, bool smooth) const;
    // Forgets the quads, keeping the storage for the next build.
    void clear()
    {
        faceCount = 0;
        passSeen = false;
    }
    // Built on the second whole update since the last clear: an edit that
    // patches the levels before every whole update never builds them unused.
    bool shouldBuild() { return std::exchange(passSeen, true); }

private:
    // Every face normal, written to its face, and their sums per vertex in
    // vertexNormals when smooth (zeros otherwise).
    void sumFaceNormals(InnerShape& level, const float* points, bool smooth) const;
    // Every vertex normal from the sums and, given points, every position:
    // point plus displacement. False when a vertex carries displacement.
    bool writeVertices(InnerShape& level, const float* points) const;

    ScratchBuffer<int> quadCorners; // 4 vertex indices per face
    int faceCount = 0;
    int vertexCount = 0;
    mutable ScratchBuffer<float> positions; // 3 per vertex
    mutable ScratchBuffer<float> vertexNormals; // 3 per vertex
    bool passSeen = false;
};
