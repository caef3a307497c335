// What the normal pass over a region of a level renews, found by walking
// each vertex's fan of faces across the edges' faces, so that a drag renews
// what it moved and not the whole level.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"

#include "shapes/FaceFans.h"

#include <algorithm>

namespace {

// A level's arrays as the fan walk names them.
struct LevelSlots {
    using FaceId = int;
    using EdgeId = int;
    using VertexId = int;

    const LevelArrays& level;

    int cornerCount(int) const { return 4; }
    int cornerVertex(int face, int c) const { return level.faceVertex(face, c); }
    int leavingEdge(int face, int c) const { return level.faceEdge(face, c); }
    int arrivingEdge(int face, int c) const { return level.faceEdge(face, (c + 3) % 4); }
    int noEdge() const { return -1; }
    int faceCount(int edge) const
    {
        if (level.edgeFlagsOf(edge) & LevelArrays::kEdgeExtraFaces)
            return 3;
        const int* pair = LevelArraysAccess::edgeFaces(level).data() + 2 * size_t(edge);
        return (pair[0] >= 0) + (pair[1] >= 0);
    }
    int otherFace(int edge, int face) const
    {
        const int* pair = LevelArraysAccess::edgeFaces(level).data() + 2 * size_t(edge);
        return pair[0] == face ? pair[1] : pair[0];
    }
};

// A vertex and a face whose corner it is, from which its fan is walked.
struct VertexInFace {
    int vertex;
    int face;
};

// Hands take(vertex, face) each corner vertex of the live faces whose bit
// in marks is clear, with the first face listing it, and sets the bit: the
// caller clears the bits over what it kept.
template <class Take>
void takeUnmarkedCorners(const LevelArrays& level, SlotMarks& marks, const Array<int>& faces, Take take)
{
    marks.reserve(level.vertexSlotCount());
    for (int face : faces)
        if (!level.isDeadFace(face))
            for (int k = 0; k < 4; ++k) {
                const int vertex = level.faceVertex(face, k);
                if (marks.mark(vertex))
                    take(vertex, face);
            }
}

class Fans {
public:
    // The marks are the level's scratch, clear between passes.
    Fans(const LevelArrays& level, SlotMarks& vertexMarks, SlotMarks& faceMarks)
        : level(level)
        , vertexMarks(vertexMarks)
        , faceMarks(faceMarks)
    {
    }

    // Appends each corner vertex of the live faces that out does not list
    // yet, with the first face listing it.
    void appendCorners(const Array<int>& faces, Array<VertexInFace>& out) const
    {
        auto vertexOf = [](const VertexInFace& corner) { return corner.vertex; };
        vertexMarks.reserve(level.vertexSlotCount());
        for (const VertexInFace& corner : out)
            vertexMarks.mark(corner.vertex);
        takeUnmarkedCorners(level, vertexMarks, faces, [&out](int vertex, int face) {
            out.append(VertexInFace { vertex, face });
        });
        vertexMarks.clear(out, vertexOf);
    }

    // The faces around vertex from start (see face_fans::walkFan).
    bool collectFacesAround(int vertex, int start, Array<int>& fan) const
    {
        return face_fans::walkFan(LevelSlots { level }, vertex, start, fan);
    }

    // The region's plan; false where a fan cannot be walked.
    bool plan(const Array<int>& faces, RegionNormals& out)
    {
        out.renewedFaces.resize(0);
        out.vertices.resize(0);
        out.fanEnds.resize(0);
        out.fanFaces.resize(0);
        Array<VertexInFace> corners;
        appendCorners(faces, corners);
        // The moved corners' fans, walked once: for the faces to renew, then
        // for their own sums.
        const int moved = corners.count;
        Array<int> fan;
        faceMarks.reserve(level.faceSlotCount());
        bool walked = true;
        for (int i = 0; i < moved && walked; ++i) {
            walked = collectFacesAround(corners[i].vertex, corners[i].face, fan);
            for (int face : fan)
                if (faceMarks.mark(face))
                    out.renewedFaces.append(face);
            appendSortedFan(corners[i].vertex, fan, out);
        }
        faceMarks.clear(out.renewedFaces);
        if (!walked)
            return false;
        // Then the corners of the renewed faces that did not move.
        appendCorners(out.renewedFaces, corners);
        for (int i = moved; i < corners.count; ++i) {
            if (!collectFacesAround(corners[i].vertex, corners[i].face, fan))
                return false;
            appendSortedFan(corners[i].vertex, fan, out);
        }
        return true;
    }

private:
    // Summed in face order, as the whole pass adds them.
    static void appendSortedFan(int vertex, Array<int>& fan, RegionNormals& out)
    {
        std::sort(fan.begin(), fan.end());
        out.vertices.append(vertex);
        out.fanFaces.appendAll(fan);
        out.fanEnds.append(out.fanFaces.count);
    }

    const LevelArrays& level;
    SlotMarks& vertexMarks;
    SlotMarks& faceMarks;
};

} // namespace

bool LevelArrays::planNormalsAround(const Array<int>& faces, RegionNormals& plan)
{
    plan.walkable = Fans(*this, vertexMarks, faceMarks).plan(faces, plan);
    return plan.walkable;
}

void LevelArrays::cornersOf(const Array<int>& faces, Array<int>& corners)
{
    corners.resize(0);
    takeUnmarkedCorners(*this, vertexMarks, faces, [&corners](int vertex, int) { corners.append(vertex); });
    vertexMarks.clear(corners);
}
