// The shape edits the value and split tools run: the edge slide and local
// scale set-ups, mirrored UVs, symmetric edge splits, quad cuts and holes.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/CentredGrids.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace centred_grids;
using namespace mesh_fixtures;

namespace {

// Small meshes with known counts go through the edits, and the resulting elements, positions and
// mirror partners are compared with numbers worked out by hand. Each test builds its own shapes
// from a fixture, picks elements by index or position, runs the edit and reads the shape back; no
// state passes between tests. The indices rest on the order in which the fixtures add vertices and
// faces. Splits and cuts that change the mesh are also put through mesh_invariants::holds. A
// vertex from looseVertex belongs to no shape until an edit takes it in.
Vertex* looseVertex(float x, float y, float z)
{
    return ObjectPool<Vertex>::create(x, y, z);
}

} // namespace

// The loop sits at z = 1, with rails of length 2 down to z = -1 and length 1 up to z = 2. Both
// vectors are divided by the longer one. The away vector runs from the far end back to the vertex,
// (1 - 2) / 2 = -0.5, so it has the same sign as toward.
TEST(ShapeToolEdits, EdgeSlideRunsEachLoopVertexAlongItsRailsScaledByTheLongest)
{
    // Three rings of a square tube at z = -1, 1 and 2; the middle loop slides.
    Shape shape;
    const float around[4][2] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    for (float z : { -1.0f, 1.0f, 2.0f })
        for (const auto& p : around)
            addVertex(shape, p[0], p[1], z);
    for (int ring = 0; ring < 2; ++ring)
        for (int s = 0; s < 4; ++s) {
            const int a = ring * 4 + s, b = ring * 4 + (s + 1) % 4;
            // Faces below the loop are added before those above it, which makes z = -1 the first
            // face's side. They are selected here so that the last check can tell that preparing
            // the slide deselects them.
            addFace(shape, { a, b, b + 4, a + 4 })->setFlag(kSelected);
        }
    shape.buildEdgesFromFaces();
    Array<Edge*> loop;
    for (int s = 0; s < 4; ++s)
        loop.append(shape.findEdge(shape.vertices[4 + s], shape.vertices[4 + (s + 1) % 4]));

    Array<Shape::EdgeSlideVertex> slides;
    shape.prepareEdgeSlide(loop, slides);

    // Four edges have eight ends, yet each vertex is registered once, in loop order.
    ASSERT_EQ(slides.count, 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(slides[s].vertex, shape.vertices[4 + s]);
        // Toward the first face's side (z = -1), away from the other (z = 2).
        EXPECT_POINT_NEAR(slides[s].toward, Point3D(0, 0, -1), 1e-6f);
        EXPECT_POINT_NEAR(slides[s].away, Point3D(0, 0, -0.5f), 1e-6f);
    }
    for (const Face* face : shape.faces)
        EXPECT_FALSE(face->isSelected());
}

// The rails come from the faces beside an edge. Without faces there is no direction to slide in,
// so the list must stay empty rather than hold vertices with zero vectors.
TEST(ShapeToolEdits, EdgeSlideOfFacelessEdgesRegistersNothing)
{
    Shape shape;
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 1, 0, 0);
    shape.addEdge(ObjectPool<Edge>::create(shape.vertices[0], shape.vertices[1]));
    Array<Shape::EdgeSlideVertex> slides;
    shape.prepareEdgeSlide(shape.edges, slides);
    EXPECT_EQ(slides.count, 0);
}

