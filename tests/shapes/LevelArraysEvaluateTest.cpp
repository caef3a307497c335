// Array levels evaluated from their rows and given their normals, against
// what does not lean on the passes themselves: OpenSubdiv's refinement of
// the same base, each row summed in double here, and each normal computed
// here from the positions, whole and over a list of slots or a region.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#include "support/ShapeLevelsAccess.h"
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
            corners.appendUnique(level.faceVertex(face, k));
    return corners;
}

// The faces of a base face's run on a level.
Array<int> runOf(const LevelArrays& arrays, int level, int baseFace)
{
    Array<int> faces;
    const int count = arrays.baseFaceCornerCount(baseFace) << (2 * (level - 1));
    for (int i = 0; i < count; ++i)
        faces.append(arrays.firstChildFace(baseFace) + i);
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
            levelsOf(shape).levelUp();
        EXPECT_TRUE(arrays[1].refineFrom(shape));
        for (int level = 2; level <= top; ++level)
            arrays[level].refineFrom(arrays[level - 1]);
    }

    const LevelPoint* below(int level) const { return level == 1 ? base.data() : arrays[level - 1].positionArray(); }

    // A vector on the first face point (which later rows read), a
    // vertex point and an edge point of every level, both ways.
    void displace(int top = kTopLevel)
    {
        for (int level = 1; level <= top; ++level) {
            LevelArrays& at = arrays[level];
            const int slots[] = { 0, at.counterpartOf(0), at.faceSlotCount() / 4 + 1 };
            for (int slot : slots) {
                const Point3D vector(0.01f * float(level), -0.02f, 0.03f * float(slot % 5));
                at.setDisplacementAt(slot, vector, LevelArrays::Below());
            }
        }
    }

    void evaluateArrays(bool smooth, int top = kTopLevel)
    {
        arrays[1].gatherBasePositions(shape, base);
        for (int level = 1; level <= top; ++level) {
            arrays[level].evaluate(below(level));
            arrays[level].renewNormals(smooth);
        }
    }
};

// A row summed in double from the level below's positions, its face
// points' rows too, plus its displacement: the row as a stencil, summed
// here.
Point3D rowSumOf(const LevelArrays& level, const LevelPoint* below, int slot, bool displaced)
{
    const LevelRows& rows = level.stencilRows();
    const RowTerm* terms = rows.termData();
    double sum[3] = { 0, 0, 0 };
    for (int t = rows.begin(slot); t < rows.own(slot); ++t) {
        const LevelPoint& p = below[terms[t].source];
        sum[0] += double(terms[t].weight) * p.x;
        sum[1] += double(terms[t].weight) * p.y;
        sum[2] += double(terms[t].weight) * p.z;
    }
    for (int t = rows.own(slot); t < rows.end(slot); ++t) {
        const Point3D p = rowSumOf(level, below, terms[t].source, false);
        sum[0] += double(terms[t].weight) * p.x;
        sum[1] += double(terms[t].weight) * p.y;
        sum[2] += double(terms[t].weight) * p.z;
    }
    Point3D d;
    if (displaced && level.displacementAt(slot, d)) {
        sum[0] += d.x;
        sum[1] += d.y;
        sum[2] += d.z;
    }
    return Point3D(float(sum[0]), float(sum[1]), float(sum[2]));
}

// The listed slots where their rows, summed here, put them.
void expectRowSums(const LevelArrays& level, const LevelPoint* below, const Array<int>& slots)
{
    for (int v : slots) {
        if (level.vertexFlagsOf(v) & LevelArrays::kVertexDead)
            continue;
        const Point3D expected = rowSumOf(level, below, v, true);
        const LevelPoint& got = level.position(v);
        ASSERT_NEAR(got.x, expected.x, 1e-5f) << "vertex " << v;
        ASSERT_NEAR(got.y, expected.y, 1e-5f) << "vertex " << v;
        ASSERT_NEAR(got.z, expected.z, 1e-5f) << "vertex " << v;
    }
}

