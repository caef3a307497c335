// Extruding faces together and one by one, and edges into strips: counts,
// walls on the right sides, coincident copies, winding, materials, levels
// and symmetry.
#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace mesh_fixtures;

namespace {

// A failure is reported at the lines of this helper, so callers that loop over cases rely on
// SCOPED_TRACE to show which case was running.
void expectCounts(const InnerShape& mesh, int vertices, int edges, int faces)
{
    EXPECT_EQ(mesh.vertices.count, vertices);
    EXPECT_EQ(mesh.edges.count, edges);
    EXPECT_EQ(mesh.faces.count, faces);
}

// Every directed side of every loop, holes included, runs once; with
// closed, each also runs back in some other loop.
::testing::AssertionResult woundAlike(const InnerShape& mesh, bool closed)
{
    // The key is the pair (from, to), so direction counts. Quads 0 1 4 3 and 1 2 5 4 run their
    // common edge as 1 to 4 and as 4 to 1, two separate keys counted once; if one quad were turned
    // over, a key would reach 2. Three faces on one edge fail too, since two of them must run it
    // the same way.
    std::map<std::pair<const Vertex*, const Vertex*>, int> sides;
    auto addLoop = [&sides](const Face& loop) {
        for (int i = 0; i < loop.corners.count; ++i)
            ++sides[{ loop.corners[i].vertex, loop.corners[(i + 1) % loop.corners.count].vertex }];
    };
    for (const Face* face : mesh.faces) {
        addLoop(*face);
        for (const Face& hole : face->holes)
            addLoop(hole);
    }
    for (const auto& side : sides) {
        if (side.second != 1)
            return ::testing::AssertionFailure() << "a side runs " << side.second << " times the same way";
        // A border side has no opposite, so open meshes have to be checked with closed set to
        // false.
        if (closed && sides.count({ side.first.second, side.first.first }) == 0)
            return ::testing::AssertionFailure() << "a side without its opposite";
    }
    return ::testing::AssertionSuccess();
}

// The cube [-1, 1]^3 with symmetry about x = 0 and its pairs built.
void buildSymmetricCube(Shape& cube)
{
    buildCube(cube);
    cube.setSymmetry(true);
    cube.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
}

// Returns the first face whose centroid lies within 1e-5 of the point, or null when there is none.
// Faces with coincident centroids cannot be told apart this way, so use it before an extrusion has
// stacked walls and copies.
Face* faceWithCentroid(const InnerShape& mesh, const Point3D& centre)
{
    for (Face* face : mesh.faces)
        if (face->centroid().distanceTo(centre) < 1e-5f)
            return face;
    return nullptr;
}

} // namespace

TEST(ShapeExtrude, OneCubeFaceTogetherGetsFourWallsOnCopiesOfItsCorners)
{
    for (bool symmetry : { false, true }) {
        SCOPED_TRACE(symmetry);
        // The face keeps a plain pointer to this material. Declared before the cube, it is
        // destroyed after it.
        Material painted(0.2f, 0.4f, 0.6f, 1);
        Shape cube;
        if (symmetry)
            buildSymmetricCube(cube);
        else
            buildCube(cube);
        // The top face is its own mirror image, so symmetry adds nothing.
        Face* top = cube.faces[1];
        top->material = &painted;
        // Corners and sides are recorded before the extrusion, because afterwards the face refers
        // to copies and no longer leads back to the old elements.
        Array<Vertex*> oldCorners;
        top->appendCornerVertices(oldCorners);
        Array<Edge*> oldSides;
        top->collectEdges(oldSides, false);

        cube.extrudeFacesTogether(listOf({ top }));

        // The cube starts with 8 vertices, 12 edges and 6 faces. One face adds 4 corner copies, 4
        // copied sides plus 4 uprights, and 4 walls: 12, 20 and 10.
        expectCounts(cube, 12, 20, 10);
        EXPECT_TRUE(mesh_invariants::holds(cube));
        EXPECT_TRUE(mesh_soundness::consistentlyWound(cube, true));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(top->corners[i].vertex, oldCorners[i]);
            // The extrusion changes topology and moves nothing: the copies lie exactly on the old
            // corners, so the walls have no area until the face is moved.
            EXPECT_POINT_NEAR(*top->corners[i].vertex, *oldCorners[i]);
        }
        for (const FaceCorner& corner : top->corners)
            EXPECT_FALSE(oldSides.contains(corner.edge));
        for (const Edge* side : oldSides)
            EXPECT_EQ(side->faces.count, 2) << "the old side keeps its neighbour and gains a wall";
        for (int i = 6; i < 10; ++i) {
            EXPECT_EQ(cube.faces[i]->material, &painted) << "the walls wear the face's material";
            EXPECT_LT(cube.faces[i]->area(), 1e-6f);
        }
        // New elements are appended, so the copies are vertices 8 to 11 and the walls faces 6 to
        // 9. The loop condition includes symmetry, so without it the body does not run.
        for (int i = 8; i < 12 && symmetry; ++i)
            EXPECT_NE(cube.vertices[i]->mirrorPartner, nullptr) << "the copies are paired again";
    }
}

