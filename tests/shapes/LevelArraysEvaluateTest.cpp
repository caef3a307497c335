// Array levels evaluated from their rows and given their normals, against
// the levels the stack evaluates: the same floats, smooth and flat, with
// displacement, slot by slot as whole; and normals renewed around a region
// against the whole pass.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;

bool sameBits(const LevelPoint& a, float x, float y, float z)
{
    const float b[3] = { x, y, z };
    return std::memcmp(&a, b, sizeof b) == 0;
}

bool sameBits(const LevelPoint& a, const LevelPoint& b)
{
    return sameBits(a, b.x, b.y, b.z);
}

// Every base vertex moved by an amount of its own.
void moveBase(InnerShape& base, float scale)
{
    for (int i = 0; i < base.vertices.count; ++i) {
        Vertex& vertex = *base.vertices[i];
        vertex.setCoordinates(vertex.x + scale * std::sin(float(i)), vertex.y + scale * std::cos(1.7f * float(i)),
            vertex.z + 0.5f * scale * float(i % 3));
    }
}

// The corners of the listed faces, each once.
Array<int> cornersOf(const LevelArrays& level, const Array<int>& faces)
{
    Array<int> corners;
    for (int face : faces)
        for (int k = 0; k < 4; ++k)
            corners.appendUnique(level.faceVertices[4 * face + k]);
    return corners;
}

// The faces of a base face's run on a level.
Array<int> runOf(const LevelArrays& arrays, int level, int baseFace)
{
    Array<int> faces;
    const int count = arrays.faceCornerCount[baseFace] << (2 * (level - 1));
    for (int i = 0; i < count; ++i)
        faces.append(arrays.faceFirstChild[baseFace] + i);
    return faces;
}

// A shape with levels 1 .. kTopLevel and the same levels refined apart.
struct Levels {
    Shape shape;
    LevelArrays arrays[kTopLevel + 1];
    ScratchBuffer<LevelPoint> base;

    explicit Levels(void (*build)(InnerShape&), int top = kTopLevel)
    {
        build(shape);
        for (int level = 1; level <= top; ++level)
            shape.levels.levelUp();
        EXPECT_TRUE(arrays[1].refineFrom(shape));
        for (int level = 2; level <= top; ++level)
            arrays[level].refineFrom(arrays[level - 1]);
    }

    const LevelPoint* below(int level) const { return level == 1 ? base.data() : arrays[level - 1].positions.data(); }

    // A vector on the first face point (which later rows read), a
    // vertex point and an edge point of every level, both ways.
    void displace(int top = kTopLevel)
    {
        for (int level = 1; level <= top; ++level) {
            LevelArrays& at = arrays[level];
            at.displacement.resize(size_t(at.vertexCount));
            const int slots[] = { 0, at.vertexCounterpart[0], at.faceCount / 4 + 1 };
            for (int slot : slots) {
                const Point3D vector(0.01f * float(level), -0.02f, 0.03f * float(slot % 5));
                shape.levels.setDisplacementAt(level, slot, vector);
                at.displacement[size_t(slot)] = LevelPoint { vector.x, vector.y, vector.z };
                at.vertexFlags[slot] |= LevelArrays::kVertexDisplaced;
            }
        }
    }

    void evaluateStack(int mode, int top = kTopLevel)
    {
        for (int level = 1; level <= top; ++level) {
            shape.levels.reevaluatePositions(level);
            shape.levels.updateLevelNormals(level, mode);
        }
    }

    void evaluateArrays(bool smooth, int top = kTopLevel)
    {
        LevelArrays::gatherBasePositions(shape, base);
        for (int level = 1; level <= top; ++level)
            arrays[level].evaluateWithNormals(below(level), smooth);
    }
};

void expectSamePositions(const LevelArrays& stack, const LevelArrays& arrays, const Array<int>& slots)
{
    for (int v : slots)
        ASSERT_TRUE(sameBits(arrays.positions[v], stack.positions[v])) << "vertex " << v;
}

Array<int> allSlots(const LevelArrays& arrays)
{
    Array<int> slots;
    for (int v = 0; v < arrays.vertexCount; ++v)
        slots.append(v);
    return slots;
}

// Every slot's position and normal, and every face's normal.
void expectSameLevel(const LevelArrays& stack, const LevelArrays& arrays)
{
    ASSERT_EQ(arrays.vertexCount, stack.vertexCount);
    ASSERT_EQ(arrays.faceCount, stack.faceCount);
    for (int v = 0; v < arrays.vertexCount; ++v) {
        ASSERT_TRUE(sameBits(arrays.positions[v], stack.positions[v])) << "vertex " << v;
        ASSERT_TRUE(sameBits(arrays.normals[v], stack.normals[v])) << "vertex " << v;
    }
    for (int f = 0; f < arrays.faceCount; ++f)
        ASSERT_TRUE(sameBits(arrays.faceNormals[f], stack.faceNormals[f])) << "face " << f;
}

