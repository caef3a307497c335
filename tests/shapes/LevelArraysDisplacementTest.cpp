// Displacement by slot on array levels against what each operation says it
// does: vectors read back, positions at their undisplaced place plus the
// vector, mirror images across x = 0, and a baked shape kept.
#include "core/Matrix4.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;
constexpr float kRounding = 1e-5f;

Point3D pointOf(const LevelPoint& p)
{
    return Point3D(p.x, p.y, p.z);
}

// A cube mirrored across x = 0 with levels 1 .. 3 refined into arrays and
// paired, and every level's undisplaced positions.
class MirroredLevels {
public:
    MirroredLevels()
    {
        buildCube(shape);
        shape.setShadingMode(kShadeSmooth);
        mirrorAcrossX(shape);
        for (int level = 1; level <= kTopLevel; ++level)
            levelsOf(shape).levelUp();
        refineLevels(shape, arrays, kTopLevel);
        for (int level = 1; level <= kTopLevel; ++level) {
            arrays[level].buildMirrorPairs(level, shape, shape.faces);
            for (int v = 0; v < arrays[level].vertexSlotCount(); ++v)
                undisplaced[level].push_back(pointOf(arrays[level].position(v)));
        }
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

    void set(int level, int slot, const Point3D& vector) { arrays[level].setDisplacementAt(slot, vector, below(level)); }

    Point3D vectorAt(int level, int slot) const
    {
        Point3D vector;
        arrays[level].displacementAt(slot, vector);
        return vector;
    }

    Shape shape;
    LevelArrays arrays[kTopLevel + 1];
    std::vector<Point3D> undisplaced[kTopLevel + 1];
};

void expectNear(const Point3D& actual, const Point3D& expected, const char* what)
{
    EXPECT_NEAR(actual.distanceTo(expected), 0, kRounding)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") for (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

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

// Set, overwrite, zero: a vertex given a vector holds it (a zero one too)
// and stands at its undisplaced place plus it; whether the level holds any
// counts non-zero vectors only.
TEST(LevelArraysDisplacement, SetVectorsAreHeldAndAddedToThePositions)
{
    MirroredLevels levels;
    const struct {
        int level;
        int slot;
        Point3D vector;
    } steps[] = {
        { 1, 0, Point3D(0, 0, 0) },
        { 2, 7, Point3D(0.1f, -0.2f, 0.3f) },
        { 3, 40, Point3D(-0.05f, 0.02f, 0.01f) },
        { 2, 7, Point3D(0, 0, 0) },
        { 3, 40, Point3D(0, 0, 0) },
        { 1, 9, Point3D(0.3f, 0.3f, 0.3f) },
    };
    std::map<std::pair<int, int>, Point3D> given;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.level << " slot " << step.slot);
        levels.set(step.level, step.slot, step.vector);
        given[{ step.level, step.slot }] = step.vector;
        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("on level " + std::to_string(level));
            const LevelArrays& at = levels.arrays[level];
            bool nonZero = false;
            for (int v = 0; v < at.vertexSlotCount(); ++v) {
                const auto found = given.find({ level, v });
                const Point3D expected = found == given.end() ? Point3D() : found->second;
                Point3D vector;
                ASSERT_EQ(at.displacementAt(v, vector), found != given.end()) << "vertex " << v;
                ASSERT_EQ(vector.x, expected.x) << "vertex " << v;
                ASSERT_EQ(vector.y, expected.y) << "vertex " << v;
                ASSERT_EQ(vector.z, expected.z) << "vertex " << v;
                expectNear(pointOf(at.position(v)), levels.undisplaced[level][size_t(v)].plus(expected), "position");
                nonZero = nonZero || expected.length() > 0;
            }
            EXPECT_EQ(at.holdsDisplacement(), nonZero);
        }
    }
}