TEST(ShapeExtrude, TogetherBuildsNoWallAlongTheMeshBorderUnlessTheWholeRimIsBorder)
{
    const struct {
        const char* name;
        int grid;
        int face;
        // A face in the corner has two of its four sides on the border and gets 2 walls, one at an
        // edge gets 3, and the middle one 4. A lone quad would get none by that rule, but as its
        // whole rim is border it gets all 4.
        int walls;
    } cases[] = {
        { "a single open quad", 1, 0, 4 },
        { "a corner face of a 3 x 3 grid", 3, 0, 2 },
        { "an edge face of a 3 x 3 grid", 3, 1, 3 },
        { "the middle face of a 3 x 3 grid", 3, 4, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape grid;
        buildGrid(grid, c.grid);
        const int faces = grid.faces.count;
        // Despite its name this is the number of all edges before the extrusion, and the check at
        // the end asks that it has grown.
        const int borderEdges = grid.edges.count;
        grid.extrudeFacesTogether(listOf({ grid.faces[c.face] }));
        EXPECT_EQ(grid.faces.count, faces + c.walls);
        EXPECT_TRUE(mesh_invariants::holds(grid));
        EXPECT_TRUE(woundAlike(grid, false));
        EXPECT_GT(grid.edges.count, borderEdges);
    }
}

TEST(ShapeExtrude, AdjacentFacesShareTheirCopiesTogetherAndGetTheirOwnPrismsSeparately)
{
    for (bool together : { true, false }) {
        SCOPED_TRACE(together);
        Shape cube;
        buildCube(cube);
        Face* bottom = cube.faces[0];
        Face* front = cube.faces[2];
        if (together)
            cube.extrudeFacesTogether(listOf({ bottom, front }));
        else
            cube.extrudeFacesSeparately(listOf({ front, bottom, front }));
        EXPECT_TRUE(mesh_invariants::holds(cube));
        EXPECT_TRUE(mesh_soundness::consistentlyWound(cube, true));
        if (together) {
            // Six rim edges, six rim vertices; the shared edge moves up with both.
            expectCounts(cube, 14, 24, 12);
            EXPECT_EQ(bottom->corners[0].vertex, front->corners[0].vertex);
        } else {
            // Each of the two faces gets 4 copies, 8 edges and 4 walls of its own: 8 + 8 vertices,
            // 12 + 16 edges and 6 + 8 faces. Extruded together they share the copies along their
            // common edge, which saves two vertices, four edges and two walls.
            expectCounts(cube, 16, 12 + 16, 14);
            for (int i = 6; i < 14; ++i)
                EXPECT_EQ(cube.faces[i]->material, defaultMaterial());
            // The two walls over the shared edge lie on top of each other.
            int overShared = 0;
            // This is the middle of the edge between the bottom at z = -1 and the front at y = -1.
            // Walls without height have their centroid on the edge they stand on, so the two walls
            // there are found by that point.
            const Point3D sharedMiddle(0, -1, -1);
            for (int i = 6; i < 14; ++i)
                overShared += cube.faces[i]->centroid().distanceTo(sharedMiddle) < 1e-5f ? 1 : 0;
            EXPECT_EQ(overShared, 2);
        }
    }
}

TEST(ShapeExtrude, AFaceWithAHoleWallsItsRimWoundLikeItsNeighbours)
{
    for (bool together : { true, false }) {
        SCOPED_TRACE(together);
        Shape shape;
        const float outer[4][2] = { { 0, 0 }, { 3, 0 }, { 3, 3 }, { 0, 3 } };
        const float inner[4][2] = { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 } };
        for (const auto& p : outer)
            addVertex(shape, p[0], p[1], 0);
        for (const auto& p : inner)
            addVertex(shape, p[0], p[1], 0);
        // The island comes first, so the rim edges run its way, not the hole's.
        addFace(shape, { 4, 5, 6, 7 });
        Face* holed = addFace(shape, { 0, 1, 2, 3 });
        // The hole runs 4 7 6 5 against the island's 4 5 6 7, so their common sides run in
        // opposite directions, as between any two neighbouring faces.
        Array<Vertex*> holeLoop
            = listOf({ shape.vertices[4], shape.vertices[7], shape.vertices[6], shape.vertices[5] });
        holed->holes.append(Face(holeLoop));
        shape.buildEdgesFromFaces();
        shape.renewNormals();

        if (together) {
            shape.extrudeFacesTogether(listOf({ holed }));
            // The outer rim is mesh border: walls only round the hole.
            expectCounts(shape, 12, 16, 6);
            EXPECT_TRUE(woundAlike(shape, false));
            for (const FaceCorner& corner : holed->holes[0].corners)
                EXPECT_GE(shape.vertices.indexOf(corner.vertex), 8) << "the hole moves with the face";
        } else {
            shape.extrudeFacesSeparately(listOf({ holed }));
            // The counts equal those above, but the four walls now stand on the outer rim instead
            // of round the hole. The vertex indices tell the cases apart: the first 8 are the
            // originals, higher ones are copies.
            expectCounts(shape, 12, 16, 6);
            for (const FaceCorner& corner : holed->holes[0].corners)
                EXPECT_LT(shape.vertices.indexOf(corner.vertex), 8) << "the hole stays behind";
        }
        EXPECT_TRUE(mesh_invariants::holds(shape));
    }
}