const struct {
    const char* name;
    int mode;
} kModes[] = { { "smooth", kShadeSmooth }, { "flat", kShadeFlat } };

} // namespace

TEST(LevelArraysEvaluate, PositionsAndNormalsAreTheStacksLevels)
{
    for (const auto& mesh : kLevelReferenceMeshes) {
        for (const auto& mode : kModes) {
            SCOPED_TRACE(std::string(mesh.name) + ", " + mode.name);
            Levels levels(mesh.build);
            moveBase(levels.shape, 0.2f);
            levels.displace();
            levels.evaluateStack(mode.mode);
            levels.evaluateArrays(mode.mode == kShadeSmooth);
            for (int level = 1; level <= kTopLevel; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                expectSameLevel(*levels.shape.levels.arrays(level), levels.arrays[level]);
            }
        }
    }
}

#if VANTO_HAVE_OPENSUBDIV
// The arrays refined apart and evaluated over a moved base put every vertex
// of every level where OpenSubdiv does: the check that does not lean on the
// array code itself.
TEST(LevelArraysEvaluate, UndisplacedPositionsAreOpenSubdivs)
{
    const NamedMesh meshes[] = {
        { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
        { "open box", buildOpenBox },
        { "creased cube", buildCreasedCube },
        { "cube with a creased rim",
            [](InnerShape& mesh) {
                buildCube(mesh);
                for (const FaceCorner& corner : mesh.faces[0]->corners)
                    corner.edge->setFlag(kCrease);
            } },
        { "pentagon pyramid", buildPentagonPyramid },
        { "sphere", [](InnerShape& mesh) { buildSphere(mesh, 4, 6); } },
    };
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.name);
        Levels levels(mesh.build);
        moveBase(levels.shape, 0.2f);
        ASSERT_TRUE(reference_agreement::refinesAlike(levels.shape));
        levels.evaluateArrays(true);
        for (int level = 1; level <= kTopLevel; ++level) {
            const LevelArrays& arrays = levels.arrays[level];
            std::vector<float> ours;
            for (int v = 0; v < arrays.vertexCount; ++v)
                ours.insert(ours.end(), { arrays.positions[v].x, arrays.positions[v].y, arrays.positions[v].z });
            EXPECT_EQ(reference_agreement::unlikeOpenSubdiv(levels.shape, level, ours), "") << "level " << level;
        }
    }
}
#endif

// Slots evaluated alone, in an order where no face point comes before the
// rows that read it and over positions that hold nothing of the last
// pass; level 1 gathers only the base vertices its slots read.
TEST(LevelArraysEvaluate, ListedSlotsAreTheStacksLevels)
{
    for (const auto& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Levels levels(mesh.build);
        levels.displace();
        levels.evaluateArrays(true);
        moveBase(levels.shape, -0.3f);
        levels.evaluateStack(kShadeSmooth);

        LevelArrays& one = levels.arrays[1];
        const Array<int> firstRun = cornersOf(one, runOf(one, 1, 0));
        one.gatherBasePositions(levels.shape, firstRun, levels.base);
        one.evaluate(levels.base.data(), firstRun);
        expectSamePositions(*levels.shape.levels.arrays(1), one, firstRun);

        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            LevelArrays& arrays = levels.arrays[level];
            Array<int> slots = allSlots(arrays);
            std::reverse(slots.begin(), slots.end());
            std::fill_n(arrays.positions.data(), arrays.vertexCount, LevelPoint { 1e30f, 1e30f, 1e30f });
            if (level == 1)
                arrays.gatherBasePositions(levels.shape, slots, levels.base);
            arrays.evaluate(levels.below(level), slots);
            expectSamePositions(*levels.shape.levels.arrays(level), arrays, allSlots(arrays));
        }
    }
}

namespace {

const struct {
    const char* name;
    void (*build)(InnerShape&);
    int movedVertex;
    int freedBaseFace; // -1: none
    bool walks; // false: the whole level is renewed
} kRegions[] = {
    { "grid inside", [](InnerShape& mesh) { buildGrid(mesh, 4); }, 12, -1, true },
    { "grid at a freed run", [](InnerShape& mesh) { buildGrid(mesh, 4); }, 6, 5, true },
    { "open box rim", buildOpenBox, 4, -1, true },
    { "creased cube corner", buildCreasedCube, 0, -1, true },
    { "sphere pole", [](InnerShape& mesh) { buildSphere(mesh, 4, 6); }, 0, -1, true },
    { "pentagon pyramid apex", buildPentagonPyramid, 5, -1, true },
    { "non-manifold edge", buildNonManifoldEdge, 0, -1, false },
};

constexpr int kRegionLevel = 2;

void freeRun(LevelArrays& level, int baseFace)
{
    const Array<int> run = runOf(level, kRegionLevel, baseFace);
    Array<int> around;
    for (int f = 0; f < level.faceCount; ++f)
        if (f < run[0] || f > run[run.count - 1])
            around.append(f);
    level.freeFaceRun(run[0], run.count, around, Array<int>());
}

} // namespace

