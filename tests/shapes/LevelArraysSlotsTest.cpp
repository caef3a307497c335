// Freeing face runs of an array level and handing the slots out again,
// against a brute-force count of what the live faces still use.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Two quads that share one vertex and no edge, then a third along an edge
// of the first, then an edge on no face hanging off the shared vertex.
void buildTouchingQuads(InnerShape& mesh)
{
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, 0, 1, 0);
    addVertex(mesh, 2, 1, 0);
    addVertex(mesh, 2, 2, 0);
    addVertex(mesh, 1, 2, 0);
    addVertex(mesh, 0, -1, 0);
    addVertex(mesh, 1, -1, 0);
    addVertex(mesh, 3, 3, 1);
    addFace(mesh, { 0, 1, 2, 3 });
    addFace(mesh, { 2, 4, 5, 6 });
    addFace(mesh, { 7, 8, 1, 0 });
    mesh.buildEdgesFromFaces();
    mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[2], mesh.vertices[9]));
}

const struct {
    const char* name;
    void (*build)(InnerShape&);
} kMeshes[] = {
    { "grid", [](InnerShape& mesh) { buildGrid(mesh, 3); } },
    { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
    { "touching quads", buildTouchingQuads },
    { "non-manifold edge", buildNonManifoldEdge },
};

// What the live faces and the faceless edges of the level use.
struct Uses {
    std::vector<bool> vertices;
    std::vector<bool> edges;
    std::vector<int> liveFacesOfEdge;
};

Uses usesOf(const LevelArrays& level, const std::vector<int>& facelessEdges)
{
    Uses uses;
    uses.vertices.assign(size_t(level.vertexSlotCount()), false);
    uses.edges.assign(size_t(level.edgeSlotCount()), false);
    uses.liveFacesOfEdge.assign(size_t(level.edgeSlotCount()), 0);
    for (int face = 0; face < level.faceSlotCount(); ++face) {
        if (level.isDeadFace(face))
            continue;
        for (int k = 0; k < 4; ++k) {
            uses.vertices[size_t(level.faceVertex(face, k))] = true;
            const int edge = level.faceEdge(face, k);
            uses.edges[size_t(edge)] = true;
            ++uses.liveFacesOfEdge[size_t(edge)];
        }
    }
    for (int edge : facelessEdges) {
        uses.edges[size_t(edge)] = true;
        uses.vertices[size_t(level.edgeVertex(edge, 0))] = true;
        uses.vertices[size_t(level.edgeVertex(edge, 1))] = true;
    }
    return uses;
}

void expectFreedAsUsed(const LevelArrays& level, const Uses& uses)
{
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        const bool dead = (level.vertexFlagsOf(v) & LevelArrays::kVertexDead) != 0;
        ASSERT_EQ(dead, !uses.vertices[size_t(v)]) << "vertex " << v;
        if (dead) {
            ASSERT_EQ(level.stencilRows().begin(v), level.stencilRows().end(v)) << "vertex " << v;
        }
    }
    for (int e = 0; e < level.edgeSlotCount(); ++e) {
        const bool dead = (level.edgeFlagsOf(e) & LevelArrays::kEdgeDead) != 0;
        ASSERT_EQ(dead, !uses.edges[size_t(e)]) << "edge " << e;
        // Faces were added in face order and keep it, for later additions.
        int live = 0;
        int previous = -1;
        level.forEachFaceOf(e, [&](int face) {
            EXPECT_FALSE(level.isDeadFace(face)) << "edge " << e;
            EXPECT_GT(face, previous) << "edge " << e;
            previous = face;
            ++live;
        });
        ASSERT_EQ(live, uses.liveFacesOfEdge[size_t(e)]) << "edge " << e;
    }
    EXPECT_EQ(int(std::count(uses.vertices.begin(), uses.vertices.end(), false)), level.freeVertexCount());
    EXPECT_EQ(int(std::count(uses.edges.begin(), uses.edges.end(), false)), level.freeEdgeCount());
}

} // namespace

