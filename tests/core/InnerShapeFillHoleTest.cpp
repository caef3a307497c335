// Closing border loops with one face along the shortest way round.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

// The n x n grid without the quad at (column, row).
void buildGridWithGap(InnerShape& mesh, int n, int column, int row)
{
    // The quad goes before the edges are built, so each side of an inner gap ends up with one
    // face, which is what makes it a border. On a 3 x 3 grid, the gap at (1, 1) is faces[1 * 3 +
    // 1], the fifth face.
    addGrid(mesh, n);
    Face* gap = mesh.faces[row * n + column];
    mesh.faces.removeFirst(gap);
    gap->recycle();
    mesh.buildEdgesFromFaces();
    mesh.updateNormals(true, false, -1);
}

// A row of n quads has n + 1 vertices, so (1, 1) in a 3 x 3 grid is vertices[5]. This relies on
// the vertex list still being in the order the grid was built in.
Vertex* at(const InnerShape& mesh, int n, int column, int row) { return mesh.vertices[row * (n + 1) + column]; }

} // namespace

TEST(InnerShapeFillHole, AGapInAGridTakesOneQuadFromAnyOfItsSides)
{
    // Each row holds the column and row of one end, then of the other. Together they walk round
    // the middle quad: (1, 1), (2, 1), (2, 2), (1, 2) and back.
    const int sides[4][4] = {{1, 1, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {1, 2, 1, 1}};
    for (const auto& side : sides) {
        InnerShape mesh;
        buildGridWithGap(mesh, 3, 1, 1);
        Edge* edge = mesh.findEdge(at(mesh, 3, side[0], side[1]), at(mesh, 3, side[2], side[3]));
        ASSERT_NE(edge, nullptr);
        ASSERT_EQ(edge->faces.count, 1);

        // The loop has four sides, so a limit of three refuses it. The query and the fill must
        // agree, and the refused fill must leave the eight faces as they were.
        EXPECT_FALSE(mesh.canFillHole(edge, 3));
        EXPECT_FALSE(mesh.fillHole(edge, 3));
        EXPECT_EQ(mesh.faces.count, 8);

        EXPECT_TRUE(mesh.canFillHole(edge, 4));
        // Zero stands for no limit, so the loop refused at three now closes. The new face goes to
        // the end of the list, at index 8.
        EXPECT_TRUE(mesh.fillHole(edge, 0));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 9);
        EXPECT_EQ(mesh.faces[8]->corners.count, 4);
        EXPECT_GT(mesh.faces[8]->normal.z, 0.99f) << "turned like the grid";
        EXPECT_EQ(edge->faces.count, 2);
    }
}

TEST(InnerShapeFillHole, ALooseEdgeAcrossTheHoleIsAShortcut)
{
    // A gap of two quads side by side, split by a loose edge down the middle.
    InnerShape mesh;
    addGrid(mesh, 4);
    // The two quads are columns 1 and 2 of row 1. Both pointers are read before the loop starts,
    // so removing the first cannot shift the index of the second.
    for (Face* gap : {mesh.faces[5], mesh.faces[6]}) {
        mesh.faces.removeFirst(gap);
        gap->recycle();
    }
    mesh.addEdge(ObjectPool<Edge>::create(at(mesh, 4, 2, 1), at(mesh, 4, 2, 2)));
    mesh.buildEdgesFromFaces();
    mesh.updateNormals(true, false, -1);
    // From the left side (1, 1)-(1, 2) the whole border is six sides long, but turning off at the
    // loose edge closes a loop of four. The shorter loop must win.
    Edge* left = mesh.findEdge(at(mesh, 4, 1, 1), at(mesh, 4, 1, 2));

    EXPECT_TRUE(mesh.fillHole(left, 0));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.last()->corners.count, 4);
    // The loose edge now borders the new quad alone; the right half of the gap stays open.
    EXPECT_EQ(mesh.findEdge(at(mesh, 4, 2, 1), at(mesh, 4, 2, 2))->faces.count, 1);
}