TEST(ShapeExtrude, WithSymmetryOnTheMirrorFacesAreExtrudedAndPairedToo)
{
    for (bool together : { true, false }) {
        SCOPED_TRACE(together);
        Shape cube;
        buildSymmetricCube(cube);
        Face* right = faceWithCentroid(cube, Point3D(1, 0, 0));
        Face* left = faceWithCentroid(cube, Point3D(-1, 0, 0));
        // The rest of the test depends on this pairing: just the right face is handed over, and
        // the left one has to be reached through its partner.
        ASSERT_EQ(right->mirrorPartner, left);
        cube.setLevel(1);
        if (together)
            cube.extrudeFacesTogether(listOf({ right }));
        else
            cube.extrudeFacesSeparately(listOf({ right }));
        // Both faces are extruded although one was given: 8 + 2 * 4 vertices, 12 + 2 * 8 edges and
        // 6 + 2 * 4 faces.
        expectCounts(cube, 16, 28, 14);
        EXPECT_TRUE(mesh_invariants::holds(cube));
        EXPECT_TRUE(mesh_soundness::consistentlyWound(cube, true));
        EXPECT_GE(cube.vertices.indexOf(left->corners[0].vertex), 8);
        for (int i = 8; i < 16; ++i) {
            ASSERT_NE(cube.vertices[i]->mirrorPartner, nullptr);
            EXPECT_POINT_NEAR(*cube.vertices[i]->mirrorPartner,
                Point3D(-cube.vertices[i]->x, cube.vertices[i]->y, cube.vertices[i]->z));
        }
        // The shown level pairs its faces across the plane as well.
        const LevelView level = cube.levelView(1);
        EXPECT_EQ(level.faceCount(), 14 * 4);
        auto centroid = [&level](int f) {
            Point3D sum(0, 0, 0);
            for (int k = 0; k < 4; ++k)
                sum = sum.plus(level.position(level.faceVertex(f, k)));
            return sum.scaled(0.25f);
        };
        for (int f = 0; f < level.faceCount(); ++f) {
            const int partner = level.faceMirror(f);
            // The index must be checked before it is used, since centroid() reads the partner's
            // corners without a range check of its own.
            ASSERT_GE(partner, 0);
            const Point3D centre = centroid(f);
            EXPECT_POINT_NEAR(centroid(partner), Point3D(-centre.x, centre.y, centre.z));
        }
    }
}

