// A level's face and vertex normals over its arrays.
#include "shapes/LevelArrays.h"

#include "shapes/FourLaneNormals.h"

#include <algorithm>

namespace {

// Every live face's normal, handed to atFace(q, x, y, z) in face order.
// Quads go four at a time through the lanes; a dead face's corners are
// whatever it held, so its lane is computed and dropped.
template <class AtFace> void forEachFaceNormal(const LevelArrays& level, AtFace atFace)
{
    const LevelPoint* at = level.positions.data();
    const int* quads = level.faceVertices.data();
    const int* base = level.faceBase.data();
    int q = 0;
#if defined(__SSE2__)
    for (; q + four_lane_normals::kLanes <= level.faceCount; q += four_lane_normals::kLanes) {
        float four[3][four_lane_normals::kLanes];
        four_lane_normals::quadNormalsFour(at, quads + 4 * q, four);
        for (int j = 0; j < four_lane_normals::kLanes; ++j)
            if (base[q + j] >= 0)
                atFace(q + j, four[0][j], four[1][j], four[2][j]);
    }
#endif
    for (; q < level.faceCount; ++q) {
        if (base[q] < 0)
            continue;
        const Point3D normal = four_lane_normals::quadNormal(at, quads + 4 * q);
        atFace(q, normal.x, normal.y, normal.z);
    }
}

} // namespace

// Each face adds its normal to its corners' sums in corner order, faces in
// face order: the same sums as the mesh's own pass. The sums are
// normalised where they lie.
void LevelArrays::updateNormals()
{
    if (vertexCount == 0)
        return;
    const int* quads = faceVertices.data();
    LevelPoint* sums = normals.data();
    std::fill_n(sums, vertexCount, LevelPoint { 0, 0, 0 });
    forEachFaceNormal(*this, [this, quads, sums](int q, float x, float y, float z) {
        faceNormals[q] = LevelPoint { x, y, z };
        for (int k = 0; k < 4; ++k) {
            LevelPoint& sum = sums[quads[4 * q + k]];
            sum.x += x;
            sum.y += y;
            sum.z += z;
        }
    });
    four_lane_normals::normalizeEach(
        &sums->x, vertexCount, [](int) {},
        [sums](int i, float x, float y, float z) {
            sums[i] = LevelPoint { x, y, z };
        });
}

void LevelArrays::updateFlatNormals()
{
    std::fill_n(normals.data(), vertexCount, LevelPoint { 0, 0, 0 });
    forEachFaceNormal(*this, [this](int q, float x, float y, float z) { faceNormals[q] = LevelPoint { x, y, z }; });
}