Array<int> allSlots(const LevelArrays& arrays)
{
    Array<int> slots;
    for (int v = 0; v < arrays.vertexSlotCount(); ++v)
        slots.append(v);
    return slots;
}

// Every live face's normal and every vertex normal as computed here from
// the positions: the unit cross product of a quad's diagonals, and the
// normalised sum of a vertex's live faces' normals (zero when flat).
void expectNormalsOfPositions(const LevelArrays& level, bool smooth)
{
    std::vector<Point3D> sums(size_t(level.vertexSlotCount()), Point3D(0, 0, 0));
    for (int f = 0; f < level.faceSlotCount(); ++f) {
        if (level.isDeadFace(f))
            continue;
        const LevelPoint &a = level.position(level.faceVertex(f, 0)), &b = level.position(level.faceVertex(f, 1)),
                         &c = level.position(level.faceVertex(f, 2)), &d = level.position(level.faceVertex(f, 3));
        const Point3D u(c.x - a.x, c.y - a.y, c.z - a.z);
        const Point3D v(d.x - b.x, d.y - b.y, d.z - b.z);
        const Point3D normal
            = Point3D(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x).normalized();
        const LevelPoint& got = level.faceNormal(f);
        ASSERT_NEAR(got.x, normal.x, 1e-5f) << "face " << f;
        ASSERT_NEAR(got.y, normal.y, 1e-5f) << "face " << f;
        ASSERT_NEAR(got.z, normal.z, 1e-5f) << "face " << f;
        for (int k = 0; k < 4; ++k) {
            Point3D& sum = sums[size_t(level.faceVertex(f, k))];
            sum = Point3D(sum.x + normal.x, sum.y + normal.y, sum.z + normal.z);
        }
    }
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        if (level.vertexFlagsOf(v) & LevelArrays::kVertexDead)
            continue;
        const Point3D expected = smooth ? sums[size_t(v)].normalized() : Point3D(0, 0, 0);
        const LevelPoint& got = level.normal(v);
        ASSERT_NEAR(got.x, expected.x, 1e-5f) << "vertex " << v;
        ASSERT_NEAR(got.y, expected.y, 1e-5f) << "vertex " << v;
        ASSERT_NEAR(got.z, expected.z, 1e-5f) << "vertex " << v;
    }
}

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
    for (int f = 0; f < level.faceSlotCount(); ++f)
        if (f < run[0] || f > run[run.count - 1])
            around.append(f);
    level.freeFaceRun(run[0], run.count, around, Array<int>());
}

} // namespace

