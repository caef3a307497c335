// Handing a level down to the base: the shown level becoming the base mesh,
// and displacement baked into the base under its setting.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

TEST(ShapeLevelBase, TheShownLevelBecomesAPlainBase)
{
    for (bool symmetry : { false, true }) {
        SCOPED_TRACE(symmetry);
        Shape cube;
        buildCube(cube);
        if (symmetry) {
            cube.setSymmetry(true);
            cube.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
        }
        cube.setLevel(2);
        // Level 2 stays stacked above the shown level 1, so the later check that the top level is
        // 0 also proves that levels above the shown one are dropped.
        cube.setLevel(1);
        cube.setLevelDisplacement(1, 0, Point3D(0, 0.1f, 0));
        // Copied by value before the call, because the levels it is read from no longer exist
        // afterwards.
        const Point3D displaced = cube.levelView(1).position(0);

        cube.makeCurrentLevelBase();

        // One subdivision of the cube gives 8 corners + 12 edge points + 6 face points = 26
        // vertices, 12 * 2 + 6 * 4 = 48 edges and 6 * 4 = 24 faces.
        EXPECT_EQ(cube.vertices.count, 26);
        EXPECT_EQ(cube.edges.count, 48);
        EXPECT_EQ(cube.faces.count, 24);
        EXPECT_EQ(cube.currentLevel(), 0);
        EXPECT_EQ(cube.topLevel(), 0);
        EXPECT_POINT_NEAR(*cube.vertices[0], displaced) << "the level's shape is kept";
        EXPECT_TRUE(mesh_invariants::holds(cube));
        // The base vertices are new objects here, so each needs a partner again; a vertex on the
        // mirror plane must have one too.
        for (int i = 0; i < cube.vertices.count && symmetry; ++i)
            EXPECT_NE(cube.vertices[i]->mirrorPartner, nullptr);

        // The new base subdivides like any other mesh.
        cube.levelUp();
        // The 24 quads of the new base give 24 * 4 = 96 faces, now counted as level 1.
        EXPECT_EQ(cube.levelView(1).faceCount(), 96);
    }
}

TEST(ShapeLevelBase, OnLevelZeroOnlyTheChangeIsMarked)
{
    Shape cube;
    buildCube(cube);
    const int counter = cube.changeCounter;
    Vertex* first = cube.vertices[0];
    cube.makeCurrentLevelBase();
    // Exactly one step of the counter, while the same vertex pointer below shows that the mesh was
    // not rebuilt.
    EXPECT_EQ(cube.changeCounter, counter + 1);
    EXPECT_EQ(cube.vertices.count, 8);
    EXPECT_EQ(cube.vertices[0], first);
}

TEST(ShapeLevelBase, DisplacementReachesTheBaseOnlyWhenItsSettingAllows)
{
    for (bool allowed : { false, true }) {
        SCOPED_TRACE(allowed);
        SettingsGuard guard;
        coreSettings().propagateDisplacementToBase = allowed;
        Shape cube;
        buildCube(cube);
        cube.setLevel(1);
        const Point3D before = *cube.vertices[6];
        const int overCorner = cube.levelView(1).vertexCounterpart(6);
        // The slot indexes level 1 below, so a negative result has to stop the test here.
        ASSERT_GE(overCorner, 0);
        cube.setLevelDisplacement(1, overCorner, Point3D(0.5f, 0.5f, 0.5f));

        cube.propagateDisplacementToBase();

        const float moved = cube.vertices[6]->distanceTo(before);
        if (allowed)
            EXPECT_GT(moved, 0.01f);
        else
            EXPECT_EQ(moved, 0.0f);
    }
}
