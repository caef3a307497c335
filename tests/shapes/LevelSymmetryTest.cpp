// Restoring the symmetry of level displacement by level and vertex index.
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mesh_fixtures;

namespace {

// Slots on one level of a cube mirrored across x = 0: a vertex right of the
// plane, its partner, and a vertex that is its own partner.
struct MirroredSlots {
    // Each stays at -1 until findSlots meets a match; the test asserts that all three are set
    // before it uses them as slots.
    int right = -1;
    int left = -1;
    int onPlane = -1;
};

// Takes the first slot of each kind in slot order. The left slot is read from the right one's
// mirror entry rather than searched for, so the two are partners by construction.
MirroredSlots findSlots(const Shape& shape, int level)
{
    MirroredSlots slots;
    const LevelView view = shape.levelView(level);
    for (int i = 0; i < view.vertexCount(); ++i) {
        const int partner = view.vertexMirror(i);
        // Once a slot on the plane is held, later self-partnered slots fall through to the second
        // test, where x > 0.5 keeps them from being taken as the right one. Slots without a
        // partner match neither.
        if (partner == i && slots.onPlane < 0)
            slots.onPlane = i;
        else if (partner >= 0 && view.position(i).x > 0.5f && slots.right < 0)
            slots.right = i;
    }
    if (slots.right >= 0)
        slots.left = view.vertexMirror(slots.right);
    return slots;
}

Point3D positionAt(const Shape& shape, int level, int slot)
{
    return shape.levelView(level).position(slot);
}

// The cases name slots by role, because the indices are known only once a level is built; slotOf
// turns a role into an index.
enum Which { kRight, kLeft, kOnPlane };

int slotOf(const MirroredSlots& slots, Which which)
{
    return which == kRight ? slots.right : which == kLeft ? slots.left : slots.onPlane;
}

struct SlotVector {
    Which which;
    Point3D vector;
};

struct SymmetrizeCase {
    const char* name;
    std::vector<SlotVector> before;
    std::vector<Which> listed;
    std::vector<SlotVector> after;
    // Slots expected to hold no vector after the call.
    std::vector<Which> without;
};

// An image negates x alone. In the pair case the left vector (-0.1, 0.3, 0) has the image (0.1,
// 0.3, 0), whose mean with the right vector (0.3, 0.1, 0) is (0.2, 0.2, 0); the left slot then
// holds (-0.2, 0.2, 0). In the last case the listed slot ends up holding a zero vector, which
// differs from its partner holding none.
const SymmetrizeCase kCases[] = {
    { "the listed vertex takes the image of its unlisted partner",
        { { kRight, Point3D(0.3f, 0.1f, 0.2f) }, { kLeft, Point3D(0.05f, 0, 0) } }, { kLeft },
        { { kLeft, Point3D(-0.3f, 0.1f, 0.2f) }, { kRight, Point3D(0.3f, 0.1f, 0.2f) } }, {} },
    { "a listed pair meets halfway, each slot once however often listed",
        { { kRight, Point3D(0.3f, 0.1f, 0) }, { kLeft, Point3D(-0.1f, 0.3f, 0) } }, { kRight, kLeft, kRight },
        { { kLeft, Point3D(-0.2f, 0.2f, 0) }, { kRight, Point3D(0.2f, 0.2f, 0) } }, {} },
    { "a vertex on the plane loses the part across it", { { kOnPlane, Point3D(0.4f, 0.1f, 0.2f) } }, { kOnPlane },
        { { kOnPlane, Point3D(0, 0.1f, 0.2f) } }, {} },
    { "a partner without a vector counts as zero", { { kRight, Point3D(0.3f, 0.1f, 0.2f) } }, { kRight },
        { { kRight, Point3D(0, 0, 0) } }, { kLeft } },
};

// The mirror plane passes through the origin with its normal along x, which is what findSlots and
// the expected vectors rely on.
void buildMirroredCube(Shape& shape, int level)
{
    buildCube(shape);
    shape.setLevel(level);
    const Point3D origin(0, 0, 0), normal(1, 0, 0);
    shape.setSymmetryOn(true);
    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
}

} // namespace

// Each vertex written stands at its stencil sum plus its vector, so the
// pair's positions end as images too.
TEST(LevelSymmetry, SymmetrizingDisplacementMirrorsListedSlotsAndTheirPartners)
{
    for (int level = 1; level <= 2; ++level) {
        for (const SymmetrizeCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << " on level " << level);
            Shape shape;
            // Level 2 is built even when level 1 is under test, so level 1 is also tried with a
            // finer level above it.
            buildMirroredCube(shape, 2);
            const MirroredSlots slots = findSlots(shape, level);
            ASSERT_GE(slots.right, 0);
            ASSERT_GE(slots.left, 0);
            ASSERT_GE(slots.onPlane, 0);
            for (const SlotVector& set : c.before)
                shape.setLevelDisplacement(level, slotOf(slots, set.which), set.vector);
            Array<int> listed;
            for (Which which : c.listed)
                listed.append(slotOf(slots, which));
            levelsOf(shape).symmetrizeDisplacement(level, listed);

            Point3D vector;
            for (const SlotVector& expected : c.after) {
                // The return value tells whether the slot holds a vector at all, so a stored zero
                // passes here, while the slots in without must return false.
                EXPECT_TRUE(levelsOf(shape).displacementAt(level, slotOf(slots, expected.which), vector));
                EXPECT_POINT_NEAR(vector, expected.vector, 1e-6f);
            }
            for (Which which : c.without)
                EXPECT_FALSE(levelsOf(shape).displacementAt(level, slotOf(slots, which), vector));
            const Point3D right = positionAt(shape, level, slots.right);
            EXPECT_POINT_NEAR(positionAt(shape, level, slots.left), Point3D(-right.x, right.y, right.z), 1e-5f);
            EXPECT_NEAR(positionAt(shape, level, slots.onPlane).x, 0, 1e-6f);
        }
    }
}

TEST(LevelSymmetry, SymmetrizingOutsideTheBuiltLevelsChangesNothing)
{
    Shape shape;
    buildMirroredCube(shape, 1);
    // Moved off its symmetric place, so a call that took level 0 for the base's vertices and
    // evened out index 1 would change x. 1.5 is exact in a float, which lets the check below use
    // equality.
    shape.vertices[1]->setCoordinates(1.5f, -1, -1);
    Array<int> listed;
    listed.append(1);
    for (int level : { 0, 2, -1 })
        levelsOf(shape).symmetrizeDisplacement(level, listed);
    EXPECT_EQ(shape.vertices[1]->x, 1.5f);
}
