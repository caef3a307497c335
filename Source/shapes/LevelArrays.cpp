// Sizing a level's arrays and keeping the faces of its edges.
#include "shapes/LevelArrays.h"

#include "shapes/MappedTables.h"

#include <algorithm>
#include <atomic>

namespace {

// Room for n slots and a patch's more; the n taken afresh are mapped whole
// (see MappedTables.h).
template <class T> void grow(ScratchBuffer<T>& buffer, size_t n)
{
    buffer.resize(withPatchRoom(n));
    mapped_tables::mapWhole(buffer.data(), sizeof(T) * n);
}

} // namespace

void LevelArrays::renewTopologyStamp()
{
    static std::atomic<uint64_t> lastStamp { 0 };
    stamp = ++lastStamp;
}

void LevelArrays::reset()
{
    renewTopologyStamp();
    freeVertices.resize(0);
    freeEdges.resize(0);
    freeFaceRuns.resize(0);
    displacement.release();
    nonZeroDisplacements = 0;
    dropMirrorPairs();
    cornerUvs.release();
}

void LevelArrays::reservePoints(int vertices)
{
    vertexCount = vertices;
    const size_t v = size_t(vertices);
    grow(positions, v);
    grow(vertexFlags, v);
}

void LevelArrays::reserveNormalsAndTopology(int edges, int faces)
{
    renewTopologyStamp();
    edgeCount = edges;
    faceCount = faces;
    const size_t e = size_t(edges), f = size_t(faces);
    grow(normals, size_t(vertexCount));
    grow(faceVertices, 4 * f);
    grow(faceEdges, 4 * f);
    grow(faceNormals, f);
    grow(faceBase, f);
    grow(edgeVertices, 2 * e);
    grow(edgeFaces, 2 * e);
    grow(edgeFlags, e);
    std::fill_n(edgeFaces.data(), 2 * e, -1);
    extraEdgeFaces.resize(0);
}

void LevelArrays::reserveMaps(int baseFaces, int baseEdges, int baseVertices)
{
    renewTopologyStamp();
    baseFaceCount = baseFaces;
    baseEdgeCount = baseEdges;
    baseVertexCount = baseVertices;
    // Room for what the first patches append, as for the level's own tables.
    faceFirstChild.resize(withPatchRoom(size_t(baseFaces)));
    faceCornerCount.resize(withPatchRoom(size_t(baseFaces)));
    edgeFirstChild.resize(withPatchRoom(size_t(baseEdges)));
    vertexCounterpart.resize(withPatchRoom(size_t(baseVertices)));
}

void LevelArrays::addEdgeFace(int edge, int face)
{
    int* pair = edgeFaces.data() + 2 * size_t(edge);
    if (pair[0] < 0) {
        pair[0] = face;
    } else if (pair[1] < 0) {
        pair[1] = face;
    } else {
        edgeFlags[edge] |= kEdgeExtraFaces;
        extraEdgeFaces.append(ExtraEdgeFace { edge, face });
    }
}

// Faces are added in face order, so a stable sort keeps each edge's in
// the order they were made.
void LevelArrays::finishEdgeFaces()
{
    std::stable_sort(extraEdgeFaces.begin(), extraEdgeFaces.end(),
        [](const ExtraEdgeFace& a, const ExtraEdgeFace& b) { return a.edge < b.edge; });
}

void LevelArrays::extraFacesOf(int edge, int& first, int& last) const
{
    const ExtraEdgeFace* begin = extraEdgeFaces.begin();
    const ExtraEdgeFace* end = extraEdgeFaces.end();
    const ExtraEdgeFace* from
        = std::lower_bound(begin, end, edge, [](const ExtraEdgeFace& a, int e) { return a.edge < e; });
    const ExtraEdgeFace* to
        = std::upper_bound(from, end, edge, [](int e, const ExtraEdgeFace& a) { return e < a.edge; });
    first = int(from - begin);
    last = int(to - begin);
}

int LevelArrays::edgeFaceCount(int edge) const
{
    int count = 0;
    forEachFaceOf(edge, [&count](int) { ++count; });
    return count;
}

void LevelArrays::resizeBaseMaps(int baseFaces, int baseEdges, int baseVertices)
{
    // Grown by a part of what is held, so that edits appending a face each
    // do not move the maps of a big base every time.
    auto fit = [](ScratchBuffer<int>& map, int count, int held) {
        if (size_t(count) > map.size())
            map.resize(withPatchRoom(size_t(count)), size_t(held));
    };
    fit(faceFirstChild, baseFaces, baseFaceCount);
    fit(faceCornerCount, baseFaces, baseFaceCount);
    fit(edgeFirstChild, baseEdges, baseEdgeCount);
    fit(vertexCounterpart, baseVertices, baseVertexCount);
    baseFaceCount = baseFaces;
    baseEdgeCount = baseEdges;
    baseVertexCount = baseVertices;
}