// Faces 0 and 2 have no vertex in common: 4 + 4 = 8 vertices in two groups. Faces 0 and 4 share a
// corner: 4 + 4 - 1 = 7 in one group. The vertex pair shows that selected neighbours are grouped
// even when no edge is passed in.
TEST(ShapeToolEdits, LocalScaleGroupsVerticesThroughTheSelection)
{
    struct Case {
        const char* name;
        std::vector<int> faces;
        std::vector<int> vertices;
        int registered;
        int groups;
    };
    // Faces 0 and 2 of a 3 x 3 grid touch only through face 1's sides.
    Case cases[] = {
        { "two faces apart", { 0, 2 }, {}, 8, 2 },
        { "two faces at a corner", { 0, 4 }, {}, 7, 1 },
        { "neighbouring vertices", {}, { 0, 1 }, 2, 1 },
        { "lone vertex", {}, { 5 }, 1, 1 },
    };
    for (const Case& c : cases) {
        Shape shape;
        buildGrid(shape, 3);
        Array<Face*> faceList;
        for (int f : c.faces)
            faceList.append(shape.faces[f]);
        Array<Vertex*> vertexList;
        for (int v : c.vertices)
            vertexList.append(shape.vertices[v]);
        Array<VertexSlide> slides;
        shape.localScale(faceList, Array<Edge*>(), vertexList, slides);
        ASSERT_EQ(slides.count, c.registered) << c.name;
        // Each group's directions sum to zero; a new group starts where the
        // running sum does.
        int groups = 0;
        Point3D sum(0, 0, 0);
        for (const VertexSlide& slide : slides) {
            // This relies on each group being listed in one run with no partial sum of zero inside
            // it: two opposite corners of a square in succession would cancel and be counted as a
            // group. A lone vertex has a zero direction, so it counts once and leaves the sum at
            // zero.
            if (sum.length() < 1e-6f)
                ++groups;
            sum = sum.plus(slide.direction);
        }
        EXPECT_LT(sum.length(), 1e-6f) << c.name;
        EXPECT_EQ(groups, c.groups) << c.name;
    }
}

// The direction is the plain offset from the centre, not a unit vector: the corner at (0, 0, 0)
// gets (-0.5, -0.5, 0). Moving every vertex by the same multiple of its direction therefore scales
// the group evenly.
TEST(ShapeToolEdits, LocalScaleDirectionsPointAwayFromTheGroupCentre)
{
    Shape shape;
    buildGrid(shape, 3);
    Array<Face*> faceList;
    faceList.append(shape.faces[0]);
    Array<VertexSlide> slides;
    shape.localScale(faceList, Array<Edge*>(), Array<Vertex*>(), slides);
    ASSERT_EQ(slides.count, 4);
    for (const VertexSlide& slide : slides)
        EXPECT_POINT_NEAR(slide.direction, slide.vertex->minus(Vertex(0.5f, 0.5f, 0)), 1e-6f);
}

TEST(ShapeToolEdits, MirrorUvsCopiesOntoThePartnerCornerByCorner)
{
    Shape shape;
    buildCentredGrid(shape, 2, true);
    Face* face = shape.faces[0];
    ASSERT_EQ(face->mirrorPartner, shape.faces[1]);
    for (int i = 0; i < 4; ++i) {
        // All corners get different values, so a UV copied to the wrong corner shows up.
        face->corners[i].u = 0.1f * float(i + 1);
        face->corners[i].v = 0.5f + 0.1f * float(i);
    }
    Array<Face*> list;
    list.append(face);

    shape.mirrorUvs(list);

    const Face* partner = face->mirrorPartner;
    for (const FaceCorner& corner : face->corners) {
        // Corner numbers need not agree between mirrored faces, so the match goes through the
        // vertex's mirror partner. The values are copied unchanged, with u not flipped, which is
        // why exact equality holds.
        const int j = partner->cornerIndexOfVertex(corner.vertex->mirrorPartner);
        ASSERT_GE(j, 0);
        EXPECT_EQ(partner->corners[j].u, corner.u);
        EXPECT_EQ(partner->corners[j].v, corner.v);
    }
}

