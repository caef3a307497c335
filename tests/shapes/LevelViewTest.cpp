// The level view answers by slot whatever order a patch left the level's
// elements in: runs, base faces and corners agree with one another.
#include "shapes/Shape.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

void expectRunsAndBasesAgree(const Shape& shape)
{
    for (int level = 1; level <= shape.topLevel(); ++level) {
        SCOPED_TRACE(level);
        const LevelView view = shape.levelView(level);
        int inRuns = 0;
        for (int b = 0; b < shape.faces.count; ++b) {
            const LevelRun run = view.faceRunOf(b);
            ASSERT_EQ(run.count, shape.faces[b]->corners.count << (2 * (level - 1))) << "base face " << b;
            for (int f = run.first; f < run.first + run.count; ++f)
                ASSERT_EQ(view.faceBase(f), b) << "face " << f;
            inRuns += run.count;
        }
        EXPECT_EQ(inRuns, view.faceCount());
        for (int b = 0; b < shape.vertices.count; ++b) {
            const int counterpart = view.vertexCounterpart(b);
            ASSERT_GE(counterpart, 0);
            EXPECT_TRUE(view.isVertexPoint(counterpart));
        }
        for (int e = 0; e < view.edgeCount(); ++e)
            for (int k = 0; k < view.edgeFaceCount(e); ++k) {
                const int f = view.edgeFace(e, k);
                bool cornerEdge = false;
                for (int c = 0; c < 4; ++c)
                    cornerEdge = cornerEdge || view.faceEdge(f, c) == e;
                ASSERT_TRUE(cornerEdge) << "edge " << e << " face " << f;
            }
    }
}

} // namespace

TEST(LevelView, RunsBasesAndCornersAgreeOnAFreshAndAPatchedLevel)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    expectRunsAndBasesAgree(shape);

    shape.markChanged();
    local_edits::extrudeFace(shape, shape.faces[1], 0.5f);
    shape.updateLevels();
    shape.updateNormals(true, false, -1);
    ASSERT_FALSE(shape.levels.slotsInCreationOrder()) << "the levels must be patched, not rebuilt";
    expectRunsAndBasesAgree(shape);
}
