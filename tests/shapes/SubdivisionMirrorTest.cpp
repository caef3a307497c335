// Mirror partners of level faces and vertices on a cube symmetric about x = 0.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

Point3D mirroredX(const Point3D& p)
{
    return Point3D(-p.x, p.y, p.z);
}

// Level faces have four corners, so the mean is the sum times 0.25: corner x values 0, 0, 1, 1
// give 0.5. The mean ignores which corner comes first, so mirrored faces compare without matching
// corners.
Point3D centroid(const LevelView& level, int f)
{
    Point3D sum(0, 0, 0);
    for (int k = 0; k < 4; ++k)
        sum = sum.plus(level.position(level.faceVertex(f, k)));
    return sum.scaled(0.25f);
}

} // namespace

TEST(SubdivisionMirror, LevelPairsOfASymmetricCubeMirrorEachOther)
{
    Shape shape;
    buildCube(shape);
    pairAcrossX(shape);
    shape.setLevel(2);
    shape.setSymmetry(true);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const LevelView view = shape.levelView(level);
        for (int f = 0; f < view.faceCount(); ++f) {
            const int partner = view.faceMirror(f);
            // A negative partner means unpaired; the assert stops the test before that value is
            // used as an index.
            ASSERT_GE(partner, 0);
            EXPECT_POINT_NEAR(centroid(view, partner), mirroredX(centroid(view, f)));
            // Pairing must work both ways: if face 3 maps to 8, 8 must map back to 3.
            EXPECT_EQ(view.faceMirror(partner), f);
        }
        for (int v = 0; v < view.vertexCount(); ++v) {
            const int partner = view.vertexMirror(v);
            ASSERT_GE(partner, 0);
            // A vertex at x = 0 mirrors onto its own position, so being its own partner passes
            // here.
            EXPECT_POINT_NEAR(view.position(partner), mirroredX(view.position(v)));
        }
    }
}

TEST(SubdivisionMirror, PartnerWithFewerCornersIsPairedOnlyWithinItsChildren)
{
    Shape shape;
    buildQuadPairedWithTriangle(shape);
    shape.setLevel(3);
    // The pairs are built by a direct call here, without turning symmetry on.
    levelsOf(shape).buildLevelMirrorPairs(shape.faces);
    // The triangle has three children: indices past them are never paired.
    const LevelView one = shape.levelView(1);
    int paired = 0;
    for (int f = 0; f < one.faceCount(); ++f) {
        const int partner = one.faceMirror(f);
        if (partner < 0)
            continue;
        ++paired;
        EXPECT_LT(partner, one.faceCount());
    }
    // Without this, a level with no pairs at all would pass, since the loop skips unpaired faces.
    EXPECT_GT(paired, 0);
}
