// Displacement by slot on array levels against the stack's own:
// the same vectors, held bits and positions, to the bit.
#include "core/Matrix4.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;

LevelPoint levelPoint(const Point3D& p)
{
    return LevelPoint { p.x, p.y, p.z };
}

// Every level's vectors, held bits and positions.
void expectSameDisplacement(const Shape& shape, const LevelArrays* arrays)
{
    bool arraysHold = false;
    for (int level = 1; level <= kTopLevel; ++level)
        arraysHold = arraysHold || arrays[level].holdsDisplacement();
    ASSERT_EQ(arraysHold, shape.levels.holdsDisplacement());
    for (int level = 1; level <= kTopLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            Point3D expected, actual;
            ASSERT_EQ(arrays[level].displacementAt(v, actual), shape.levels.displacementAt(level, v, expected));
            ASSERT_TRUE(sameBits(levelPoint(actual), &expected.x));
            const Point3D position = view.position(v);
            ASSERT_TRUE(sameBits(arrays[level].position(v), &position.x));
        }
    }
}

// A cube mirrored across x = 0 with levels 1 .. 3 built both ways and
// paired both ways.
class BothLevels {
public:
    BothLevels()
    {
        buildCube(shape);
        shape.setShadingMode(kShadeSmooth);
        mirrorAcrossX(shape);
        for (int level = 1; level <= kTopLevel; ++level)
            shape.levels.levelUp();
        shape.levels.buildLevelMirrorPairs(shape.faces);
        refineLevels(shape, arrays, kTopLevel);
        for (int level = 1; level <= kTopLevel; ++level)
            arrays[level].buildMirrorPairs(level, shape, shape.faces);
    }

    LevelArrays::Below below(int level) const
    {
        LevelArrays::Below rows;
        if (level == 1)
            rows.vertices = shape.vertices.items;
        else
            rows.positions = arrays[level - 1].positionArray();
        return rows;
    }

    void set(int level, int slot, const Point3D& vector)
    {
        shape.levels.setDisplacementAt(level, slot, vector);
        arrays[level].setDisplacementAt(slot, vector, below(level));
    }

    void expectSame() const { expectSameDisplacement(shape, arrays); }

    Shape shape;
    LevelArrays arrays[kTopLevel + 1];
};

// A level's vertex right of the plane, its partner, and one on the plane.
struct Trio {
    int right = -1;
    int left = -1;
    int onPlane = -1;
};

Trio trioOn(const LevelArrays& level)
{
    Trio trio;
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        const int partner = level.vertexMirrorOf(v);
        if (partner == v && trio.onPlane < 0)
            trio.onPlane = v;
        else if (partner >= 0 && partner != v && level.position(v).x > 0.5f && trio.right < 0)
            trio.right = v;
    }
    trio.left = trio.right >= 0 ? level.vertexMirrorOf(trio.right) : -1;
    return trio;
}

} // namespace

// Set, overwrite, zero: whether any vector is held counts non-zero vectors
// only, as the stack's levels answer.
TEST(LevelArraysDisplacement, SetAndReadByDisplacementAsTheStacksLevels)
{
    BothLevels both;
    both.expectSame();
    const struct {
        int level;
        int slot;
        Point3D vector;
    } steps[] = {
        { 1, 0, Point3D(0, 0, 0) }, // a zero vector is held, yet holds nothing
        { 2, 7, Point3D(0.1f, -0.2f, 0.3f) },
        { 3, 40, Point3D(-0.05f, 0.02f, 0.01f) },
        { 2, 7, Point3D(0, 0, 0) },
        { 3, 40, Point3D(0, 0, 0) },
        { 1, 9, Point3D(0.3f, 0.3f, 0.3f) },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.level << " slot " << step.slot);
        both.set(step.level, step.slot, step.vector);
        both.expectSame();
    }
}

