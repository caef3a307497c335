#include "tools/ManipulationContext.h"

#include "core/Vertex.h"

#include <gtest/gtest.h>

TEST(ManipulationContextTest, MoveIsWeightedAndStartsFromTheCapture)
{
    Vertex vertex(1, 2, 3);
    vertex.weight = 0.5f;
    ManipulationContext context;
    context.addVertex(&vertex, Point3D(0, 0, 2));
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(vertex.x, 1);
    EXPECT_FLOAT_EQ(vertex.z, 4);
    EXPECT_FLOAT_EQ(context.amount, 1);
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(vertex.z, 4) << "a repeated amount moves from the start again";
    context.moveByAmount(0);
    EXPECT_FLOAT_EQ(vertex.z, 3);
}

TEST(ManipulationContextTest, NegativeAmountsUseTheSecondDirections)
{
    Vertex plain(0, 0, 0);
    Vertex sliding(0, 0, 0);
    ManipulationContext context;
    context.addVertex(&plain, Point3D(1, 0, 0));
    context.addVertexWithNegative(&sliding, Point3D(0, 1, 0), Point3D(0, 0, 1));
    ASSERT_EQ(context.negativeDirections.count, 2);
    EXPECT_FLOAT_EQ(context.negativeDirections[0].x, 0) << "padded with a zero vector";

    context.moveByAmount(2);
    EXPECT_FLOAT_EQ(sliding.y, 2);
    EXPECT_FLOAT_EQ(plain.x, 2);
    context.moveByAmount(-1);
    EXPECT_FLOAT_EQ(sliding.y, 0);
    EXPECT_FLOAT_EQ(sliding.z, -1);
    EXPECT_FLOAT_EQ(plain.x, 0) << "the vertex without a negative direction stays";
}

TEST(ManipulationContextTest, DirectionListsFollowTheVertexCount)
{
    Vertex a, b, c;
    ManipulationContext context;
    context.addVertexWithNegative(&a, Point3D(1, 0, 0), Point3D(-1, 0, 0));
    context.addVertex(&b, Point3D(0, 1, 0));
    context.addVertexWithNegative(&c, Point3D(0, 0, 1), Point3D(0, 0, -1));
    ASSERT_EQ(context.directions.count, 3);
    ASSERT_EQ(context.negativeDirections.count, 3);
    EXPECT_FLOAT_EQ(context.negativeDirections[1].y, 0);
    EXPECT_FLOAT_EQ(context.negativeDirections[2].z, -1);

    // A vertex added after a capture makes the next move capture again.
    context.moveByAmount(1);
    Vertex d(5, 5, 5);
    context.addVertex(&d, Point3D(1, 1, 1));
    context.moveByAmount(1);
    EXPECT_FLOAT_EQ(a.x, 2) << "the earlier move became the new start";
    EXPECT_FLOAT_EQ(d.x, 6);
}