TEST(LevelArraysDisplacement, TransformTurnsEveryHeldVector)
{
    MirroredLevels levels;
    levels.set(2, 3, Point3D(0.1f, 0.2f, 0.3f));
    levels.set(2, 11, Point3D(0, 0, 0));
    levels.set(2, 20, Point3D(-0.3f, 0.1f, 0.05f));
    LevelArrays& level = levels.arrays[2];
    Array<Point3D> start;
    for (int v = 0; v < level.vertexSlotCount(); ++v)
        start.append(Point3D(0.01f * float(v), -0.02f, 0.5f));
    Matrix4 turn;
    turn.setRotation(Point3D(0.3f, 0.4f, 0.5f).normalized(), 37);
    level.transformDisplacement(start, turn);
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        Point3D vector;
        const bool held = level.displacementAt(v, vector);
        ASSERT_EQ(held, v == 3 || v == 11 || v == 20) << "vertex " << v;
        Point3D turned = start[v];
        turn.transformPoint(turned);
        expectNear(vector, held ? turned : Point3D(), "vector");
    }

    // One vector per vertex or nothing.
    start.resize(start.count - 1);
    level.transformDisplacement(start, Matrix4());
    Point3D vector;
    level.displacementAt(3, vector);
    Point3D turned = Point3D(0.03f, -0.02f, 0.5f);
    turn.transformPoint(turned);
    expectNear(vector, turned, "untouched by a short list");
}

// Each case on every level, worked by hand across x = 0: a listed vertex
// whose partner is not listed takes the partner's image, a listed pair
// meets halfway, a vertex that is its own partner loses its x, and no
// vector counts as zero. A listed vertex stands at its undisplaced place
// plus its new vector.
TEST(LevelArraysDisplacement, SymmetrizeMakesMirrorImages)
{
    enum Which { kRight, kLeft, kOnPlane };
    const struct {
        const char* name;
        std::vector<std::pair<Which, Point3D>> before;
        std::vector<Which> listed;
        std::vector<std::pair<Which, Point3D>> after;
    } cases[] = {
        { "unlisted partner", { { kRight, Point3D(0.3f, 0.1f, 0.2f) }, { kLeft, Point3D(0.05f, 0, 0) } }, { kLeft },
            { { kRight, Point3D(0.3f, 0.1f, 0.2f) }, { kLeft, Point3D(-0.3f, 0.1f, 0.2f) } } },
        { "listed pair, one listed twice", { { kRight, Point3D(0.3f, 0.1f, 0) }, { kLeft, Point3D(-0.1f, 0.3f, 0) } },
            { kRight, kLeft, kRight }, { { kRight, Point3D(0.2f, 0.2f, 0) }, { kLeft, Point3D(-0.2f, 0.2f, 0) } } },
        { "own partner", { { kOnPlane, Point3D(0.4f, 0.1f, 0.2f) } }, { kOnPlane },
            { { kOnPlane, Point3D(0, 0.1f, 0.2f) } } },
        { "partner without a vector", { { kRight, Point3D(0.3f, 0.1f, 0.2f) } }, { kRight },
            { { kRight, Point3D(0, 0, 0) }, { kLeft, Point3D(0, 0, 0) } } },
    };
    for (int level = 1; level <= kTopLevel; ++level) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " on level " << level);
            MirroredLevels levels;
            const Trio trio = trioOn(levels.arrays[level]);
            ASSERT_GE(trio.right, 0);
            ASSERT_GE(trio.onPlane, 0);
            auto slotOf = [&trio](Which which) {
                return which == kRight ? trio.right : which == kLeft ? trio.left : trio.onPlane;
            };
            for (const auto& [which, vector] : c.before)
                levels.set(level, slotOf(which), vector);
            Array<int> listed;
            for (Which which : c.listed)
                listed.append(slotOf(which));
            levels.arrays[level].symmetrizeDisplacement(listed, levels.shape.mirrorPlane(), levels.below(level));
            for (const auto& [which, vector] : c.after)
                expectNear(levels.vectorAt(level, slotOf(which)), vector, "vector");
            for (Which which : c.listed) {
                const int slot = slotOf(which);
                expectNear(pointOf(levels.arrays[level].position(slot)),
                    levels.undisplaced[level][size_t(slot)].plus(levels.vectorAt(level, slot)), "position");
            }
        }
    }
}

// The corners of the faces the base face's map gives it, in face and
// corner order, each once.
TEST(LevelArraysDisplacement, CornerSlotsOfABaseFaceAreThoseOfItsFaces)
{
    MirroredLevels levels;
    for (int level = 1; level <= kTopLevel; ++level) {
        const LevelArrays& at = levels.arrays[level];
        for (int b = 0; b < levels.shape.faces.count; ++b) {
            std::vector<int> expected;
            for (int f = 0; f < at.faceSlotCount(); ++f)
                if (at.baseFaceOf(f) == b)
                    for (int k = 0; k < 4; ++k)
                        if (std::find(expected.begin(), expected.end(), at.faceVertex(f, k)) == expected.end())
                            expected.push_back(at.faceVertex(f, k));
            Array<int> actual;
            at.vertexSlotsOfBaseFace(b, level, actual);
            ASSERT_EQ(std::vector<int>(actual.begin(), actual.end()), expected)
                << "level " << level << " base face " << b;
        }
    }
}