TEST(LevelArraysDisplacement, TransformTurnsEveryHeldVector)
{
    BothLevels both;
    both.set(2, 3, Point3D(0.1f, 0.2f, 0.3f));
    both.set(2, 11, Point3D(0, 0, 0));
    both.set(2, 20, Point3D(-0.3f, 0.1f, 0.05f));
    Array<Point3D> start;
    for (int v = 0; v < both.arrays[2].vertexSlotCount(); ++v) {
        Point3D vector;
        both.arrays[2].displacementAt(v, vector);
        start.append(vector);
    }
    Matrix4 turn;
    turn.setRotation(Point3D(0.3f, 0.4f, 0.5f).normalized(), 37);
    both.shape.levels.transformDisplacement(2, start, turn);
    both.arrays[2].transformDisplacement(start, turn);
    both.expectSame();

    // One vector per vertex or nothing.
    start.resize(start.count - 1);
    both.arrays[2].transformDisplacement(start, Matrix4());
    both.expectSame();
}

// Each case on every level: the listed vertex takes its partner's image,
// a listed pair meets halfway, a vertex that is its own partner loses the
// part across the plane, and no vector counts as zero.
TEST(LevelArraysDisplacement, SymmetrizeAsTheStacksLevels)
{
    enum Which { kRight, kLeft, kOnPlane };
    const struct {
        const char* name;
        std::vector<std::pair<Which, Point3D>> before;
        std::vector<Which> listed;
    } cases[] = {
        { "unlisted partner", { { kRight, Point3D(0.3f, 0.1f, 0.2f) }, { kLeft, Point3D(0.05f, 0, 0) } }, { kLeft } },
        { "listed pair, one listed twice", { { kRight, Point3D(0.3f, 0.1f, 0) }, { kLeft, Point3D(-0.1f, 0.3f, 0) } },
            { kRight, kLeft, kRight } },
        { "own partner", { { kOnPlane, Point3D(0.4f, 0.1f, 0.2f) } }, { kOnPlane } },
        { "partner without a vector", { { kRight, Point3D(0.3f, 0.1f, 0.2f) } }, { kRight } },
    };
    for (int level = 1; level <= kTopLevel; ++level) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " on level " << level);
            BothLevels both;
            const Trio trio = trioOn(both.arrays[level]);
            ASSERT_GE(trio.right, 0);
            ASSERT_GE(trio.onPlane, 0);
            auto slotOf = [&trio](Which which) {
                return which == kRight ? trio.right : which == kLeft ? trio.left : trio.onPlane;
            };
            for (const auto& [which, vector] : c.before)
                both.set(level, slotOf(which), vector);
            Array<int> listed;
            for (Which which : c.listed)
                listed.append(slotOf(which));
            both.shape.levels.symmetrizeDisplacement(level, listed);
            both.arrays[level].symmetrizeDisplacement(listed, both.shape.mirrorPlane(), both.below(level));
            both.expectSame();
        }
    }
}

TEST(LevelArraysDisplacement, CornerSlotsOfABaseFaceAsTheStacksLevels)
{
    BothLevels both;
    for (int level = 1; level <= kTopLevel; ++level)
        for (int b = 0; b < both.shape.faces.count; ++b) {
            Array<int> expected, actual;
            both.shape.levels.levelVertexSlotsOfBaseFace(both.shape.faces[b], level, expected);
            both.arrays[level].vertexSlotsOfBaseFace(b, level, actual);
            ASSERT_EQ(
                std::vector<int>(actual.begin(), actual.end()), std::vector<int>(expected.begin(), expected.end()))
                << "level " << level << " base face " << b;
        }
}

