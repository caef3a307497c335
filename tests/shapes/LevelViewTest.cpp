// The level view answers by slot whatever order a patch left the level's
// elements in: runs, base faces and corners agree with one another.
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Goes from base faces to their runs and back from each face to its base, then from edges to faces
// and back through the faces' corners, so an index that a patch left stale on either side shows
// up.
void expectRunsAndBasesAgree(const Shape& shape)
{
    for (int level = 1; level <= shape.topLevel(); ++level) {
        SCOPED_TRACE(level);
        const LevelView view = shape.levelView(level);
        int inRuns = 0;
        for (int b = 0; b < shape.faces.count; ++b) {
            const LevelRun run = view.faceRunOf(b);
            // The first level makes one quad per corner, and each level after it splits every quad
            // in four. A base quad gives 4 faces on level 1 and 4 << 2 = 16 on level 2; a pentagon
            // gives 5 and 20.
            ASSERT_EQ(run.count, shape.faces[b]->corners.count << (2 * (level - 1))) << "base face " << b;
            for (int f = run.first; f < run.first + run.count; ++f)
                ASSERT_EQ(view.faceBase(f), b) << "face " << f;
            inRuns += run.count;
        }
        // Each face in a run has named that run's base face, so no two runs overlap; a matching
        // total therefore means that the runs cover every face slot.
        EXPECT_EQ(inRuns, view.faceCount());
        for (int b = 0; b < shape.vertices.count; ++b) {
            const int counterpart = view.vertexCounterpart(b);
            ASSERT_GE(counterpart, 0);
            EXPECT_TRUE(view.isVertexPoint(counterpart));
        }
        for (int e = 0; e < view.edgeCount(); ++e)
            for (int k = 0; k < view.edgeFaceCount(e); ++k) {
                const int f = view.edgeFace(e, k);
                // Four corners are enough because the loop starts at level 1, where every face is
                // a quad.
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
    shape.renewNormals();
    // A rebuild lays slots out in creation order, which would make the second check repeat the
    // first on the same kind of layout. Slots out of that order show that the patch path ran.
    ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "the levels must be patched, not rebuilt";
    expectRunsAndBasesAgree(shape);
}

namespace {

// The copy closes up dead slots: the live slots of the view in slot order.
std::vector<int> liveNumbers(int slots, const std::function<bool(int)>& dead)
{
    // Dead slots keep -1 and live ones count up: with slot 1 dead among four, the result is 0, -1,
    // 1, 2.
    std::vector<int> numbers(slots, -1);
    int live = 0;
    for (int i = 0; i < slots; ++i)
        if (!dead(i))
            numbers[i] = live++;
    return numbers;
}

// The view may have dead slots between live ones, while the copy has none. Each index the view
// returns is therefore put through the live numbering before it is compared with a position in the
// copy's arrays.
void expectViewMatchesCopy(const Shape& shape, int level)
{
    SCOPED_TRACE(level);
    const LevelView view = shape.levelView(level);
    const LevelSurface surface(shape, level);
    const InnerShape& copy = surface.mesh();
    const std::vector<int> vertexAt = liveNumbers(view.vertexCount(), [&](int v) { return view.isDeadVertex(v); });
    const std::vector<int> faceAt = liveNumbers(view.faceCount(), [&](int f) { return view.isDeadFace(f); });
    const std::vector<int> edgeAt = liveNumbers(view.edgeCount(), [&](int e) { return view.isDeadEdge(e); });
    // These stop the check on a mismatch, since the loops below index the copy's arrays with the
    // live numbers and could otherwise run past their ends.
    ASSERT_EQ(view.liveVertexCount(), copy.vertices.count);
    ASSERT_EQ(view.liveFaceCount(), copy.faces.count);
    ASSERT_EQ(view.liveEdgeCount(), copy.edges.count);
    for (int v = 0; v < view.vertexCount(); ++v) {
        if (vertexAt[v] < 0)
            continue;
        const Vertex& copied = *copy.vertices[vertexAt[v]];
        // A tolerance of zero: the copy must hold the level's own coordinates and normals, not
        // values computed again with a rounding difference.
        EXPECT_POINT_NEAR(view.position(v), Point3D(copied), 0) << "vertex " << v;
        EXPECT_POINT_NEAR(view.normal(v), copied.normalVector(), 0) << "vertex " << v;
        EXPECT_EQ(view.isCreaseVertex(v), copied.hasFlag(kCrease)) << "vertex " << v;
        EXPECT_EQ(view.isHiddenVertex(v), copied.isHidden()) << "vertex " << v;
    }
    for (int f = 0; f < view.faceCount(); ++f) {
        if (faceAt[f] < 0)
            continue;
        const Face& copied = *copy.faces[faceAt[f]];
        ASSERT_EQ(view.faceCornerCount(f), copied.corners.count) << "face " << f;
        for (int k = 0; k < copied.corners.count; ++k) {
            // Corners are compared k against k, so the copy must keep each face's starting corner
            // and winding as well as its set of vertices and edges.
            EXPECT_EQ(vertexAt[view.faceVertex(f, k)], copy.vertices.indexOf(copied.corners[k].vertex)) << "face " << f;
            EXPECT_EQ(edgeAt[view.faceEdge(f, k)], copy.edges.indexOf(copied.corners[k].edge)) << "face " << f;
            EXPECT_EQ(view.cornerUv(f, k).x, copied.corners[k].u) << "face " << f;
        }
        EXPECT_EQ(view.faceMaterial(f), copied.material) << "face " << f;
        EXPECT_EQ(view.isHiddenFace(f), copied.isHidden()) << "face " << f;
    }
    for (int e = 0; e < view.edgeCount(); ++e) {
        if (edgeAt[e] < 0)
            continue;
        const Edge& copied = *copy.edges[edgeAt[e]];
        // The ends are compared in order, so an edge that runs the other way in the copy fails
        // even though it joins the same vertices.
        EXPECT_EQ(vertexAt[view.edgeVertex(e, 0)], copy.vertices.indexOf(copied.vertex1)) << "edge " << e;
        EXPECT_EQ(vertexAt[view.edgeVertex(e, 1)], copy.vertices.indexOf(copied.vertex2)) << "edge " << e;
        EXPECT_EQ(view.isCreaseEdge(e), copied.hasFlag(kCrease)) << "edge " << e;
        EXPECT_EQ(view.isHiddenEdge(e), copied.isHidden()) << "edge " << e;
        ASSERT_EQ(view.edgeFaceCount(e), copied.faces.count) << "edge " << e;
        // The order of an edge's faces counts too, not just which faces they are.
        for (int k = 0; k < copied.faces.count; ++k)
            EXPECT_EQ(faceAt[view.edgeFace(e, k)], copy.faces.indexOf(copied.faces[k])) << "edge " << e;
    }
}

// What drawing hands to GL in place says what the view's readers say.
void expectDrawDataAgrees(const LevelView& view)
{
    const LevelPass pass = view.pass();
    // Compares exactly, without a tolerance: both sides are meant to read the same stored floats,
    // so any difference means that a pointer leads to the wrong element.
    auto same = [](const float* data, const Point3D& point) {
        return data[0] == point.x && data[1] == point.y && data[2] == point.z;
    };
    for (int v = 0; v < view.vertexCount(); ++v)
        if (!view.isDeadVertex(v)) {
            EXPECT_TRUE(same(pass.positionData(v), view.position(v))) << "vertex " << v;
            EXPECT_TRUE(same(pass.normalData(v), view.normal(v))) << "vertex " << v;
        }
    for (int f = 0; f < view.faceCount(); ++f) {
        if (view.isDeadFace(f)) {
            // A null base face is how the pass marks a dead face slot, so whoever walks the slots
            // can skip it before asking for normals or corners.
            EXPECT_EQ(pass.baseFaceOf(f), nullptr) << "face " << f;
            continue;
        }
        ASSERT_NE(pass.baseFaceOf(f), nullptr) << "face " << f;
        EXPECT_EQ(pass.baseFaceOf(f)->material, view.faceMaterial(f)) << "face " << f;
        EXPECT_TRUE(same(pass.faceNormalData(f), view.faceNormal(f))) << "face " << f;
        // The pass finds a corner's vertex by itself; its data must match what the view gives for
        // the vertex it names at that corner.
        for (int k = 0; k < view.faceCornerCount(f); ++k) {
            const int v = view.faceVertex(f, k);
            EXPECT_TRUE(same(pass.cornerPositionData(f, k), view.position(v))) << "face " << f;
            EXPECT_TRUE(same(pass.cornerNormalData(f, k), view.normal(v))) << "face " << f;
            EXPECT_EQ(pass.cornerUvData(f, k)[0], view.cornerUv(f, k).x) << "face " << f;
            EXPECT_EQ(pass.cornerUvData(f, k)[1], view.cornerUv(f, k).y) << "face " << f;
        }
    }
    for (int e = 0; e < view.edgeCount(); ++e) {
        if (view.isDeadEdge(e))
            continue;
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(same(pass.edgeEndData(e, k), view.position(view.edgeVertex(e, k)))) << "edge " << e;
    }
}

} // namespace

// Level 0 is read through the same view as the levels above it, so the
// writers and draws that take a view need no branch for the base: on every
// level the view and the level's copy as a mesh agree element by element.
TEST(LevelView, EveryLevelFromTheBaseUpAgreesWithItsCopy)
{
    Shape shape;
    buildPentagonPyramid(shape);
    // The crease, the hidden face and the odd u value give the flag and uv comparisons something
    // other than defaults to tell apart. They are set before the levels are built, so the levels
    // above have to take them over from the base.
    shape.edges[0]->setFlag(kCrease);
    shape.faces[2]->setFlag(kHidden);
    shape.faces[3]->corners[1].u = 0.75f;
    shape.setLevel(2);
    for (int level = 0; level <= 2; ++level) {
        expectViewMatchesCopy(shape, level);
        expectDrawDataAgrees(shape.levelView(level));
    }

    // The same checks run again after a patch, when slot order no longer follows creation order
    // and the live numbering may differ from the slot numbers.
    shape.markChanged();
    local_edits::extrudeFace(shape, shape.faces[1], 0.5f);
    shape.updateLevels();
    shape.renewNormals();
    ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "the levels must be patched, not rebuilt";
    for (int level = 0; level <= 2; ++level) {
        expectViewMatchesCopy(shape, level);
        expectDrawDataAgrees(shape.levelView(level));
    }
}

// On level 0 each base element is its own run and its own counterpart.
TEST(LevelView, TheBaseIsItsOwnRunOfOne)
{
    Shape shape;
    buildPentagonPyramid(shape);
    // Level 1 is built only for the last loop, which asks both levels where a base vertex shows.
    shape.setLevel(1);
    const LevelView base = shape.levelView(0);
    for (int f = 0; f < shape.faces.count; ++f) {
        EXPECT_EQ(base.faceRunOf(f).first, f);
        EXPECT_EQ(base.faceRunOf(f).count, 1);
        EXPECT_EQ(base.faceBase(f), f);
    }
    for (int e = 0; e < shape.edges.count; ++e)
        EXPECT_EQ(base.edgeRunOf(e).count, 1);
    for (int v = 0; v < shape.vertices.count; ++v) {
        EXPECT_EQ(base.vertexCounterpart(v), v);
        EXPECT_FALSE(base.holdsDisplacement(v));
    }
    // Face 0 is the pentagon: the base keeps its own corner counts, while the levels above hold
    // quads.
    EXPECT_EQ(base.faceCornerCount(0), 5);
    EXPECT_EQ(base.shadingMode(), shape.shadingMode());
    EXPECT_EQ(base.mappedBaseFaceCount(), shape.faces.count);
    for (int v = 0; v < shape.vertices.count; ++v) {
        // The same base vertex pointer is looked up on two levels: on the base it shows at its own
        // index, on level 1 at the slot of its counterpart.
        EXPECT_EQ(base.vertexShowing(shape.vertices[v]), v);
        EXPECT_EQ(shape.levelView(1).vertexShowing(shape.vertices[v]), shape.levelView(1).vertexCounterpart(v));
    }
}

// Only level 0 holds faces a run of quads cannot take: any but a plain
// quad, and every one where quads are tessellated.
TEST(LevelView, PolygonsAreTheBasesFacesOtherThanPlainQuads)
{
    // No level is set on the pyramid, so its level 0 view is read with nothing asked for above it.
    // None of its faces is a plain quad, so each is returned whatever the flag says.
    Shape pyramid;
    buildPentagonPyramid(pyramid);
    Shape cube;
    buildCube(cube);
    cube.setLevel(1);
    for (bool tessellateQuads : { false, true }) {
        for (int f = 0; f < pyramid.faces.count; ++f)
            EXPECT_EQ(pyramid.levelView(0).pass().polygonFace(f, tessellateQuads), pyramid.faces[f]);
        // The cube's base faces are plain quads: null while quads go into a run, the face itself
        // once they are tessellated.
        for (int f = 0; f < cube.faces.count; ++f)
            EXPECT_EQ(
                cube.levelView(0).pass().polygonFace(f, tessellateQuads), tessellateQuads ? cube.faces[f] : nullptr);
        // On level 1 the answer is null even with tessellateQuads set, so the flag matters on the
        // base alone.
        for (int f = 0; f < cube.levelView(1).faceCount(); ++f)
            EXPECT_EQ(cube.levelView(1).pass().polygonFace(f, tessellateQuads), nullptr);
    }
}