// The search reads a vertex's index to tell the mesh's vertices at once;
// where an edit left the indices stale it must still find the same way.
TEST(InnerShapeFillHole, StaleVertexIndicesFindTheSameWayRound)
{
    // These are an index below the range, one that is in range but wrong for all vertices but the
    // first, and one past the sixteen vertices of the grid.
    const int staleIndex[] = { -1, 0, 1000 };
    for (int stale : staleIndex) {
        SCOPED_TRACE(stale);
        InnerShape mesh;
        buildGridWithGap(mesh, 3, 1, 1);
        for (Vertex* vertex : mesh.vertices)
            vertex->index = stale;
        Edge* edge = mesh.findEdge(at(mesh, 3, 1, 1), at(mesh, 3, 2, 1));
        // The limit must still see a loop of four sides, so the refusal at three holds with stale
        // indices too.
        EXPECT_FALSE(mesh.fillHole(edge, 3));
        EXPECT_TRUE(mesh.fillHole(edge, 0));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 9);
        EXPECT_EQ(mesh.faces[8]->corners.count, 4);
        EXPECT_EQ(edge->faces.count, 2);
    }
}

TEST(InnerShapeFillHole, NoWayRoundOrNothingToAddIsRefused)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
    };
    const Case cases[] = {
        // The way round is the triangle itself: there is nothing to add.
        {"a lone triangle", [](InnerShape& m) { addVertex(m, 0, 0, 0); addVertex(m, 1, 0, 0); addVertex(m, 0, 1, 0);
             addFace(m, {0, 1, 2}); }},
        {"a lone loose edge", [](InnerShape& m) { addVertex(m, 0, 0, 0); addVertex(m, 1, 0, 0);
             m.addEdge(ObjectPool<Edge>::create(m.vertices[0], m.vertices[1])); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        c.build(mesh);
        mesh.buildEdgesFromFaces();
        const int faces = mesh.faces.count;
        EXPECT_FALSE(mesh.canFillHole(mesh.edges[0], 0));
        EXPECT_FALSE(mesh.fillHole(mesh.edges[0], 0));
        EXPECT_EQ(mesh.faces.count, faces);
        // A refused fill must not leave edges behind: the triangle keeps its three and the loose
        // edge stays alone.
        EXPECT_EQ(mesh.edges.count, faces > 0 ? 3 : 1);
    }
    InnerShape other;
    buildGridWithGap(other, 3, 1, 1);
    InnerShape mesh;
    buildGrid(mesh, 1);
    EXPECT_FALSE(mesh.fillHole(other.edges[0], 0)) << "an edge of another mesh";
    EXPECT_FALSE(mesh.fillHole(nullptr, 0));
}

// A long border: the new face takes the mapping of the faces around it at
// every one of its forty corners.
TEST(InnerShapeFillHole, ALargeFaceContinuesTheMappingAroundIt)
{
    const int n = 12;
    InnerShape mesh;
    addGrid(mesh, n);
    Array<Face*> kept;
    for (int i = 0; i < mesh.faces.count; ++i) {
        const int row = i / n;
        const int column = i % n;
        Face* face = mesh.faces[i];
        // The outermost ring of quads stays, 144 - 100 = 44 faces, around a hole of 10 x 10 quads.
        if (row == 0 || column == 0 || row == n - 1 || column == n - 1) {
            for (FaceCorner& corner : face->corners) {
                // The mapping is linear in the position, so the right value at a corner of the new
                // face follows from its vertex alone.
                corner.u = corner.vertex->x / n;
                corner.v = corner.vertex->y / n;
            }
            kept.append(face);
        } else {
            face->recycle();
        }
    }
    // The recycled faces are still in the mesh's list until this line, so the list is replaced
    // before anything else walks it.
    mesh.faces = kept;
    mesh.buildEdgesFromFaces();
    mesh.updateNormals(true, false, -1);

    EXPECT_TRUE(mesh.fillHole(mesh.findEdge(at(mesh, n, 1, 1), at(mesh, n, 2, 1)), 0));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    const Face* filled = mesh.faces.last();
    // Ten sides on each of four borders make forty corners.
    ASSERT_EQ(filled->corners.count, 4 * (n - 2));
    for (const FaceCorner& corner : filled->corners) {
        EXPECT_FLOAT_EQ(corner.u, corner.vertex->x / n);
        EXPECT_FLOAT_EQ(corner.v, corner.vertex->y / n);
    }
}
