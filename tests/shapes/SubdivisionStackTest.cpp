// The level stack under the shape's navigation: building on demand,
// re-showing built levels, the maximum, updates and rebuilds.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <climits>

using namespace mesh_fixtures;

// The reference is a second cube whose corner is moved before any level exists, so its level 2 is
// built directly from the new positions.
TEST(SubdivisionStack, LevelDownThenUpReshowsTheBuiltLevelAtNewPositions)
{
    Shape shape;
    buildCube(shape);
    shape.levelUp();
    shape.levelUp();
    EXPECT_EQ(shape.currentLevel(), 2);
    EXPECT_EQ(shape.topLevel(), 2);
    // Keeping the record's address lets the test tell a reshown level from a newly built one,
    // which equal positions alone could not.
    const LevelRecord* two = levelsOf(shape).record(2);
    shape.levelDown();
    EXPECT_EQ(shape.currentLevel(), 1);
    EXPECT_EQ(shape.topLevel(), 2);
    shape.vertices[6]->setCoordinates(3, 3, 3);
    // Level 2 is built but not shown while the corner moves, so the levelUp that follows has to
    // leave it at the new positions.
    shape.renewPositionsAndNormals();
    shape.levelUp();
    EXPECT_EQ(levelsOf(shape).record(2), two);
    Shape fresh;
    buildCube(fresh);
    fresh.vertices[6]->setCoordinates(3, 3, 3);
    fresh.setLevel(2);
    const LevelView reshown = shape.levelView(2);
    const LevelView built = fresh.levelView(2);
    // A differing count must stop the test here, as the loop uses one index for both views.
    ASSERT_EQ(reshown.vertexCount(), built.vertexCount());
    for (int i = 0; i < reshown.vertexCount(); ++i)
        EXPECT_POINT_NEAR(reshown.position(i), built.position(i));
}

TEST(SubdivisionStack, LevelDownAtBaseDoesNothing)
{
    Shape shape;
    buildCube(shape);
    // The shown level must not go below 0, and the request must not build a level either.
    shape.levelDown();
    EXPECT_EQ(shape.currentLevel(), 0);
    EXPECT_EQ(shape.topLevel(), 0);
}

TEST(SubdivisionStack, MaximumLevelBoundsEveryRequest)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 3;
    Shape shape;
    buildCube(shape);
    shape.setLevel(1);
    // The request starts from a partly built stack: with level 1 present and a maximum of 3,
    // asking for 5 ends at 3.
    shape.setLevel(5);
    EXPECT_EQ(shape.currentLevel(), 3);
    shape.levelUp();
    EXPECT_EQ(shape.currentLevel(), 3);
    EXPECT_EQ(shape.topLevel(), 3);
    // The extreme values check the clamping at both ends: INT_MAX leaves the top at 3, and INT_MIN
    // shows the base, level 0.
    shape.setLevel(INT_MAX);
    EXPECT_EQ(shape.topLevel(), 3);
    shape.buildLevelsUpTo(INT_MAX);
    EXPECT_EQ(shape.topLevel(), 3);
    shape.setLevel(INT_MIN);
    EXPECT_EQ(shape.currentLevel(), 0);
}

TEST(SubdivisionStack, UpdateDropsToTheHighestDisplacedLevel)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = false;
    Shape shape;
    buildCube(shape);
    shape.setLevel(4);
    // Only level 3 is given a displacement, so level 4 above it holds nothing that the update
    // would have to keep.
    shape.setLevelDisplacement(3, 5, Point3D(0, 0, 0.1f));
    shape.setLevel(1);
    // Showing level 1 leaves all four levels built, so the later drop from 4 to 3 is the work of
    // updateLevels alone.
    ASSERT_EQ(shape.topLevel(), 4);
    shape.updateLevels();
    EXPECT_EQ(shape.topLevel(), 3);
    // What the user looks at stays as it was.
    EXPECT_EQ(shape.currentLevel(), 1);
    EXPECT_TRUE(shape.hasDisplacement());
}

