// The vertex-array caches of a heavy level: when they are filled, what they
// hold, how they keep their storage, and the partial rewrite after a move.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

// A 3 x 3 grid shown on level 2 in fast shading, caches filled.
void buildFastLevel(Shape& shape, int level = 2)
{
    buildGrid(shape, 3);
    shape.setLevel(level);
    shape.setShadingMode(kShadeFastSmooth);
    shape.updateVertexArrays();
}

} // namespace

TEST(ShapeVertexArrays, FillHoldsTheShownLevelInVertexAndFaceOrder)
{
    Shape shape;
    buildFastLevel(shape);
    const LevelView level = shape.levelView(shape.currentLevel());
    ASSERT_TRUE(shape.usesVertexArrays());
    ASSERT_EQ(shape.arrayPositions.count, 3 * level.vertexCount());
    ASSERT_EQ(shape.arrayNormals.count, 3 * level.vertexCount());
    ASSERT_EQ(shape.arrayQuads.count, 4 * level.faceCount());
    for (int i = 0; i < level.vertexCount(); ++i) {
        EXPECT_FLOAT_EQ(shape.arrayPositions[3 * i + 1], level.position(i).y);
        EXPECT_FLOAT_EQ(shape.arrayNormals[3 * i + 2], level.normal(i).z);
    }
    for (int f = 0; f < level.faceCount(); ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(int(shape.arrayQuads[4 * f + k]), level.faceVertex(f, k));
}

TEST(ShapeVertexArrays, FilledOnlyForFastShadingOnAQuadLevel)
{
    struct Case {
        const char* name;
        int mode;
        int level;
    };
    const Case cases[] = {
        { "smooth on a level", kShadeSmooth, 2 },
        { "fast on the base", kShadeFastSmooth, 0 },
        { "ghosted on a level", kShadeGhosted, 1 },
    };
    for (const Case& c : cases) {
        Shape shape;
        buildGrid(shape, 3);
        shape.setLevel(c.level);
        shape.setShadingMode(c.mode);
        shape.updateVertexArrays();
        EXPECT_FALSE(shape.usesVertexArrays()) << c.name;
        EXPECT_EQ(shape.arrayPositions.count, 0) << c.name;
        EXPECT_EQ(shape.arrayQuads.count, 0) << c.name;
    }
}

TEST(ShapeVertexArrays, StorageIsKeptUntilTheLevelNeedsTwiceAsMuch)
{
    Shape shape;
    buildFastLevel(shape, 2);
    const int levelTwoCapacity = shape.arrayPositions.capacity;
    EXPECT_EQ(levelTwoCapacity, shape.arrayPositions.count);

    // Level 1 needs less: the storage stays.
    shape.setLevel(1);
    shape.updateVertexArrays();
    EXPECT_EQ(shape.arrayPositions.capacity, levelTwoCapacity);
    EXPECT_EQ(shape.arrayPositions.count, 3 * shape.levelView(1).vertexCount());

    // Level 3 needs more than twice as much: storage of exactly that size.
    shape.setLevel(3);
    shape.updateVertexArrays();
    const int needed = 3 * shape.levelView(3).vertexCount();
    ASSERT_GE(needed, 2 * levelTwoCapacity);
    EXPECT_EQ(shape.arrayPositions.capacity, needed);
    EXPECT_EQ(shape.arrayQuads.capacity, 4 * shape.levelView(3).faceCount());
}

TEST(ShapeVertexArrays, RefreshRewritesOnlyTheListedVertices)
{
    Shape shape;
    buildFastLevel(shape);
    InnerShape& level = *shape.currentLevelMesh();
    Vertex* moved = level.vertices[7];
    // A sentinel in another slot shows whether the whole cache was refilled.
    shape.arrayPositions[0] = 99.0f;
    shape.arrayNormals[0] = 99.0f;
    moved->z = 0.5f;
    moved->normal[0] = 0.25f;
    Array<Vertex*> changed;
    changed.append(moved);
    shape.refreshVertexArrays(changed);
    EXPECT_FLOAT_EQ(shape.arrayPositions[3 * 7 + 2], 0.5f);
    EXPECT_FLOAT_EQ(shape.arrayNormals[3 * 7], 0.25f);
    EXPECT_FLOAT_EQ(shape.arrayPositions[0], 99.0f);
    EXPECT_FLOAT_EQ(shape.arrayNormals[0], 99.0f);
}

TEST(ShapeVertexArrays, RefreshRefillsWhenTheCachesNoLongerMatch)
{
    Shape shape;
    buildFastLevel(shape);
    InnerShape& level = *shape.currentLevelMesh();
    Array<Vertex*> changed;
    changed.append(level.vertices[3]);

    // Caches from another level: everything is refilled.
    shape.arrayPositions.count = 3;
    shape.refreshVertexArrays(changed);
    EXPECT_EQ(shape.arrayPositions.count, 3 * level.vertices.count);

    // A vertex no longer at its slot: everything is refilled.
    shape.arrayPositions[0] = 99.0f;
    level.vertices[3]->index = 0;
    shape.refreshVertexArrays(changed);
    EXPECT_FLOAT_EQ(shape.arrayPositions[0], level.vertices[0]->x);
    EXPECT_EQ(level.vertices[3]->index, 3);
}

TEST(ShapeVertexArrays, ClearReleasesTheCaches)
{
    Shape shape;
    buildFastLevel(shape);
    shape.clear();
    EXPECT_EQ(shape.arrayPositions.capacity, 0);
    EXPECT_EQ(shape.arrayNormals.capacity, 0);
    EXPECT_EQ(shape.arrayQuads.capacity, 0);
}