// Baking the shape of one level down: every base vertex's counterpart on
// the lower level takes the place its counterpart held on the upper one,
// and the upper level keeps its shape.
TEST(LevelArraysDisplacement, PropagateDownKeepsTheShapeAndMovesTheParents)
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
        MirroredLevels levels;
        levels.set(3, 50, Point3D(0.05f, 0.1f, -0.02f));
        levels.set(3, 120, Point3D(0, 0, 0));
        levels.set(2, 30, Point3D(-0.1f, 0.02f, 0.03f));
        levels.set(1, 20, Point3D(0.2f, 0, 0.1f));
        for (int level = 2; level <= kTopLevel; ++level)
            levels.arrays[level].evaluate(levels.arrays[level - 1].positionArray());
        for (int level = 1; level <= kTopLevel; ++level)
            levels.arrays[level].renewNormals(true);
        std::vector<Point3D> shown[kTopLevel + 1];
        for (int level = 1; level <= kTopLevel; ++level)
            for (int v = 0; v < levels.arrays[level].vertexSlotCount(); ++v)
                shown[level].push_back(pointOf(levels.arrays[level].position(v)));

        LevelArrays* stack[kTopLevel + 1] = { nullptr, &levels.arrays[1], &levels.arrays[2], &levels.arrays[3] };
        LevelArrays::propagateDisplacementDown(levels.shape, stack, span.from, span.to);

        const LevelArrays& upper = levels.arrays[span.from];
        for (int v = 0; v < upper.vertexSlotCount(); ++v)
            expectNear(pointOf(upper.position(v)), shown[span.from][size_t(v)], "kept");
        for (int b = 0; b < levels.shape.vertices.count; ++b) {
            SCOPED_TRACE("base vertex " + std::to_string(b));
            const Point3D lower = span.to == 0
                ? Point3D(levels.shape.vertices[b]->x, levels.shape.vertices[b]->y, levels.shape.vertices[b]->z)
                : pointOf(levels.arrays[span.to].position(levels.arrays[span.to].counterpartOf(b)));
            expectNear(lower, shown[span.from][size_t(upper.counterpartOf(b))], "moved to its counterpart");
        }
    }
}

// Slots a patch freed give their vectors up, and the passes over the
// level pass them by.
TEST(LevelArraysDisplacement, DeadSlotsHoldNothing)
{
    MirroredLevels both;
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
    MirroredLevels both;
    both.set(1, 9, Point3D(0.3f, 0.3f, 0.3f));
    ASSERT_TRUE(both.arrays[1].holdsDisplacement());
    ASSERT_GE(both.arrays[1].vertexMirrorOf(9), 0);
    ASSERT_TRUE(both.arrays[1].refineFrom(both.shape));
    Point3D vector;
    EXPECT_FALSE(both.arrays[1].holdsDisplacement());
    EXPECT_FALSE(both.arrays[1].displacementAt(9, vector));
    EXPECT_EQ(both.arrays[1].vertexMirrorOf(9), -1);
}

// Forgetting every vector leaves the level as one that never held any:
// no room for vectors, so the snapshots and passes that ask pass it by,
// and a vector set afterwards is held alone.
TEST(LevelArraysDisplacement, ForgettingEveryVectorLeavesNoRoomForThem)
{
    MirroredLevels both;
    LevelArrays& level = both.arrays[2];
    both.set(2, 9, Point3D(0.3f, 0.3f, 0.3f));
    ASSERT_NE(level.displacementVectors(), nullptr);
    level.forgetEveryDisplacement();
    Point3D vector;
    EXPECT_FALSE(level.holdsDisplacement());
    EXPECT_FALSE(level.displacementAt(9, vector));
    EXPECT_EQ(level.displacementVectors(), nullptr);

    both.set(2, 4, Point3D(0, 0.2f, 0));
    EXPECT_TRUE(level.displacementAt(4, vector));
    EXPECT_FLOAT_EQ(vector.y, 0.2f);
    EXPECT_FALSE(level.displacementAt(9, vector));
}
