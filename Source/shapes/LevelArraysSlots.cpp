// Freeing a patched level's face runs with what only they use, and handing
// the freed slots out again.
#include "shapes/LevelArrays.h"

#include <algorithm>

namespace {

void sortUnique(Array<int>& list)
{
    std::sort(list.begin(), list.end());
    // std::unique only moves the distinct values to the front, so the resize cuts off the leftover
    // tail.
    list.resize(int(std::unique(list.begin(), list.end()) - list.begin()));
}

// The list must already be ascending, as sortUnique leaves it.
bool contains(const Array<int>& sorted, int value)
{
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

// Room for n slots, the first kept ones kept. A patch takes slots one at a
// time from levels of millions: growing by an eighth keeps that amortised
// without doubling what a big level holds.
template <class T> void growKeeping(ScratchBuffer<T>& buffer, size_t n, size_t kept)
{
    // With 800 slots held, asking for 801 gives 900, while asking for 1000 gives exactly 1000. A
    // request that already fits leaves the buffer alone.
    if (n > buffer.size())
        buffer.resize(std::max(n, buffer.size() + buffer.size() / 8), kept);
}

} // namespace

// The live faces close up in the order they were made, so that a face
// added later comes after them as it would have in a fresh build.
int LevelArrays::dropDeadFaces(int edge)
{
    // The first two live faces wait here while the walk runs, so the pair is not overwritten while
    // it may still be read.
    int live[2];
    int liveCount = 0;
    int first = 0, last = 0;
    const bool hasExtras = (edgeFlags[edge] & kEdgeExtraFaces) != 0;
    if (hasExtras)
        extraFacesOf(edge, first, last);
    int* pair = edgeFaces.data() + 2 * size_t(edge);
    // Third and later live faces are packed from the start of the edge's extra range. With pair 5,
    // 8 and extras 9, 12, if 8 is dead the pair becomes 5, 9, the extras 12, -1, and 3 is
    // returned.
    int extraAt = first;
    forEachFaceOf(edge, [&](int face) {
        if (isDeadFace(face))
            return;
        if (liveCount < 2)
            live[liveCount] = face;
        else
            extraEdgeFaces[extraAt++].face = face;
        ++liveCount;
    });
    for (int k = 0; k < 2; ++k)
        pair[k] = k < liveCount ? live[k] : -1;
    for (int i = extraAt; i < last; ++i)
        extraEdgeFaces[i].face = -1;
    // Two or fewer faces fit in the pair alone, so the edge stops using its extra range.
    if (hasExtras && liveCount <= 2)
        edgeFlags[edge] &= uint8_t(~kEdgeExtraFaces);
    return liveCount;
}

// The caller lists the surrounding faces and edges that may share corners with the run. A corner
// is freed unless a live one of those, or a surviving edge of the run, still uses it.
void LevelArrays::freeFaceRun(int first, int count, const Array<int>& facesAround, const Array<int>& edgesAround)
{
    renewTopologyStamp();
    Array<int> corners;
    Array<int> edges;
    for (int face = first; face < first + count; ++face) {
        // The whole run is marked before any edge is visited, so dropDeadFaces sees all of its
        // faces as dead.
        faceBase[face] = -1;
        for (int k = 0; k < 4; ++k) {
            corners.append(faceVertices[4 * size_t(face) + k]);
            edges.append(faceEdges[4 * size_t(face) + k]);
        }
    }
    // The run is stored whole, with its length, because takeFaceRun hands it out only for an equal
    // count.
    freeFaceRuns.append(FaceRun { first, count });
    sortUnique(corners);
    sortUnique(edges);

    Array<int> kept;
    for (int edge : edges) {
        const bool live = dropDeadFaces(edge) > 0;
        if (live) {
            kept.append(edgeVertices[2 * size_t(edge)]);
            kept.append(edgeVertices[2 * size_t(edge) + 1]);
            continue;
        }
        // Assignment rather than or-ing clears every other flag the edge had.
        edgeFlags[edge] = kEdgeDead;
        freeEdges.append(edge);
    }
    for (int face : facesAround)
        if (!isDeadFace(face))
            for (int k = 0; k < 4; ++k)
                kept.append(faceVertices[4 * size_t(face) + k]);
    // This comes after the run's edges are settled, so an edge freed just above no longer holds on
    // to its end vertices.
    for (int edge : edgesAround)
        if (!(edgeFlags[edge] & kEdgeDead)) {
            kept.append(edgeVertices[2 * size_t(edge)]);
            kept.append(edgeVertices[2 * size_t(edge) + 1]);
        }
    // contains searches by halves, so kept has to be sorted before the first lookup.
    sortUnique(kept);
    for (int vertex : corners) {
        if (contains(kept, vertex))
            continue;
        forgetDisplacement(vertex);
        vertexFlags[vertex] = kVertexDead;
        rows.dropRow(vertex);
        freeVertices.append(vertex);
    }
}

int LevelArrays::takeVertexSlot()
{
    // The most recently freed slot goes out first. Its position and normal are still the old ones
    // until the caller writes them.
    if (freeVertices.count > 0) {
        const int slot = freeVertices[freeVertices.count - 1];
        freeVertices.resize(freeVertices.count - 1);
        vertexFlags[slot] = 0;
        return slot;
    }
    const size_t kept = size_t(vertexCount);
    growKeeping(positions, kept + 1, kept);
    growKeeping(normals, kept + 1, kept);
    growKeeping(vertexFlags, kept + 1, kept);
    rows.resizeRows(vertexCount + 1);
    vertexFlags[kept] = 0;
    return vertexCount++;
}

int LevelArrays::takeEdgeSlot()
{
    int slot = edgeCount;
    if (freeEdges.count > 0) {
        slot = freeEdges[freeEdges.count - 1];
        freeEdges.resize(freeEdges.count - 1);
    } else {
        const size_t kept = size_t(edgeCount);
        growKeeping(edgeVertices, 2 * kept + 2, 2 * kept);
        growKeeping(edgeFaces, 2 * kept + 2, 2 * kept);
        growKeeping(edgeFlags, kept + 1, kept);
        ++edgeCount;
    }
    // A new or reused edge starts with no faces and no flags; its two vertices are left for the
    // caller to set.
    edgeFaces[2 * size_t(slot)] = edgeFaces[2 * size_t(slot) + 1] = -1;
    edgeFlags[slot] = 0;
    return slot;
}

int LevelArrays::takeEdgeRun(int count)
{
    // The run must be consecutive, so it is always taken from the end and freeEdges is not
    // consulted.
    const size_t kept = size_t(edgeCount), n = kept + size_t(count);
    growKeeping(edgeVertices, 2 * n, 2 * kept);
    growKeeping(edgeFaces, 2 * n, 2 * kept);
    growKeeping(edgeFlags, n, kept);
    std::fill_n(edgeFaces.data() + 2 * kept, 2 * size_t(count), -1);
    std::fill_n(edgeFlags.data() + kept, size_t(count), uint8_t(0));
    const int first = edgeCount;
    edgeCount += count;
    return first;
}

int LevelArrays::takeFaceRun(int count)
{
    // Only an exact length matches: a freed run of 6 is not split to serve a request for 4, which
    // then goes at the end. A reused run keeps its old contents, faceBase of -1 included, until
    // the caller fills it.
    for (int i = 0; i < freeFaceRuns.count; ++i)
        if (freeFaceRuns[i].count == count) {
            const int first = freeFaceRuns[i].first;
            freeFaceRuns.removeAt(i);
            return first;
        }
    const size_t kept = size_t(faceCount), n = kept + size_t(count);
    growKeeping(faceVertices, 4 * n, 4 * kept);
    growKeeping(faceEdges, 4 * n, 4 * kept);
    growKeeping(faceNormals, n, kept);
    growKeeping(faceBase, n, kept);
    const int first = faceCount;
    faceCount += count;
    return first;
}