// Two identical stacks, one baked by the stack's levels, one by the arrays:
// the base, every level's positions and every vector agree to the bit.
TEST(LevelArraysDisplacement, PropagateDownAsTheStacksLevels)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = true;
    coreSettings().propagateDisplacementToBase = true;
    const struct {
        int from;
        int to;
    } spans[] = { { 3, 0 }, { 3, 1 }, { 2, 0 }, { 3, 2 } };
    for (const auto& span : spans) {
        SCOPED_TRACE(testing::Message() << "from " << span.from << " to " << span.to);
        BothLevels stack;
        BothLevels arrays;
        for (BothLevels* both : { &stack, &arrays }) {
            both->set(3, 50, Point3D(0.05f, 0.1f, -0.02f));
            both->set(3, 120, Point3D(0, 0, 0));
            both->set(2, 30, Point3D(-0.1f, 0.02f, 0.03f));
            both->set(1, 20, Point3D(0.2f, 0, 0.1f));
            for (int level = 1; level <= kTopLevel; ++level) {
                both->shape.levels.updateLevelNormals(level, kShadeSmooth);
                both->arrays[level].renewNormals(true);
            }
        }
        stack.shape.levels.propagateDisplacementDown(span.from, span.to);
        LevelArrays* levels[kTopLevel + 1] = { nullptr, &arrays.arrays[1], &arrays.arrays[2], &arrays.arrays[3] };
        LevelArrays::propagateDisplacementDown(arrays.shape, levels, span.from, span.to);

        for (int v = 0; v < stack.shape.vertices.count; ++v) {
            const Vertex& expected = *stack.shape.vertices[v];
            const Vertex& actual = *arrays.shape.vertices[v];
            ASSERT_TRUE(sameBits(LevelPoint { actual.x, actual.y, actual.z }, &expected.x)) << "base vertex " << v;
            ASSERT_TRUE(sameBits(levelPoint(actual.normalVector()), expected.normal)) << "base vertex " << v;
        }
        expectSameDisplacement(stack.shape, arrays.arrays);
    }
}

// Slots a patch freed give their vectors up, and the passes over the
// level pass them by.
TEST(LevelArraysDisplacement, DeadSlotsHoldNothing)
{
    BothLevels both;
    LevelArrays& level = both.arrays[1];
    // Slot 0 is the face point of base face 0, which only its run uses.
    level.setDisplacementAt(0, Point3D(0.1f, 0, 0), both.below(1));
    ASSERT_TRUE(level.holdsDisplacement());
    Array<int> facesAround;
    for (int f = 4; f < level.faceSlotCount(); ++f)
        facesAround.append(f);
    level.freeFaceRun(0, 4, facesAround, Array<int>());
    ASSERT_TRUE(level.vertexFlagsOf(0) & LevelArrays::kVertexDead);
    EXPECT_FALSE(level.holdsDisplacement());
    Point3D vector;
    EXPECT_FALSE(level.displacementAt(0, vector));

    const LevelPoint deadPosition = level.position(0);
    LevelArrays* levels[kTopLevel + 1] = { nullptr, &both.arrays[1], &both.arrays[2], &both.arrays[3] };
    LevelArrays::propagateDisplacementDown(both.shape, levels, 1, 0);
    EXPECT_FALSE(level.displacementAt(0, vector));
    EXPECT_TRUE(sameBits(level.position(0), &deadPosition.x));
}

// A rebuild into the same arrays starts without vectors or partners.
TEST(LevelArraysDisplacement, RefiningAgainDropsVectorsAndPartners)
{
    BothLevels both;
    both.set(1, 9, Point3D(0.3f, 0.3f, 0.3f));
    ASSERT_TRUE(both.arrays[1].holdsDisplacement());
    ASSERT_GE(both.arrays[1].vertexMirrorOf(9), 0);
    ASSERT_TRUE(both.arrays[1].refineFrom(both.shape));
    Point3D vector;
    EXPECT_FALSE(both.arrays[1].holdsDisplacement());
    EXPECT_FALSE(both.arrays[1].displacementAt(9, vector));
    EXPECT_EQ(both.arrays[1].vertexMirrorOf(9), -1);
}
