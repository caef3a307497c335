// A level's face and vertex normals over its arrays.
#include "shapes/LevelArrays.h"

#include "shapes/FourLaneNormals.h"

#include <algorithm>

// Quads go four at a time through the lanes, in face order, and each adds
// its normal to its corners' sums in corner order: the same sums as the
// mesh's own pass. The sums are normalised where they lie.
void LevelArrays::updateNormals()
{
    if (vertexCount == 0)
        return;
    const LevelPoint* at = positions.data();
    const int* quads = faceVertices.data();
    LevelPoint* sums = normals.data();
    std::fill_n(sums, vertexCount, LevelPoint { 0, 0, 0 });
    auto setQuadNormal = [this, quads, sums](int q, float x, float y, float z) {
        faceNormals[q] = LevelPoint { x, y, z };
        for (int k = 0; k < 4; ++k) {
            LevelPoint& sum = sums[quads[4 * q + k]];
            sum.x += x;
            sum.y += y;
            sum.z += z;
        }
    };
    int q = 0;
#if defined(__SSE2__)
    for (; q + four_lane_normals::kLanes <= faceCount; q += four_lane_normals::kLanes) {
        float four[3][four_lane_normals::kLanes];
        four_lane_normals::quadNormalsFour(at, quads + 4 * q, four);
        for (int j = 0; j < four_lane_normals::kLanes; ++j)
            setQuadNormal(q + j, four[0][j], four[1][j], four[2][j]);
    }
#endif
    for (; q < faceCount; ++q) {
        const Point3D normal = four_lane_normals::quadNormal(at, quads + 4 * q);
        setQuadNormal(q, normal.x, normal.y, normal.z);
    }
    four_lane_normals::normalizeEach(
        &sums->x, vertexCount, [](int) {},
        [sums](int i, float x, float y, float z) {
            sums[i] = LevelPoint { x, y, z };
        });
}