// One base vertex moves; the faces of level 2 with a corner that moved are
// renewed around, and every normal is then what the whole pass gives.
TEST(LevelArraysEvaluate, RegionNormalsAreTheWholePasses)
{
    for (const auto& region : kRegions) {
        for (const bool smooth : { true, false }) {
            SCOPED_TRACE(std::string(region.name) + (smooth ? ", smooth" : ", flat"));
            Levels around(region.build, kRegionLevel);
            Levels whole(region.build, kRegionLevel);
            for (Levels* levels : { &around, &whole }) {
                if (region.freedBaseFace >= 0)
                    freeRun(levels->arrays[kRegionLevel], region.freedBaseFace);
                levels->evaluateArrays(smooth, kRegionLevel);
                levels->shape.vertices[region.movedVertex]->x += 0.3f;
                levels->shape.vertices[region.movedVertex]->z -= 0.2f;
            }
            LevelArrays& level = around.arrays[kRegionLevel];
            const std::vector<LevelPoint> positionsBefore(
                level.positions.data(), level.positions.data() + level.vertexCount);
            const std::vector<LevelPoint> normalsBefore(level.normals.data(), level.normals.data() + level.vertexCount);
            LevelArrays::gatherBasePositions(around.shape, around.base);
            for (int l = 1; l <= kRegionLevel; ++l)
                around.arrays[l].evaluate(around.below(l));
            whole.evaluateArrays(smooth, kRegionLevel);

            Array<int> moved;
            for (int f = 0; f < level.faceCount; ++f)
                for (int k = 0; k < 4 && !level.isDeadFace(f); ++k) {
                    const int v = level.faceVertices[4 * f + k];
                    if (!sameBits(level.positions[v], positionsBefore[size_t(v)])) {
                        moved.append(f);
                        break;
                    }
                }
            ASSERT_GT(moved.count, 0);
            RegionNormals plan;
            EXPECT_EQ(level.planNormalsAround(moved, plan), region.walks);
            if (plan.walkable)
                level.renewNormalsAround(plan, smooth);
            else if (smooth)
                level.updateNormals();
            else
                level.updateFlatNormals();
            const Array<int>& renormalised = plan.vertices;

            const LevelArrays& expected = whole.arrays[kRegionLevel];
            for (int v = 0; v < level.vertexCount; ++v) {
                ASSERT_TRUE(sameBits(level.normals[v], expected.normals[v])) << "vertex " << v;
                if (region.walks && !sameBits(level.normals[v], normalsBefore[size_t(v)])) {
                    EXPECT_NE(std::find(renormalised.begin(), renormalised.end(), v), renormalised.end())
                        << "vertex " << v;
                }
            }
            for (int f = 0; f < level.faceCount; ++f) {
                if (level.isDeadFace(f))
                    continue;
                ASSERT_TRUE(sameBits(level.faceNormals[f], expected.faceNormals[f])) << "face " << f;
            }
        }
    }
}

// The whole pass takes quads four at a time: every lane, the faces past the
// last four and the lanes of a freed run give what one face at a time and a
// sum in face order give, to the bit.
TEST(LevelArraysEvaluate, WholePassIsFaceByFace)
{
    for (const auto& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Levels levels(mesh.build);
        freeRun(levels.arrays[kRegionLevel], 0);
        moveBase(levels.shape, 0.2f);
        levels.evaluateArrays(true);
        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const LevelArrays& arrays = levels.arrays[level];
            std::vector<LevelPoint> sums(size_t(arrays.vertexCount), LevelPoint { 0, 0, 0 });
            for (int f = 0; f < arrays.faceCount; ++f) {
                if (arrays.isDeadFace(f))
                    continue;
                const LevelPoint normal = arrays.faceNormalOf(f);
                ASSERT_TRUE(sameBits(arrays.faceNormals[f], normal)) << "face " << f;
                for (int k = 0; k < 4; ++k) {
                    LevelPoint& sum = sums[size_t(arrays.faceVertices[4 * f + k])];
                    sum = LevelPoint { sum.x + normal.x, sum.y + normal.y, sum.z + normal.z };
                }
            }
            for (int v = 0; v < arrays.vertexCount; ++v) {
                const LevelPoint& sum = sums[size_t(v)];
                const Point3D normal = Point3D(sum.x, sum.y, sum.z).normalized();
                ASSERT_TRUE(sameBits(arrays.normals[v], normal.x, normal.y, normal.z)) << "vertex " << v;
            }
        }
    }
}
