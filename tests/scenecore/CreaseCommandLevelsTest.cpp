// Crease and Uncrease, and their undo and redo, rebuild the levels of the
// shapes they touch: a level drawn in fast shading comes from the shape's
// vertex arrays, which must follow the rebuilt level, also when it is shown
// below the top.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/InnerShape.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DrawnArrays {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint32_t> quads;
};

// What the fast shading draws the shown level from.
DrawnArrays arraysOf(const Shape& shape)
{
    const LevelView level = shape.levelView(shape.currentLevel());
    DrawnArrays drawn;
    for (int v = 0; v < level.vertexCount(); ++v) {
        const Point3D p = level.position(v), n = level.normal(v);
        drawn.positions.insert(drawn.positions.end(), { p.x, p.y, p.z });
        drawn.normals.insert(drawn.normals.end(), { n.x, n.y, n.z });
    }
    for (int f = 0; f < level.faceCount(); ++f)
        for (int k = 0; k < 4; ++k)
            drawn.quads.push_back(uint32_t(level.faceVertex(f, k)));
    return drawn;
}

class CreaseCommandLevels : public CommandSceneTest, public ::testing::WithParamInterface<int> { };

TEST_P(CreaseCommandLevels, DrawnArraysFollowTheRebuiltLevel)
{
    const int shown = GetParam();
    Shape* box = cube();
    box->setShadingMode(kShadeFastSmooth);
    box->setLevel(2);
    box->setLevel(shown);
    const DrawnArrays smooth = arraysOf(*box);
    // A closed loop: an edge creased alone ends in darts and leaves level 1 smooth.
    const Array<FaceCorner>& loop = box->faces[0]->corners;
    selectIn(kEdgeMode, { loop[0].edge, loop[1].edge, loop[2].edge, loop[3].edge });

    run(Command::CreaseEdges);
    EXPECT_EQ(box->currentLevel(), shown);
    EXPECT_EQ(box->topLevel(), 2);
    const DrawnArrays creased = arraysOf(*box);
    EXPECT_NE(creased.positions, smooth.positions);

    run(Command::Undo);
    EXPECT_EQ(arraysOf(*box).positions, smooth.positions);
    run(Command::Redo);
    EXPECT_EQ(arraysOf(*box).positions, creased.positions);

    run(Command::UncreaseEdges);
    const DrawnArrays back = arraysOf(*box);
    EXPECT_EQ(back.positions, smooth.positions);
    EXPECT_EQ(back.normals, smooth.normals);
    EXPECT_EQ(back.quads, smooth.quads);
}

INSTANTIATE_TEST_SUITE_P(ShownLevel, CreaseCommandLevels, ::testing::Values(2, 1),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 2 ? "AtTop" : "BelowTop"; });

} // namespace