// Base faces are freed one after another, each run with the live faces
// around it (every other face, and so its diagonal neighbours) and the
// faceless edges: a vertex or edge dies with the last face using it.
TEST(LevelArraysSlots, FreedRunsTakeWhatOnlyTheyUsed)
{
    for (const auto& mesh : kMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        levelsOf(shape).levelUp();
        LevelArrays level;
        ASSERT_TRUE(level.refineFrom(shape));
        std::vector<int> facelessEdges;
        Array<int> edgesAround;
        for (int e = 0; e < level.edgeSlotCount(); ++e)
            if (level.edgeFaceCount(e) == 0) {
                facelessEdges.push_back(e);
                edgesAround.append(e);
            }
        for (int base = 0; base < level.mappedBaseFaceCount(); ++base) {
            SCOPED_TRACE("base face " + std::to_string(base));
            const int first = level.firstChildFace(base);
            const int count = level.baseFaceCornerCount(base);
            Array<int> facesAround;
            for (int face = 0; face < level.faceSlotCount(); ++face)
                if ((face < first || face >= first + count) && !level.isDeadFace(face))
                    facesAround.append(face);
            level.freeFaceRun(first, count, facesAround, edgesAround);
            expectFreedAsUsed(level, usesOf(level, facelessEdges));
        }
    }
}

// Freed slots come back before new ones; a run comes back only whole, to a
// patch of the same length.
TEST(LevelArraysSlots, TakingReusesFreedSlotsThenAppends)
{
    Shape shape;
    buildGrid(shape, 2);
    levelsOf(shape).levelUp();
    LevelArrays level;
    ASSERT_TRUE(level.refineFrom(shape));
    const int vertices = level.vertexSlotCount(), edges = level.edgeSlotCount(), faces = level.faceSlotCount();
    Array<int> around;
    for (int face = 4; face < faces; ++face)
        around.append(face);
    level.freeFaceRun(0, 4, around, Array<int>());
    // The corner face's own face point, the halves of its two border edges
    // and the grid's corner die; the spokes and the border halves go.
    ASSERT_EQ(level.freeVertexCount(), 4);
    ASSERT_EQ(level.freeEdgeCount(), 8);

    // A face added to an edge that lost one comes after the face it kept.
    int halved = -1;
    for (int k = 0; k < 16 && halved < 0; ++k)
        if (!(level.edgeFlagsOf(level.faceEdge(k / 4, k % 4)) & LevelArrays::kEdgeDead))
            halved = level.faceEdge(k / 4, k % 4);
    ASSERT_GE(halved, 0);
    std::vector<int> order;
    level.forEachFaceOf(halved, [&](int face) { order.push_back(face); });

    EXPECT_EQ(level.takeFaceRun(3), faces);
    EXPECT_EQ(level.takeFaceRun(4), 0);
    LevelArraysAccess::faceBase(level)[0] = 0;
    level.addEdgeFace(halved, 0);
    order.push_back(0);
    std::vector<int> after;
    level.forEachFaceOf(halved, [&](int face) { after.push_back(face); });
    EXPECT_EQ(after, order);
    EXPECT_EQ(level.takeFaceRun(4), faces + 3);
    EXPECT_EQ(level.faceSlotCount(), faces + 7);

    std::vector<int> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(level.takeVertexSlot());
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(taken[size_t(i)], vertices);
        EXPECT_EQ(level.vertexFlagsOf(taken[size_t(i)]), 0);
    }
    EXPECT_EQ(taken[4], vertices);
    EXPECT_EQ(level.vertexSlotCount(), vertices + 1);
    EXPECT_EQ(level.stencilRows().count(), vertices + 1);
    EXPECT_EQ(level.stencilRows().begin(vertices), level.stencilRows().end(vertices));

    for (int i = 0; i < 9; ++i) {
        const int edge = level.takeEdgeSlot();
        EXPECT_EQ(edge < edges, i < 8);
        EXPECT_EQ(level.edgeFlagsOf(edge), 0);
        EXPECT_EQ(level.edgeFaceCount(edge), 0);
    }
    EXPECT_EQ(level.edgeSlotCount(), edges + 1);
}
