// Shell: the inner wall, the outer wall of copies, the rims along borders,
// and the directions that move every face plane 0.3 per unit outwards.
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

// Runs shell on a closed cube and on open grids and checks the result by array position: the
// original elements keep their indices and become the reversed inner wall, the copies follow in
// the same order, and the rims come last. Vertex i therefore has its outer copy at i plus the old
// vertex count. With a ManipulationContext the copies are handed over as the vertices that
// moveByAmount pushes outwards; with a null one they stay on the originals.
class ShellBySymmetry : public ::testing::TestWithParam<bool> { };

} // namespace

TEST_P(ShellBySymmetry, ACubeGetsAnOuterCubeWhoseCornersMoveDiagonally)
{
    Shape cube;
    buildCube(cube);
    if (GetParam()) {
        const Point3D origin(0, 0, 0), normal(1, 0, 0);
        cube.setSymmetryOn(true);
        cube.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    }
    const Array<Face*> inner(cube.faces);
    // Normals are copied by value beforehand because shell turns the original faces round, after
    // which face->normal points the other way.
    Array<Point3D> outwards;
    for (const Face* face : inner)
        outwards.append(face->normal);
    ManipulationContext context;

    cube.shell(&context);

    // A closed cube has no border and so gets no rims: 8 + 8 vertices, 6 + 6 faces and 12 + 12
    // edges.
    EXPECT_EQ(cube.vertices.count, 16);
    EXPECT_EQ(cube.faces.count, 12);
    EXPECT_EQ(cube.edges.count, 24);
    EXPECT_TRUE(mesh_invariants::holds(cube));
    for (int i = 0; i < inner.count; ++i) {
        EXPECT_EQ(cube.faces[i], inner[i]);
        EXPECT_POINT_NEAR(inner[i]->normal, outwards[i].scaled(-1)) << "the inner wall faces in";
        EXPECT_POINT_NEAR(cube.faces[i + 6]->normal, outwards[i]) << "the outer wall faces out";
    }
    ASSERT_EQ(context.vertices.count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(context.vertices[i], cube.vertices[8 + i]);
    if (GetParam()) {
        for (const Vertex* vertex : cube.vertices)
            EXPECT_NE(vertex->mirrorPartner, nullptr);
    }

    context.moveByAmount(1);
    // The inner corners stay put and serve as the reference. Three planes meet at a corner and
    // each moves 0.3, so (1, 1, 1) goes to (1.3, 1.3, 1.3), further than 0.3 along the diagonal.
    for (int i = 0; i < 8; ++i) {
        const Vertex& corner = *cube.vertices[i];
        EXPECT_POINT_NEAR(*cube.vertices[8 + i], corner.scaled(1.3f));
    }
    EXPECT_TRUE(mesh_invariants::holds(cube));
}

INSTANTIATE_TEST_SUITE_P(SymmetryOffAndOn, ShellBySymmetry, ::testing::Bool());

TEST(ShapeShell, AnOpenGridGetsRimsOnItsBorderAndMovesAlongItsNormal)
{
    Shape grid;
    buildGrid(grid, 2);
    Array<Edge*> border;
    // Border edges are collected now, while they still have one face; after shell each has two.
    for (Edge* edge : grid.edges) {
        edge->setFlag(kSeam);
        if (edge->faces.count == 1)
            border.append(edge);
    }
    grid.faces[0]->corners[2].u = 0.5f;
    grid.faces[0]->corners[2].v = 0.25f;
    const Vertex* textured = grid.faces[0]->corners[2].vertex;
    ManipulationContext context;

    grid.shell(&context);

    EXPECT_EQ(grid.vertices.count, 18);
    // Four faces on each wall and one rim per border edge.
    ASSERT_EQ(grid.faces.count, 4 + 4 + 8);
    EXPECT_TRUE(mesh_invariants::holds(grid));
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(grid.faces[i]->corners.count, 4);
    ASSERT_EQ(border.count, 8);
    for (const Edge* edge : border) {
        EXPECT_EQ(edge->faces.count, 2) << "between its face and its rim";
        EXPECT_FALSE(edge->hasFlag(kSeam)) << "a former border edge keeps no seam";
    }
    // The outer copy of face 0 keeps the corner's texture coordinates.
    const Face* outer = grid.faces[4];
    // The corner is looked up by its vertex, 9 slots after the inner one, so the check does not
    // depend on its place in the copied face.
    bool found = false;
    for (const FaceCorner& corner : outer->corners) {
        if (corner.vertex == grid.vertices[9 + grid.vertices.indexOf(const_cast<Vertex*>(textured))]) {
            found = true;
            EXPECT_EQ(corner.u, 0.5f);
            EXPECT_EQ(corner.v, 0.25f);
        }
    }
    EXPECT_TRUE(found);

    // An amount of 2 at 0.3 per unit lifts the copies of the flat grid by 0.6 along z.
    context.moveByAmount(2);
    for (int i = 0; i < 9; ++i)
        EXPECT_POINT_NEAR(*grid.vertices[9 + i], Point3D(*grid.vertices[i]).plus(Point3D(0, 0, 0.6f)));
}

TEST(ShapeShell, WithoutAContextTheWallsCoincide)
{
    Shape grid;
    buildGrid(grid, 1);
    grid.edges[0]->setFlag(kDiagonal);
    // The ends are kept to look up the copied edge, since each copy stands 4 slots after its
    // original.
    const Vertex* first = grid.edges[0]->vertex1;
    const Vertex* second = grid.edges[0]->vertex2;

    grid.shell(nullptr);

    ASSERT_EQ(grid.vertices.count, 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_POINT_NEAR(*grid.vertices[4 + i], *grid.vertices[i], 0);
    EXPECT_TRUE(mesh_invariants::holds(grid));
    const Edge* copied = grid.findEdge(grid.vertices[4 + grid.vertices.indexOf(const_cast<Vertex*>(first))],
        grid.vertices[4 + grid.vertices.indexOf(const_cast<Vertex*>(second))]);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFlag(kDiagonal)) << "a triangulation diagonal stays one on the outer wall";
}

TEST(ShapeShell, OneUndoStepTakesTheWallsAndRimsOutAgain)
{
    Shape grid;
    buildGrid(grid, 2);
    const Array<Face*> faces(grid.faces);
    // The record is made before shell and executed after it, so undo has the four-face grid to go
    // back to.
    URChangeGeometry record(grid, true);

    grid.shell(nullptr);
    ASSERT_TRUE(record.execute());

    ASSERT_TRUE(record.undo());
    ASSERT_EQ(grid.faces.count, faces.count);
    for (int i = 0; i < faces.count; ++i) {
        // The same Face objects must return, not equal ones, and with the reversal by shell taken
        // back.
        EXPECT_EQ(grid.faces[i], faces[i]);
        EXPECT_GT(faces[i]->normal.z, 0) << "facing the way it did";
    }
    EXPECT_EQ(grid.vertices.count, 9);
    EXPECT_TRUE(mesh_invariants::holds(grid));
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(grid.faces.count, 16);
    EXPECT_TRUE(mesh_invariants::holds(grid));
}