TEST(SubdivisionStack, UpdateWithoutDisplacementDropsLevelsAboveTheShownOne)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(3);
    shape.setLevel(1);
    // With no displacement anywhere the shown level sets the limit: the top falls from 3 to 1
    // here, and to 0 once the base is shown.
    shape.updateLevels();
    EXPECT_EQ(shape.topLevel(), 1);
    EXPECT_EQ(shape.currentLevel(), 1);
    shape.setLevel(0);
    shape.updateLevels();
    EXPECT_EQ(shape.topLevel(), 0);
    for (int i = 0; i < shape.faces.count; ++i)
        EXPECT_EQ(shape.faces[i]->index, i);
}

TEST(SubdivisionStack, RebuildRestoresDisplacementExactly)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = false;
    Shape shape;
    buildCube(shape);
    shape.setLevel(3);
    // Levels 1 and 3 are displaced directly and level 2 is not, so the rebuild has to restore each
    // level's own values across a gap.
    shape.setLevelDisplacement(1, 3, Point3D(0.1f, 0.2f, 0.3f));
    shape.setLevelDisplacement(3, 40, Point3D(-0.05f, 0, 0.02f));
    shape.renewPositionsAndNormals();
    // Four entries let the level number serve as the index; entry 0 stays empty because the base
    // is not compared.
    std::vector<std::vector<Point3D>> before(4);
    for (int level = 1; level <= 3; ++level) {
        const LevelView view = shape.levelView(level);
        for (int i = 0; i < view.vertexCount(); ++i)
            before[level].push_back(view.displacement(i));
    }
    // Positions are copied out by value, since the same view is read again after the rebuild.
    std::vector<Point3D> positions;
    const LevelView three = shape.levelView(3);
    for (int i = 0; i < three.vertexCount(); ++i)
        positions.push_back(three.position(i));

    // Rebuilding with level 2 shown under a top of 3 checks that the shown level is kept and that
    // the level above it comes back too.
    shape.setLevel(2);
    levelsOf(shape).rebuild();
    EXPECT_EQ(shape.currentLevel(), 2);
    ASSERT_EQ(shape.topLevel(), 3);
    for (int level = 1; level <= 3; ++level) {
        const LevelView view = shape.levelView(level);
        ASSERT_EQ(size_t(view.vertexCount()), before[level].size());
        for (int i = 0; i < view.vertexCount(); ++i)
            EXPECT_POINT_NEAR(view.displacement(i), before[level][i], 0);
    }
    shape.setLevel(3);
    for (int i = 0; i < three.vertexCount(); ++i)
        EXPECT_POINT_NEAR(three.position(i), positions[i]);
}

TEST(SubdivisionStack, LookupsOutsideTheStackAnswerNothing)
{
    Shape shape;
    buildCube(shape);
    shape.levelUp();
    const LevelView one = shape.levelView(1);
    EXPECT_EQ(one.faceRunOf(99).count, 0);
    EXPECT_EQ(one.faceRunOf(-1).count, 0);
    EXPECT_EQ(shape.levelView(7).faceRunOf(0).count, 0);
    EXPECT_EQ(shape.levelView(0).faceRunOf(6).count, 0);
    EXPECT_EQ(one.edgeRunOf(99).count, 0);
    EXPECT_EQ(shape.levelView(-3).edgeRunOf(0).count, 0);
    EXPECT_EQ(levelsOf(shape).faceRunOf(99, 1).count, 0);
    // Vertex lookups answer -1 because 0 is a valid index, while run lookups can signal nothing
    // with a count of 0.
    EXPECT_EQ(one.vertexCounterpart(99), -1);
    EXPECT_EQ(shape.levelView(5).vertexCounterpart(0), -1);
    EXPECT_EQ(shape.levelView(9).vertexCount(), 0);
    EXPECT_EQ(levelsOf(shape).record(9), nullptr);
    // Valid lookups close the test, so the zeros above can't come from runs that are always empty:
    // a four-sided face gives four faces and an edge gives two.
    EXPECT_EQ(one.faceRunOf(2).count, 4);
    EXPECT_EQ(one.edgeRunOf(2).count, 2);
}

