// What the normal pass over a region of a level renews, found by walking
// each vertex's fan of faces across the edges' faces, so that a drag renews
// what it moved and not the whole level.
#include "shapes/LevelArrays.h"

#include <algorithm>

namespace {

// A fan longer than this is taken for a walk gone astray.
constexpr int kLongestFan = 4096;

// A vertex and a face whose corner it is, from which its fan is walked.
struct VertexInFace {
    int vertex;
    int face;
};

// Hands take(vertex, face) each corner vertex of the live faces whose bit
// is clear, with the first face listing it, and sets the bit: the caller
// clears the bits over what it kept.
template <class Take> void takeUnmarkedCorners(LevelArrays& level, const Array<int>& faces, Take take)
{
    level.vertexMarks.reserve(level.vertexCount);
    for (int face : faces)
        if (!level.isDeadFace(face))
            for (int k = 0; k < 4; ++k) {
                const int vertex = level.faceVertices[4 * size_t(face) + k];
                if (level.vertexMarks.mark(vertex))
                    take(vertex, face);
            }
}

class Fans {
public:
    explicit Fans(LevelArrays& level)
        : level(level)
    {
    }

    // Appends each corner vertex of the live faces that out does not list
    // yet, with the first face listing it.
    void appendCorners(const Array<int>& faces, Array<VertexInFace>& out) const
    {
        auto vertexOf = [](const VertexInFace& corner) { return corner.vertex; };
        level.vertexMarks.reserve(level.vertexCount);
        for (const VertexInFace& corner : out)
            level.vertexMarks.mark(corner.vertex);
        takeUnmarkedCorners(level, faces, [&out](int vertex, int face) { out.append(VertexInFace { vertex, face }); });
        level.vertexMarks.clear(out, vertexOf);
    }

    // The faces around vertex from start, turning across the edges that
    // meet there. False where they cannot be walked that way: an edge with
    // more than two faces, a face that uses the vertex twice, a fan met
    // again from its other side.
    bool collectFacesAround(int vertex, int start, Array<int>& fan) const
    {
        fan.resize(0);
        const int c = onlyCornerOf(start, vertex);
        if (c < 0)
            return false;
        fan.append(start);
        const int sides[2] = { edgeAt(start, c), edgeAt(start, c + 3) };
        for (int side = 0; side < 2; ++side) {
            int face = start;
            int edge = sides[side];
            while (true) {
                if (level.edgeFlags[edge] & LevelArrays::kEdgeExtraFaces)
                    return false;
                const int* pair = level.edgeFaces.data() + 2 * size_t(edge);
                if (pair[0] < 0 || pair[1] < 0)
                    break;
                const int next = pair[0] == face ? pair[1] : pair[0];
                if (next == start)
                    return side == 0; // a closed fan is whole; met again from the other side, it is not a fan
                const int k = next == face ? -1 : onlyCornerOf(next, vertex);
                if (k < 0 || fan.count >= kLongestFan)
                    return false;
                const int leaving = edgeAt(next, k);
                const int arriving = edgeAt(next, k + 3);
                const int onward = leaving == edge ? arriving : (arriving == edge ? leaving : -1);
                if (onward < 0 || onward == edge)
                    return false;
                fan.append(next);
                face = next;
                edge = onward;
            }
        }
        return true;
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
        level.faceMarks.reserve(level.faceCount);
        bool walked = true;
        for (int i = 0; i < moved && walked; ++i) {
            walked = collectFacesAround(corners[i].vertex, corners[i].face, fan);
            for (int face : fan)
                if (level.faceMarks.mark(face))
                    out.renewedFaces.append(face);
            appendSortedFan(corners[i].vertex, fan, out);
        }
        level.faceMarks.clear(out.renewedFaces);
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

    int onlyCornerOf(int face, int vertex) const
    {
        int found = -1;
        for (int c = 0; c < 4; ++c) {
            if (level.faceVertices[4 * size_t(face) + size_t(c)] != vertex)
                continue;
            if (found >= 0)
                return -1;
            found = c;
        }
        return found;
    }

    // The edge leaving corner c of a face (c taken round the quad).
    int edgeAt(int face, int c) const { return level.faceEdges[4 * size_t(face) + size_t(c % 4)]; }

    LevelArrays& level;
};

} // namespace

bool LevelArrays::planNormalsAround(const Array<int>& faces, RegionNormals& plan)
{
    plan.walkable = Fans(*this).plan(faces, plan);
    return plan.walkable;
}

void LevelArrays::cornersOf(const Array<int>& faces, Array<int>& corners)
{
    corners.resize(0);
    takeUnmarkedCorners(*this, faces, [&corners](int vertex, int) { corners.append(vertex); });
    vertexMarks.clear(corners);
}
