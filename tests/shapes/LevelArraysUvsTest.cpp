// Corner texture coordinates of array levels against those summed afresh
// from the base's corners through the levels' layout, taken only where a
// coordinate is not +0, and whether anything changed.
#include "core/Edge.h"
#include "core/Face.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The levels 1 .. kTopLevel of shape refined into arrays with their
// coordinates interpolated.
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

    // Every corner against the coordinates summed afresh from the base's.
    void expectInterpolatedCorners(int level) const
    {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<Corners> expected = interpolatedUpTo(level);
        const LevelArrays& held = arrays[level];
        ASSERT_EQ(size_t(held.faceSlotCount()), expected.size());
        ASSERT_GE(held.cornerUvFaceCount(), held.faceSlotCount());
        for (int f = 0; f < held.faceSlotCount(); ++f)
            for (int k = 0; k < 4; ++k) {
                const LevelPoint uvw = held.cornerUv(f, k);
                const Point3D& want = expected[size_t(f)][size_t(k)];
                ASSERT_NEAR(uvw.x, want.x, kRounding) << "face " << f << " corner " << k;
                ASSERT_NEAR(uvw.y, want.y, kRounding) << "face " << f << " corner " << k;
                ASSERT_NEAR(uvw.z, want.z, kRounding) << "face " << f << " corner " << k;
            }
    }

    Shape& shape;
    LevelArrays arrays[kTopLevel + 1];

private:
    static constexpr float kRounding = 1e-6f;
    // Per face, its corners' (u, v, w).
    using Corners = std::vector<Point3D>;

    // The level's corners from its parents' as the level's layout places
    // them: a child corner on its parent's face point takes the mean of the
    // parent's corners, on an edge point the mean of the parent's two
    // corners at the edge's ends, on a vertex point that corner. The parent
    // is the face whose face point the child has for a corner.
    std::vector<Corners> interpolatedUpTo(int level) const
    {
        std::vector<Corners> parents;
        std::vector<std::vector<int>> parentVertices;
        for (const Face* face : shape.faces) {
            parents.emplace_back();
            parentVertices.emplace_back();
            for (const FaceCorner& corner : face->corners) {
                parents.back().push_back(Point3D(corner.u, corner.v, corner.w));
                parentVertices.back().push_back(shape.vertices.indexOf(corner.vertex));
            }
        }
        for (int l = 1; l <= level; ++l) {
            const LevelArrays& at = arrays[l];
            const int faceCount = int(parents.size());
            const int edgeCount = l == 1 ? shape.edges.count : arrays[l - 1].edgeSlotCount();
            auto edgeEnd = [&](int e, int k) {
                if (l > 1)
                    return arrays[l - 1].edgeVertex(e, k);
                const Edge* edge = shape.edges[e];
                return shape.vertices.indexOf(k == 0 ? edge->vertex1 : edge->vertex2);
            };
            std::vector<Corners> children(size_t(at.faceSlotCount()), Corners(4));
            std::vector<std::vector<int>> childVertices(size_t(at.faceSlotCount()), std::vector<int>(4));
            for (int c = 0; c < at.faceSlotCount(); ++c) {
                int parent = -1;
                for (int k = 0; k < 4; ++k)
                    if (at.faceVertex(c, k) < faceCount)
                        parent = at.faceVertex(c, k);
                EXPECT_GE(parent, 0) << "face " << c;
                if (parent < 0)
                    return {};
                const Corners& corners = parents[size_t(parent)];
                const std::vector<int>& vertices = parentVertices[size_t(parent)];
                auto cornerAt = [&](int vertex) {
                    const auto found = std::find(vertices.begin(), vertices.end(), vertex);
                    EXPECT_NE(found, vertices.end()) << "vertex " << vertex << " of face " << parent;
                    return found == vertices.end() ? Point3D() : corners[size_t(found - vertices.begin())];
                };
                for (int k = 0; k < 4; ++k) {
                    const int slot = at.faceVertex(c, k);
                    childVertices[size_t(c)][size_t(k)] = slot;
                    Point3D& uvw = children[size_t(c)][size_t(k)];
                    if (slot < faceCount) {
                        for (const Point3D& corner : corners)
                            uvw = uvw.plus(corner);
                        uvw = uvw.scaled(1.0f / float(corners.size()));
                    } else if (slot < faceCount + edgeCount) {
                        const int e = slot - faceCount;
                        uvw = cornerAt(edgeEnd(e, 0)).plus(cornerAt(edgeEnd(e, 1))).scaled(0.5f);
                    } else {
                        uvw = cornerAt(slot - faceCount - edgeCount);
                    }
                }
            }
            parents = std::move(children);
            parentVertices = std::move(childVertices);
        }
        return parents;
    }
};

} // namespace

// Level by level, each from the coordinates just written below it; a second
// pass finds nothing to write.
TEST(LevelArraysUvs, WholeLevelsTakeTheCoordinatesOfTheirParents)
{
    for (const auto& mesh : kMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        giveUvs(shape);
        UvLevels levels(shape);
        for (int level = 1; level <= kTopLevel; ++level) {
            EXPECT_TRUE(levels.interpolateAll(level));
            levels.expectInterpolatedCorners(level);
        }
        for (int level = 1; level <= kTopLevel; ++level)
            EXPECT_FALSE(levels.interpolateAll(level)) << "level " << level;
    }
}

// One base face's new coordinates reach its children on every level and
// nothing else, as a patch writes them.
TEST(LevelArraysUvs, OneBaseFaceFollowsItsCorners)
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
            EXPECT_TRUE(levels.interpolateFace(changed, level)) << "level " << level;
            levels.expectInterpolatedCorners(level);
            EXPECT_FALSE(levels.interpolateFace(0, level)) << "level " << level;
        }
    }
}

// A base whose coordinates are all +0 gives its levels nothing to hold; a
// single -0 is a coordinate, which the children take.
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
            EXPECT_TRUE(levels.interpolateFace(0, level));
            levels.expectInterpolatedCorners(level);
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
