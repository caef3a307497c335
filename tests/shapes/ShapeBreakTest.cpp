// Breaking shapes apart at vertices, along edges and into pieces, and
// taking out faces too small to be faces.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/CentredGrids.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <utility>

using namespace centred_grids;
using namespace mesh_fixtures;

namespace {

// A tube of `rings` - 1 bands of four quads around the z axis, open at both ends.
void buildTube(InnerShape& mesh, int rings)
{
    const float around[4][2] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    // Vertices go in ring by ring, four to a ring, so vertex s of a ring has index ring * 4 + s.
    // The faces below and the loop test on the tube rely on this numbering.
    for (int ring = 0; ring < rings; ++ring)
        for (const auto& p : around)
            addVertex(mesh, p[0], p[1], float(ring));
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int s = 0; s < 4; ++s) {
            const int a = ring * 4 + s;
            // The modulo closes the band: with ring 0 and s = 3, a is 3 and b is 0, which gives
            // the face 3, 0, 4, 7.
            const int b = ring * 4 + (s + 1) % 4;
            addFace(mesh, { a, b, b + 4, a + 4 });
        }
    // Edges are derived from the faces, so this has to come after the last addFace.
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

Edge* edgeAt(const InnerShape& mesh, Point3D a, Point3D b)
{
    return mesh.findEdge(vertexAt(mesh, a.x, a.y, a.z), vertexAt(mesh, b.x, b.y, b.z));
}

// The number of edge-connected pieces the faces make.
int pieceCount(InnerShape& mesh)
{
    Array<Array<Face*>> islands;
    splitFacesIntoIslands(mesh.faces, islands);
    return islands.count;
}

// Every face-less edge ends on vertices the mesh holds.
::testing::AssertionResult looseEdgesHeld(const InnerShape& mesh)
{
    // The loop checks each edge, with or without faces, so a face edge on a lost vertex fails here
    // too.
    for (const Edge* edge : mesh.edges)
        if (!mesh.vertices.contains(edge->vertex1) || !mesh.vertices.contains(edge->vertex2))
            return ::testing::AssertionFailure() << "an edge ends on a vertex the mesh lost";
    return ::testing::AssertionSuccess();
}

// The bool parameter is whether symmetry is on. Each TEST_P below passes it to the grid builder.
class ShapeBreakSymmetry : public ::testing::TestWithParam<bool> { };

} // namespace

TEST_P(ShapeBreakSymmetry, BreakingTheCentreOfATwoByTwoGridGivesTwelveVertices)
{
    Shape shape;
    buildCentredGrid(shape, 2, GetParam());
    shape.setLevel(1);
    Vertex* centre = vertexAt(shape, 0, 1, 0);
    Array<Vertex*> list;
    list.append(centre);

    shape.breakVertices(list);

    // The grid starts with 9 vertices. Its four faces end up with a centre each, one of them the
    // original, so 9 + 3 = 12.
    EXPECT_EQ(shape.vertices.count, 12);
    // Of the 12 edges, the four that meet at the centre were shared by two faces and are now
    // doubled: 12 + 4 = 16.
    EXPECT_EQ(shape.edges.count, 16);
    // The original vertex stays with the first face, still as its corner 2. A negative index from
    // the other faces means they no longer use it.
    EXPECT_EQ(shape.faces[0]->cornerIndexOfVertex(centre), 2);
    for (int f = 1; f < 4; ++f)
        EXPECT_LT(shape.faces[f]->cornerIndexOfVertex(centre), 0) << f;
    EXPECT_EQ(pieceCount(shape), 4);
    EXPECT_TRUE(mesh_invariants::holds(shape));
    // The shown level has to follow the break: four quads with four children each make 16.
    EXPECT_EQ(shape.levelView(1).faceCount(), 16);
}

