// Every shape edit closes with the levels a rebuild from its base would give,
// stencil by stencil: each operation on a small sphere with a crease, shown at level
// 2, with symmetry off and on.
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/MeshFixtures.h"
#include "support/TopologyEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace level_rebuild_match;
using namespace mesh_fixtures;
using namespace topology_edits;

namespace {

int pairedVertices(const Shape& shape, int level)
{
    const LevelView view = shape.levelView(level);
    int paired = 0;
    for (int v = 0; v < view.vertexCount(); ++v)
        paired += !view.isDeadVertex(v) && view.vertexMirror(v) >= 0 ? 1 : 0;
    return paired;
}

class TopologyEditLevels : public ::testing::TestWithParam<std::tuple<EditCase, bool>> {};

TEST_P(TopologyEditLevels, MatchARebuildAfterTheEdit)
{
    const EditCase& c = std::get<0>(GetParam());
    const bool symmetric = std::get<1>(GetParam());
    Shape shape;
    buildSphere(shape, 4, 8);
    if (symmetric) {
        const Point3D origin(0, 0, 0), normal(1, 0, 0);
        shape.setSymmetryOn(true);
        shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    }
    // A loop of creases around the edited elements' neighbourhood.
    for (const FaceCorner& corner : someFace(shape)->corners)
        corner.edge->setFlag(kCrease);
    shape.setLevel(2);
    ASSERT_EQ(shape.currentLevel(), 2);

    c.edit(shape);
    Distance apart;
    EXPECT_EQ(unlikeARebuild(shape, apart), "");
    EXPECT_EQ(apart.ulps, 0);
    std::vector<int> paired;
    for (int level = 1; level <= shape.topLevel(); ++level)
        paired.push_back(pairedVertices(shape, level));
    shape.rebuildLevels();
    // Without symmetry a patch may keep pairs a rebuild drops unasked.
    if (symmetric) {
        for (int level = 1; level <= shape.topLevel(); ++level)
            EXPECT_EQ(paired[size_t(level - 1)], pairedVertices(shape, level)) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShapeEdit, TopologyEditLevels, ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EditCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Symmetric" : "Plain");
    });

} // namespace
