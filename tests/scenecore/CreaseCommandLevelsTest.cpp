// Crease and Uncrease rebuild the levels of the shapes they touch: a level
// drawn in fast shading comes from the shape's vertex arrays, which must
// follow the rebuilt level, also when it is shown below the top.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/InnerShape.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kCreaseEdges = 63;
constexpr int kUncreaseEdges = 64;

struct DrawnArrays {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint32_t> quads;
};

DrawnArrays arraysOf(const Shape& shape)
{
    return { { shape.arrayPositions.begin(), shape.arrayPositions.end() },
        { shape.arrayNormals.begin(), shape.arrayNormals.end() },
        { shape.arrayQuads.begin(), shape.arrayQuads.end() } };
}

// The caches hold the shown level as it is now: every vertex in its slot,
// every quad naming its corners' slots.
void expectArraysHoldShownLevel(const Shape& shape)
{
    const LevelView level = shape.levelView(shape.currentLevel());
    ASSERT_EQ(shape.arrayPositions.count, 3 * level.vertexCount());
    ASSERT_EQ(shape.arrayNormals.count, 3 * level.vertexCount());
    ASSERT_EQ(shape.arrayQuads.count, 4 * level.faceCount());
    int wrong = 0;
    for (int v = 0; v < level.vertexCount(); ++v) {
        const Point3D p = level.position(v), n = level.normal(v);
        const float* at = shape.arrayPositions.items + 3 * v;
        const float* normal = shape.arrayNormals.items + 3 * v;
        wrong += at[0] != p.x || at[1] != p.y || at[2] != p.z;
        wrong += normal[0] != n.x || normal[1] != n.y || normal[2] != n.z;
    }
    for (int f = 0; f < level.faceCount(); ++f)
        for (int k = 0; k < 4; ++k)
            wrong += shape.arrayQuads[4 * f + k] != uint32_t(level.faceVertex(f, k));
    EXPECT_EQ(wrong, 0);
}

class CreaseCommandLevels : public CommandSceneTest, public ::testing::WithParamInterface<int> { };

TEST_P(CreaseCommandLevels, DrawnArraysFollowTheRebuiltLevel)
{
    const int shown = GetParam();
    Shape* box = cube();
    box->setShadingMode(kShadeFastSmooth);
    box->setLevel(2);
    box->setLevel(shown);
    ASSERT_TRUE(box->usesVertexArrays());
    const DrawnArrays smooth = arraysOf(*box);
    // A closed loop: an edge creased alone ends in darts and leaves level 1 smooth.
    const Array<FaceCorner>& loop = box->faces[0]->corners;
    selectIn(kEdgeMode, { loop[0].edge, loop[1].edge, loop[2].edge, loop[3].edge });

    run(kCreaseEdges);
    EXPECT_EQ(box->currentLevel(), shown);
    EXPECT_EQ(box->topLevel(), 2);
    expectArraysHoldShownLevel(*box);
    EXPECT_NE(arraysOf(*box).positions, smooth.positions);

    run(kUncreaseEdges);
    expectArraysHoldShownLevel(*box);
    const DrawnArrays back = arraysOf(*box);
    EXPECT_EQ(back.positions, smooth.positions);
    EXPECT_EQ(back.normals, smooth.normals);
    EXPECT_EQ(back.quads, smooth.quads);
}

INSTANTIATE_TEST_SUITE_P(ShownLevel, CreaseCommandLevels, ::testing::Values(2, 1),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 2 ? "AtTop" : "BelowTop"; });

} // namespace