TEST_P(ShapeBreakSymmetry, BreakingAnInteriorEdgeLeavesItsEndsShared)
{
    Shape shape;
    buildCentredGrid(shape, 4, GetParam());
    shape.setLevel(1);
    const int vertexCount = shape.vertices.count;
    const int edgeCount = shape.edges.count;
    Array<Edge*> list;
    // Both ends are inside the grid, where the faces around each end still connect through its
    // other three edges. One cut therefore separates nothing at either end, and no vertex is
    // doubled.
    list.append(edgeAt(shape, Point3D(-1, 2, 0), Point3D(-1, 3, 0)));

    shape.breakEdges(list);

    // With symmetry on, its mirror edge at x = 1 is broken as well.
    const int broken = GetParam() ? 2 : 1;
    EXPECT_EQ(shape.vertices.count, vertexCount);
    EXPECT_EQ(shape.edges.count, edgeCount + broken);
    EXPECT_TRUE(vertexAt(shape, -1, 2, 0) && vertexAt(shape, -1, 3, 0));
    int borders = 0;
    for (const Edge* edge : shape.edges)
        borders += edge->faces.count == 1 ? 1 : 0;
    // A 4 by 4 grid has 16 border edges. Each broken edge becomes two edges with one face each, so
    // one break gives 18 and two give 20.
    EXPECT_EQ(borders, 16 + 2 * broken);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST_P(ShapeBreakSymmetry, BreakingFacesMovesThemIntoANewShape)
{
    Shape shape;
    buildCentredGrid(shape, 2, GetParam());
    shape.setLevel(1);
    Array<Face*> list;
    list.append(shape.faces[0]);

    Shape* piece = shape.breakFaces(list);

    ASSERT_NE(piece, nullptr);
    // With symmetry on, the listed face's mirror partner goes along.
    const int moved = GetParam() ? 2 : 1;
    EXPECT_EQ(piece->faces.count, moved);
    EXPECT_EQ(shape.faces.count, 4 - moved);
    // A single quad takes 4 vertices and leaves 8, because only its outer corner was unshared. Two
    // mirrored quads side by side have 6, and so do the two left behind.
    EXPECT_EQ(piece->vertices.count, moved == 1 ? 4 : 6);
    EXPECT_EQ(shape.vertices.count, moved == 1 ? 8 : 6);
    EXPECT_EQ(piece->currentLevel(), 1);
    EXPECT_EQ(piece->isSymmetryOn(), GetParam());
    EXPECT_TRUE(mesh_invariants::holds(shape));
    EXPECT_TRUE(mesh_invariants::holds(*piece));
    // Vertices on the cut must exist once in each shape. A shared one would tie the two meshes
    // together.
    for (const Vertex* vertex : piece->vertices)
        EXPECT_FALSE(shape.vertices.contains(const_cast<Vertex*>(vertex)));
    // The new shape belongs to the caller, so the test has to give it back.
    piece->recycle();
}

INSTANTIATE_TEST_SUITE_P(SymmetryOffAndOn, ShapeBreakSymmetry, ::testing::Bool());

TEST(ShapeBreak, VertexBreakGivesEveryLaterLooseEdgeItsOwnCopy)
{
    Shape shape;
    buildGrid(shape, 1);
    Vertex* corner = shape.vertices[0];
    // The corner is the first end of this edge and the second end of the next, so both ends are
    // covered.
    shape.addEdge(ObjectPool<Edge>::create(corner, addVertex(shape, 5, 5, 0)));
    shape.addEdge(ObjectPool<Edge>::create(addVertex(shape, 6, 5, 0), corner));
    shape.buildEdgesFromFaces();
    Array<Vertex*> list;
    list.append(corner);

    shape.breakVertices(list);

    // The first loose edge keeps it; the second and the face get copies.
    EXPECT_EQ(shape.vertices.count, 8);
    EXPECT_TRUE(looseEdgesHeld(shape));
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST(ShapeBreak, ALooseEdgeAtASplitVertexKeepsAVertexTheMeshHolds)
{
    Shape shape;
    buildGrid(shape, 2);
    Vertex* centre = vertexAt(shape, 1, 1, 0);
    shape.addEdge(ObjectPool<Edge>::create(centre, addVertex(shape, 1, 1, 5)));
    shape.buildEdgesFromFaces();
    Array<Edge*> list;
    // The two edges together cross the whole grid at y = 1, so the centre splits between the
    // halves while the loose edge still hangs on it.
    list.append(edgeAt(shape, Point3D(0, 1, 0), Point3D(1, 1, 0)));
    list.append(edgeAt(shape, Point3D(1, 1, 0), Point3D(2, 1, 0)));

    shape.breakEdges(list);

    EXPECT_EQ(pieceCount(shape), 2);
    EXPECT_TRUE(looseEdgesHeld(shape));
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST(ShapeBreak, BreakingALoopAroundATubeCutsItInTwo)
{
    Shape shape;
    buildTube(shape, 3);
    Array<Edge*> loop;
    // Vertices 4 to 7 are the middle ring. The last step, s = 3, joins 7 back to 4.
    for (int s = 0; s < 4; ++s)
        loop.append(shape.findEdge(shape.vertices[4 + s], shape.vertices[4 + (s + 1) % 4]));

    shape.breakEdges(loop);

    // Three rings hold 12 vertices and 20 edges. Doubling the middle ring adds four of each.
    EXPECT_EQ(shape.vertices.count, 16);
    EXPECT_EQ(shape.edges.count, 24);
    EXPECT_EQ(pieceCount(shape), 2);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST(ShapeBreak, BreakingFacesOfNoneOrAllOfTheShape)
{
    Shape shape;
    buildGrid(shape, 2);
    Shape other;
    buildGrid(other, 1);
    const int changes = shape.changeCounter;

    // None of the listed faces belong to this shape, so no piece is made and no face is lost, yet
    // the change counter still goes up.
    EXPECT_EQ(shape.breakFaces(other.faces), nullptr);
    EXPECT_EQ(shape.faces.count, 4);
    EXPECT_GT(shape.changeCounter, changes);

    // The list is kept apart from shape.faces, which the call empties.
    const Array<Face*> all = shape.faces;
    Shape* piece = shape.breakFaces(all);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->faces.count, 4);
    EXPECT_EQ(piece->vertices.count, 9);
    EXPECT_EQ(piece->edges.count, 12);
    EXPECT_EQ(shape.faces.count + shape.edges.count + shape.vertices.count, 0);
    EXPECT_TRUE(mesh_invariants::holds(*piece));
    piece->recycle();
}

TEST(ShapeBreak, ConsecutiveTwoCornerFacesAreBothRemoved)
{
    Shape shape;
    buildGrid(shape, 1);
    // The two bad faces sit next to each other in the list, so a removal pass that steps on after
    // taking out the first would skip the second.
    addFace(shape, { 0, 1 });
    addFace(shape, { 1, 2 });
    shape.buildEdgesFromFaces();

    EXPECT_TRUE(shape.removeDegenerateFaces());

    EXPECT_EQ(shape.faces.count, 1);
    EXPECT_TRUE(mesh_invariants::holds(shape));
    EXPECT_FALSE(shape.removeDegenerateFaces());
}

TEST(ShapeBreak, PaintedDisplacementStaysWithTheFacesOnBothSides)
{
    SettingsGuard guard;
    Shape shape;
    buildGrid(shape, 2);
    shape.setLevel(2);
    // Faces 0 and 3 lie diagonally opposite and share only the centre vertex.
    Face* staying = shape.faces[3];
    Face* leaving = shape.faces[0];
    const Point3D lift(0, 0, 0.25f);
    for (Face* face : { staying, leaving }) {
        Array<int> levelVertices;
        levelsOf(shape).levelVertexSlotsOfBaseFace(face, 2, levelVertices);
        shape.setLevelDisplacement(2, levelVertices[5], lift);
    }
    Array<Face*> list;
    list.append(leaving);

    Shape* piece = shape.breakFaces(list);

    ASSERT_NE(piece, nullptr);
    ASSERT_GE(piece->topLevel(), 2);
    for (const auto& side : { std::make_pair(&shape, staying), std::make_pair(piece, leaving) }) {
        Array<int> levelVertices;
        // Slots are looked up again on each side, as the break leaves two shapes with levels of
        // their own. Entry 5 of a face's list is compared with the entry 5 painted before.
        levelsOf(*side.first).levelVertexSlotsOfBaseFace(side.second, 2, levelVertices);
        ASSERT_GT(levelVertices.count, 5);
        EXPECT_POINT_NEAR(side.first->levelView(2).displacement(levelVertices[5]), lift, 1e-6f)
            << (side.first == piece);
    }
    piece->recycle();
}

TEST(ShapeBreak, AnEdgeTheLoopRunsAlongTwiceIsNotCut)
{
    // A square whose loop runs in to a point inside and back out again.
    Shape shape;
    for (const auto& p : { Point3D(0, 0, 0), Point3D(2, 0, 0), Point3D(2, 2, 0), Point3D(0, 2, 0), Point3D(1, 1, 0) })
        addVertex(shape, p.x, p.y, p.z);
    // Corner 0 appears twice, so the edge between 0 and 4 is walked out and back by the same face.
    // With no second face across it, there is nothing to separate.
    addFace(shape, { 0, 1, 2, 3, 0, 4 });
    shape.buildEdgesFromFaces();
    ASSERT_TRUE(mesh_invariants::holds(shape));
    Array<Edge*> list;
    list.append(shape.findEdge(shape.vertices[0], shape.vertices[4]));
    const int edgeCount = shape.edges.count;

    shape.breakEdges(list);

    EXPECT_EQ(shape.edges.count, edgeCount);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}