// Whole passes, smooth and flat, with displacement on a face point that
// later rows read, a vertex point and an edge point of every level, and a
// run of level 2 freed, whose lanes the normal pass computes and drops.
TEST(LevelArraysEvaluate, WholePassesAreTheRowSumsAndTheirNormals)
{
    for (const auto& mesh : kLevelReferenceMeshes) {
        for (const bool smooth : { true, false }) {
            SCOPED_TRACE(std::string(mesh.name) + (smooth ? ", smooth" : ", flat"));
            Levels levels(mesh.build);
            moveBase(levels.shape, 0.2f);
            levels.displace();
            levels.evaluateArrays(smooth);
            freeRun(levels.arrays[kRegionLevel], 0);
            for (int level = 1; level <= kTopLevel; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                LevelArrays& arrays = levels.arrays[level];
                if (level != kRegionLevel)
                    expectRowSums(arrays, levels.below(level), allSlots(arrays));
                arrays.renewNormals(smooth);
                expectNormalsOfPositions(arrays, smooth);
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
            for (int v = 0; v < arrays.vertexSlotCount(); ++v)
                ours.insert(ours.end(), { arrays.position(v).x, arrays.position(v).y, arrays.position(v).z });
            EXPECT_EQ(reference_agreement::unlikeOpenSubdiv(levels.shape, level, ours), "") << "level " << level;
        }
    }
}
#endif

// Slots evaluated alone, in an order where no face point comes before the
// rows that read it and over positions that hold nothing of the last
// pass; level 1 gathers only the base vertices its slots read, over
// positions gathered before the base moved.
TEST(LevelArraysEvaluate, ListedSlotsAreTheirRowSums)
{
    for (const auto& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Levels levels(mesh.build);
        levels.displace();
        levels.evaluateArrays(true);
        moveBase(levels.shape, -0.3f);

        LevelArrays& one = levels.arrays[1];
        const Array<int> firstRun = cornersOf(one, runOf(one, 1, 0));
        one.gatherBasePositions(levels.shape, levels.base, &firstRun);
        one.evaluate(levels.base.data(), &firstRun);
        ScratchBuffer<LevelPoint> movedBase;
        one.gatherBasePositions(levels.shape, movedBase);
        expectRowSums(one, movedBase.data(), firstRun);

        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            LevelArrays& arrays = levels.arrays[level];
            Array<int> slots = allSlots(arrays);
            std::reverse(slots.begin(), slots.end());
            std::fill_n(LevelArraysAccess::positions(arrays).data(), arrays.vertexSlotCount(),
                LevelPoint { 1e30f, 1e30f, 1e30f });
            if (level == 1)
                arrays.gatherBasePositions(levels.shape, levels.base, &slots);
            arrays.evaluate(levels.below(level), &slots);
            expectRowSums(arrays, levels.below(level), slots);
        }
    }
}

// One base vertex moves; the faces of level 2 with a corner that moved are
// renewed around, and every normal of the level is then what its positions
// give, the region's plan naming each vertex whose normal changed.
TEST(LevelArraysEvaluate, RegionNormalsAreThoseOfThePositions)
{
    for (const auto& region : kRegions) {
        for (const bool smooth : { true, false }) {
            SCOPED_TRACE(std::string(region.name) + (smooth ? ", smooth" : ", flat"));
            Levels around(region.build, kRegionLevel);
            if (region.freedBaseFace >= 0)
                freeRun(around.arrays[kRegionLevel], region.freedBaseFace);
            around.evaluateArrays(smooth, kRegionLevel);
            around.shape.vertices[region.movedVertex]->x += 0.3f;
            around.shape.vertices[region.movedVertex]->z -= 0.2f;
            LevelArrays& level = around.arrays[kRegionLevel];
            const std::vector<LevelPoint> positionsBefore(
                level.positionArray(), level.positionArray() + level.vertexSlotCount());
            const std::vector<LevelPoint> normalsBefore(LevelArraysAccess::normals(level).data(),
                LevelArraysAccess::normals(level).data() + level.vertexSlotCount());
            around.arrays[1].gatherBasePositions(around.shape, around.base);
            for (int l = 1; l <= kRegionLevel; ++l)
                around.arrays[l].evaluate(around.below(l));

            Array<int> moved;
            for (int f = 0; f < level.faceSlotCount(); ++f)
                for (int k = 0; k < 4 && !level.isDeadFace(f); ++k) {
                    const int v = level.faceVertex(f, k);
                    if (!sameBits(level.position(v), positionsBefore[size_t(v)])) {
                        moved.append(f);
                        break;
                    }
                }
            ASSERT_GT(moved.count, 0);
            RegionNormals plan;
            EXPECT_EQ(level.planNormalsAround(moved, plan), region.walks);
            level.renewNormals(smooth, plan.walkable ? &plan : nullptr);
            expectNormalsOfPositions(level, smooth);
            if (!region.walks)
                continue;
            for (int v = 0; v < level.vertexSlotCount(); ++v) {
                if (!sameBits(level.normal(v), normalsBefore[size_t(v)])) {
                    EXPECT_NE(std::find(plan.vertices.begin(), plan.vertices.end(), v), plan.vertices.end())
                        << "vertex " << v;
                }
            }
        }
    }
}