TEST(ShapeExtrude, TheShownLevelFollowsTheExtrusion)
{
    for (bool together : { true, false }) {
        SCOPED_TRACE(together);
        Shape cube;
        buildCube(cube);
        cube.setLevel(2);
        if (together)
            cube.extrudeFacesTogether(listOf({ cube.faces[1] }));
        else
            cube.extrudeFacesSeparately(listOf({ cube.faces[1] }));
        ASSERT_EQ(cube.currentLevel(), 2);
        EXPECT_EQ(cube.levelView(2).faceCount(), 10 * 16);
        {
            // The inner braces end the life of this surface before the levels are rebuilt further
            // down.
            const LevelSurface level(levelsOf(cube), 2);
            EXPECT_TRUE(mesh_invariants::holds(level.mesh()));
            EXPECT_TRUE(mesh_soundness::allFinite(level.mesh()));
        }

        // The locally updated level stands where a full rebuild puts it.
        std::vector<Point3D> patched;
        Array<int> around;
        for (const Face* face : cube.faces) {
            around.resize(0);
            levelsOf(cube).levelVertexSlotsOfBaseFace(face, 2, around);
            for (int slot : around)
                patched.push_back(cube.levelView(2).position(slot));
        }
        cube.rebuildLevels();
        cube.renewPositionsAndNormals();
        size_t next = 0;
        for (const Face* face : cube.faces) {
            around.resize(0);
            levelsOf(cube).levelVertexSlotsOfBaseFace(face, 2, around);
            for (int slot : around) {
                ASSERT_LT(next, patched.size());
                EXPECT_POINT_NEAR(cube.levelView(2).position(slot), patched[next++], 1e-5f);
            }
        }
        // The assertion inside the loop catches a second walk that is longer than the first; this
        // one catches a shorter one.
        EXPECT_EQ(next, patched.size());
    }
}

TEST(ShapeExtrude, AnEmptyListOnlyMarksTheChange)
{
    Shape cube;
    buildCube(cube);
    const int counter = cube.changeCounter;
    cube.extrudeFacesTogether(Array<Face*>());
    cube.extrudeFacesSeparately(Array<Face*>());
    Array<Edge*> made;
    cube.extrudeEdges(Array<Edge*>(), made);
    expectCounts(cube, 8, 12, 6);
    EXPECT_TRUE(made.isEmpty());
    // The counter is compared after all three calls, so this shows that it rose somewhere among
    // them, not that each call raised it.
    EXPECT_GT(cube.changeCounter, counter);
}

TEST(ShapeExtrude, FacesOfAnotherShapeAreLeftAlone)
{
    Shape cube;
    buildCube(cube);
    Shape other;
    buildCube(other);
    cube.extrudeFacesTogether(listOf({ other.faces[0] }));
    cube.extrudeFacesSeparately(listOf({ other.faces[0] }));
    Array<Edge*> made;
    // An edge of the other cube is passed over in the same way as its faces, and the output list
    // stays empty rather than receiving a foreign edge.
    cube.extrudeEdges(listOf({ other.edges[0] }), made);
    expectCounts(cube, 8, 12, 6);
    expectCounts(other, 8, 12, 6);
    EXPECT_TRUE(made.isEmpty());
}

