// Corner texture coordinates of array levels against those the level stack
// gives its own levels: the same bits at every corner, taken only where
// a coordinate is not +0, and the same answer to whether anything changed.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Coordinates that differ at every corner of every face, w included.
void giveUvs(Shape& shape)
{
    for (int f = 0; f < shape.faces.count; ++f) {
        Array<FaceCorner>& corners = shape.faces[f]->corners;
        for (int k = 0; k < corners.count; ++k) {
            corners[k].u = 0.1f * float(f) + 0.37f * float(k);
            corners[k].v = 1.0f / float(3 + f + k);
            corners[k].w = 0.01f * float(k * k) - 0.02f;
        }
    }
}

const struct {
    const char* name;
    void (*build)(InnerShape&);
} kMeshes[] = {
    { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
    // Triangles at the poles: parents of three corners on level 1.
    { "sphere", [](InnerShape& mesh) { buildSphere(mesh, 4, 6); } },
};

// The levels 1 .. kTopLevel of shape as the stack refreshes them, and
// the same levels refined into arrays with their coordinates interpolated.
class UvLevels {
public:
    explicit UvLevels(Shape& shape)
        : shape(shape)
    {
        shape.setLevel(kTopLevel);
        EXPECT_TRUE(arrays[1].refineFrom(shape));
        for (int level = 2; level <= kTopLevel; ++level)
            arrays[level].refineFrom(arrays[level - 1]);
    }

    const LevelArrays* below(int level) const { return level > 1 ? &arrays[level - 1] : nullptr; }

    bool interpolateAll(int level) { return arrays[level].interpolateCornerUvs(level, shape, below(level)); }
    bool interpolateFace(int baseFace, int level)
    {
        return arrays[level].interpolateCornerUvsOf(baseFace, level, shape, below(level));
    }

    void expectSameCorners(int level) const
    {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelView stack = shape.levelView(level);
        const LevelArrays& held = arrays[level];
        ASSERT_EQ(held.faceSlotCount(), stack.faceCount());
        ASSERT_GE(held.cornerUvFaceCount(), held.faceSlotCount());
        for (int f = 0; f < held.faceSlotCount(); ++f)
            for (int k = 0; k < 4; ++k) {
                const Point3D corner = stack.cornerUv(f, k);
                const LevelPoint uvw = held.cornerUv(f, k);
                ASSERT_TRUE(sameBits(uvw.x, corner.x) && sameBits(uvw.y, corner.y) && sameBits(uvw.z, corner.z))
                    << "face " << f << " corner " << k;
            }
    }

    Shape& shape;
    LevelArrays arrays[kTopLevel + 1];
};

} // namespace

// Level by level, each from the coordinates just written below it; a second
// pass finds nothing to write.
TEST(LevelArraysUvs, WholeLevelsTakeTheStacksLevelsCoordinatesToTheBit)
{
    for (const auto& mesh : kMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        giveUvs(shape);
        UvLevels levels(shape);
        for (int level = 1; level <= kTopLevel; ++level) {
            EXPECT_TRUE(levels.interpolateAll(level));
            levels.expectSameCorners(level);
        }
        for (int level = 1; level <= kTopLevel; ++level)
            EXPECT_FALSE(levels.interpolateAll(level)) << "level " << level;
    }
}

// One base face's new coordinates reach its children on every level and
// nothing else, as the stack writes them after a patch.
TEST(LevelArraysUvs, OneBaseFaceFollowsItsCornersAsTheStacksLevelsDo)
{
    for (const auto& mesh : kMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        giveUvs(shape);
        UvLevels levels(shape);
        for (int level = 1; level <= kTopLevel; ++level)
            levels.interpolateAll(level);
        const int changed = shape.faces.count - 1;
        for (FaceCorner& corner : shape.faces[changed]->corners) {
            corner.u += 0.5f;
            corner.w = -corner.w;
        }
        for (int level = 1; level <= kTopLevel; ++level) {
            const bool stackChanged = shape.levels.interpolateLevelUvsOf(changed, level);
            EXPECT_TRUE(stackChanged);
            EXPECT_EQ(levels.interpolateFace(changed, level), stackChanged) << "level " << level;
            levels.expectSameCorners(level);
            EXPECT_FALSE(levels.interpolateFace(0, level)) << "level " << level;
        }
    }
}

// A base whose coordinates are all +0 gives its levels nothing to hold; a
// single -0 is a coordinate, which the children take as the stack's levels do.
TEST(LevelArraysUvs, CoordinatesAreHeldOnlyWhereOneIsNotPlusZero)
{
    for (const auto& mesh : kMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        UvLevels levels(shape);
        for (int level = 1; level <= kTopLevel; ++level) {
            EXPECT_FALSE(levels.interpolateAll(level));
            EXPECT_EQ(levels.arrays[level].cornerUvFaceCount(), 0) << "level " << level;
        }
        shape.faces[0]->corners[1].v = -0.0f;
        for (int level = 1; level <= kTopLevel; ++level) {
            shape.levels.interpolateLevelUvsOf(0, level);
            EXPECT_TRUE(levels.interpolateFace(0, level));
            levels.expectSameCorners(level);
        }
    }
}

// A patch appends the run of a replaced face past the faces the
// coordinates were taken for: they grow to hold it, keeping what they held,
// and the new run takes what the old one held from the same corners.
TEST(LevelArraysUvs, ARunAppendedAfterTheCoordinatesWereTakenGetsItsOwn)
{
    Shape shape;
    buildCube(shape);
    giveUvs(shape);
    UvLevels levels(shape);
    LevelArrays& level = levels.arrays[1];
    ASSERT_TRUE(levels.interpolateAll(1));
    std::vector<LevelPoint> before;
    for (int f = 0; f < level.faceSlotCount(); ++f)
        for (int k = 0; k < 4; ++k)
            before.push_back(level.cornerUv(f, k));
    const int oldFirst = level.firstChildFace(0);
    const int count = level.baseFaceCornerCount(0);
    const int newFirst = level.takeFaceRun(count);
    ASSERT_EQ(newFirst, int(before.size() / 4));
    level.placeFaceRun(0, newFirst, count);

    EXPECT_TRUE(levels.interpolateFace(0, 1));
    ASSERT_GE(level.cornerUvFaceCount(), level.faceSlotCount());
    auto sameCorner = [](const LevelPoint& a, const LevelPoint& b) {
        return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
    };
    for (size_t corner = 0; corner < before.size(); ++corner)
        EXPECT_TRUE(sameCorner(level.cornerUv(int(corner / 4), int(corner % 4)), before[corner])) << "corner " << corner;
    for (int corner = 0; corner < 4 * count; ++corner)
        EXPECT_TRUE(sameCorner(level.cornerUv(newFirst + corner / 4, corner % 4), before[4 * size_t(oldFirst) + corner]))
            << "corner " << corner;
}