// The grid starts with 9 vertices; the split vertex and its mirror copy make 11.
TEST(ShapeToolEdits, SplittingAnEdgeWithSymmetrySplitsItsMirrorToo)
{
    Shape shape;
    buildCentredGrid(shape, 2, true);
    Vertex* split = looseVertex(-1, 0.5f, 0);
    Array<Vertex*> list;
    list.append(split);

    shape.splitEdgeWithMirror(shape.findEdge(vertexAt(shape, -1, 0, 0), vertexAt(shape, -1, 1, 0)), list);

    EXPECT_EQ(shape.vertices.count, 11);
    ASSERT_NE(split->mirrorPartner, nullptr);
    EXPECT_POINT_NEAR(*split->mirrorPartner, Point3D(1, 0.5f, 0), 1e-6f);
    EXPECT_EQ(split->mirrorPartner->mirrorPartner, split);
    // The copy must be wired into the opposite edge, not merely added to the vertex list.
    EXPECT_NE(shape.findEdge(vertexAt(shape, 1, 0, 0), split->mirrorPartner), nullptr);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

// A vertex at x = 0 is its own mirror image, so the count goes from 9 to 10 and the vertex becomes
// its own partner instead of having none.
TEST(ShapeToolEdits, SplittingAnEdgeAcrossTheMirrorPlaneAddsNoMirrorCopy)
{
    Shape shape;
    buildCentredGrid(shape, 2, true);
    Vertex* split = looseVertex(0, 0.5f, 0);
    Array<Vertex*> list;
    list.append(split);

    shape.splitEdgeWithMirror(shape.findEdge(vertexAt(shape, 0, 0, 0), vertexAt(shape, 0, 1, 0)), list);

    EXPECT_EQ(shape.vertices.count, 10);
    EXPECT_EQ(split->mirrorPartner, split);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

// The plane z = 0 crosses four upright edges and four side faces. That gives 8 + 4 vertices, 6 + 4
// faces, and 12 + 4 + 4 edges: one more for each split edge and one across each cut face.
TEST(ShapeToolEdits, AQuadThroughACubeCutsEveryEdgeAndFaceItCrosses)
{
    Shape shape;
    buildCube(shape);
    shape.cutWithQuad(Point3D(-2, -2, 0), Point3D(2, -2, 0), Point3D(2, 2, 0), Point3D(-2, 2, 0));

    EXPECT_EQ(shape.vertices.count, 12);
    EXPECT_EQ(shape.faces.count, 10);
    EXPECT_EQ(shape.edges.count, 20);
    // The cube's own vertices keep slots 0 to 7, and the cut appends its vertices after them.
    for (int v = 8; v < 12; ++v)
        EXPECT_EQ(shape.vertices[v]->z, 0);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST(ShapeToolEdits, AQuadBesideTheMeshOrThroughItsVerticesCutsNothing)
{
    const float besideOrOnTop[2] = { 5, 1 };
    for (float x : besideOrOnTop) {
        Shape shape;
        buildCube(shape);
        // x = 5 misses the cube; x = 1 passes through its right face's
        // corners and edges, which are there already.
        shape.cutWithQuad(Point3D(x, -2, -2), Point3D(x, 2, -2), Point3D(x, 2, 2), Point3D(x, -2, 2));
        EXPECT_EQ(shape.vertices.count, 8) << x;
        EXPECT_EQ(shape.edges.count, 12) << x;
        EXPECT_EQ(shape.faces.count, 6) << x;
    }
}

// Swapping the first and last vertex reverses the loop's winding, which would turn the filling
// face's normal to -z if the loop were used as given. The outer face stays and records one hole,
// while the three loose vertices join the grid's four.
TEST(ShapeToolEdits, ALoopCutOutOfAFaceIsFilledFacingTheSameSide)
{
    for (bool reversed : { false, true }) {
        Shape shape;
        buildGrid(shape, 1);
        Array<Vertex*> loop;
        loop.append(looseVertex(0.2f, 0.2f, 0));
        loop.append(looseVertex(0.8f, 0.2f, 0));
        loop.append(looseVertex(0.5f, 0.8f, 0));
        if (reversed)
            std::swap(loop[0], loop[2]);
        Face* face = shape.faces[0];

        shape.cutHoleInFace(loop, face);

        ASSERT_EQ(shape.faces.count, 2) << reversed;
        EXPECT_EQ(face->holes.count, 1);
        EXPECT_EQ(shape.vertices.count, 7);
        EXPECT_GT(shape.faces[1]->normal.z, 0.9f) << reversed;
        EXPECT_TRUE(mesh_invariants::holds(shape));
    }
}

// The first call has a face of the shape but two vertices; the second has three vertices but a
// face of another shape. Each therefore fails for one reason, and neither may leave an edge
// behind.
TEST(ShapeToolEdits, ACutHoleNeedsThreeVerticesAndAFaceOfTheShape)
{
    Shape shape;
    buildGrid(shape, 1);
    Shape other;
    buildGrid(other, 1);
    Array<Vertex*> loop;
    loop.append(shape.vertices[0]);
    loop.append(shape.vertices[1]);
    shape.cutHoleInFace(loop, shape.faces[0]);
    loop.append(shape.vertices[2]);
    shape.cutHoleInFace(loop, other.faces[0]);
    EXPECT_EQ(shape.faces.count, 1);
    EXPECT_EQ(shape.edges.count, 4);
}

TEST(ShapeToolEdits, MergeClustersGatherTheVerticesTheSelectionJoins)
{
    Shape shape;
    buildGrid(shape, 3);
    auto edge = [&](int a, int b) { return shape.findEdge(shape.vertices[a], shape.vertices[b]); };
    struct Case {
        const char* name;
        Array<Edge*> edges;
        Array<Face*> faces;
        std::vector<int> sizes;
    };
    Array<Edge*> one, apart, chain;
    one.append(edge(0, 1));
    apart.append(edge(0, 1));
    apart.append(edge(14, 15));
    chain.append(edge(2, 3));
    chain.append(edge(1, 2));
    Array<Face*> corners;
    corners.append(shape.faces[0]);
    // Faces 0 and 4 share one vertex, which must be gathered once: 4 + 4 - 1 = 7.
    corners.append(shape.faces[4]);
    const Case cases[] = {
        { "one edge", one, {}, { 2 } },
        { "two edges apart", apart, {}, { 2, 2 } },
        { "a chain listed out of order", chain, {}, { 3 } },
        { "faces meeting at a corner", {}, corners, { 7 } },
    };
    for (const Case& c : cases) {
        Array<Array<Vertex*>> clusters;
        shape.mergeClusters(c.edges, c.faces, clusters);
        ASSERT_EQ(clusters.count, int(c.sizes.size())) << c.name;
        for (int i = 0; i < clusters.count; ++i)
            EXPECT_EQ(clusters[i].count, c.sizes[i]) << c.name;
    }
}

// Source and target are the same face here, so the old values must be read before they are
// overwritten. Copying straight from corner to corner would give 1, 1, 3, 3.
TEST(ShapeToolEdits, MirrorUvsOnAFaceThatIsItsOwnPartnerSwapsItsSides)
{
    Shape shape;
    buildCentredGrid(shape, 1, true);
    Face* face = shape.faces[0];
    ASSERT_EQ(face->mirrorPartner, face);
    for (int i = 0; i < 4; ++i)
        face->corners[i].u = float(i + 1);
    Array<Face*> list;
    list.append(face);

    shape.mirrorUvs(list);

    // Corners 0 and 1, and 2 and 3, are mirror images of each other.
    const float expected[4] = { 2, 1, 4, 3 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(face->corners[i].u, expected[i]) << i;
}

// The quad reaches both sides of the mirror plane, so each split's mirror lies on the cut as well.
// The counts must equal those of the same cut without symmetry; repeating the mirrored cuts would
// add elements.
TEST(ShapeToolEdits, AQuadCutWithSymmetryOnCutsEachCrossedFaceOnce)
{
    Shape shape;
    buildCube(shape);
    const Point3D origin(0, 0, 0);
    const Point3D normal(1, 0, 0);
    shape.setSymmetryOn(true);
    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);

    shape.cutWithQuad(Point3D(-2, -2, 0), Point3D(2, -2, 0), Point3D(2, 2, 0), Point3D(-2, 2, 0));

    EXPECT_EQ(shape.vertices.count, 12);
    EXPECT_EQ(shape.faces.count, 10);
    EXPECT_EQ(shape.edges.count, 20);
    EXPECT_TRUE(mesh_invariants::holds(shape));
}