TEST(ShapeExtrude, AnEdgeBecomesAZeroWidthStripTurnedLikeItsFace)
{
    // Two quads side by side across x = 0; the outer edges x = -1 and x = 1
    // are mirror partners.
    for (bool symmetry : { false, true }) {
        SCOPED_TRACE(symmetry);
        Shape strip;
        for (int row = 0; row < 2; ++row)
            for (int column = -1; column <= 1; ++column)
                addVertex(strip, float(column), float(row), 0);
        // Vertices are numbered row by row, 0 to 2 at y = 0 and 3 to 5 at y = 1, so the right
        // outer edge joins 2 and 5 and the left one 0 and 3.
        addFace(strip, { 0, 1, 4, 3 });
        addFace(strip, { 1, 2, 5, 4 });
        strip.buildEdgesFromFaces();
        strip.renewNormals();
        if (symmetry) {
            strip.setSymmetry(true);
            strip.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
        }
        Edge* rightSide = strip.findEdge(strip.vertices[2], strip.vertices[5]);
        ASSERT_NE(rightSide, nullptr);
        Array<Edge*> made;
        strip.extrudeEdges(listOf({ rightSide }), made);

        const int strips = symmetry ? 2 : 1;
        // A strip adds 2 vertices, 3 edges (the copy and two uprights) and 1 face. From 6, 7 and 2
        // this gives 8, 10 and 3, or 10, 13 and 4 when symmetry adds the partner's strip.
        expectCounts(strip, 6 + 2 * strips, 7 + 3 * strips, 2 + strips);
        ASSERT_EQ(made.count, 1) << "only the given edge's copy is handed back";
        EXPECT_NE(made[0], rightSide);
        EXPECT_TRUE(mesh_invariants::holds(strip));
        EXPECT_TRUE(woundAlike(strip, false));
        EXPECT_EQ(made[0]->faces.count, 1);
        // The copy keeps the direction of the original, with vertex1 over vertex1 and vertex2 over
        // vertex2; swapped ends would fail here although the edge covered the same line.
        EXPECT_POINT_NEAR(*made[0]->vertex1, *rightSide->vertex1);
        EXPECT_POINT_NEAR(*made[0]->vertex2, *rightSide->vertex2);
        EXPECT_EQ(strip.faces[2]->material, defaultMaterial());
    }
}

// Three quads on one edge (a fin): extruding two of them together takes a
// copy of that edge along, and the fin keeps the edge it had.
TEST(ShapeExtrude, TogetherLeavesAnEdgeItSharesWithAFaceOutsideTheRegion)
{
    Shape fin;
    for (const auto& p : { Point3D(0, 0, 0), Point3D(0, 0, 1), Point3D(1, 0, 1), Point3D(1, 0, 0), Point3D(-1, 0, 1),
             Point3D(-1, 0, 0), Point3D(0, 1, 1), Point3D(0, 1, 0) })
        addVertex(fin, p.x, p.y, p.z);
    Face* right = addFace(fin, { 0, 1, 2, 3 });
    Face* left = addFace(fin, { 1, 0, 5, 4 });
    // This quad runs the common edge from 0 to 1 just as the right one does, so woundAlike could
    // not hold for the fin even before the extrusion. The test checks the edge links directly
    // instead.
    Face* up = addFace(fin, { 0, 1, 6, 7 });
    fin.buildEdgesFromFaces();
    fin.renewNormals();
    Edge* spine = up->corners[0].edge;
    ASSERT_EQ(spine->faces.count, 3);

    fin.extrudeFacesTogether(listOf({ right, left }));

    EXPECT_TRUE(mesh_invariants::holds(fin));
    EXPECT_EQ(up->corners[0].edge, spine);
    // One remaining face means that both extruded quads have let go of the old edge and that no
    // wall was built on it. For the region it is an inner edge, although a third face also hangs
    // on it.
    ASSERT_EQ(spine->faces.count, 1);
    EXPECT_EQ(spine->faces[0], up);
    EXPECT_NE(right->corners[0].edge, spine);
    EXPECT_EQ(right->corners[0].edge, left->corners[0].edge) << "the two faces stay joined along the copy";
}
