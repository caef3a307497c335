// The mesh boolean: refusals that leave both inputs alone, and results that
// are closed and enclose the volume the operation asks for.
#include "core/MeshBoolean.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace mesh_fixtures;

namespace {

struct Box {
    float lo[3];
    float hi[3];
};

// An axis-aligned box with outward quads.
void buildBox(InnerShape& mesh, const Box& box)
{
    buildCube(mesh);
    for (Vertex* vertex : mesh.vertices) {
        vertex->setCoordinates(vertex->x < 0 ? box.lo[0] : box.hi[0], vertex->y < 0 ? box.lo[1] : box.hi[1],
            vertex->z < 0 ? box.lo[2] : box.hi[2]);
    }
    mesh.updateNormals(true, false, -1);
}

double fanVolume(const Face& loop)
{
    double volume = 0;
    const Point3D& a = *loop.corners[0].vertex;
    for (int i = 1; i + 1 < loop.corners.count; ++i)
        volume += Point3D::tripleProduct(a, *loop.corners[i].vertex, *loop.corners[i + 1].vertex);
    return volume / 6;
}

// Holes are wound like their face, so theirs is taken away.
double enclosedVolume(const InnerShape& mesh)
{
    double volume = 0;
    for (const Face* face : mesh.faces) {
        volume += fanVolume(*face);
        for (const Face& hole : face->holes)
            volume -= fanVolume(hole);
    }
    return volume;
}

::testing::AssertionResult closed(const InnerShape& mesh)
{
    const ::testing::AssertionResult bookkeeping = mesh_invariants::holds(mesh);
    if (!bookkeeping)
        return bookkeeping;
    for (const Edge* edge : mesh.edges)
        if (edge->faces.count != 2 || edge->faces[0] == edge->faces[1])
            return ::testing::AssertionFailure() << "an edge with " << edge->faces.count << " faces";
    return ::testing::AssertionSuccess();
}

struct Snapshot {
    std::vector<float> coordinates;
    int faces = 0;
    int edges = 0;
};

Snapshot snapshotOf(const InnerShape& mesh)
{
    Snapshot snapshot;
    for (const Vertex* vertex : mesh.vertices) {
        snapshot.coordinates.push_back(vertex->x);
        snapshot.coordinates.push_back(vertex->y);
        snapshot.coordinates.push_back(vertex->z);
    }
    snapshot.faces = mesh.faces.count;
    snapshot.edges = mesh.edges.count;
    return snapshot;
}

void expectUnchanged(const Snapshot& before, const InnerShape& mesh)
{
    const Snapshot after = snapshotOf(mesh);
    EXPECT_EQ(before.coordinates, after.coordinates);
    EXPECT_EQ(before.faces, after.faces);
    EXPECT_EQ(before.edges, after.edges);
}

// Runs the operation and checks the result is closed with the expected
// volume. The second mesh is nudged by under 0.004 while the curves are
// found, which moves the curves' vertices by as much.
void expectBoolean(const InnerShape& first, const InnerShape& second, BooleanOperation operation, double volume,
    double tolerance = 0.06)
{
    const Snapshot firstBefore = snapshotOf(first);
    const Snapshot secondBefore = snapshotOf(second);
    InnerShape* result = meshBoolean(first, second, operation);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(closed(*result));
    EXPECT_NEAR(enclosedVolume(*result), volume, tolerance);
    expectUnchanged(firstBefore, first);
    expectUnchanged(secondBefore, second);
    result->recycle();
}

bool hasQuadOn(const InnerShape& mesh, float Point3D::*axis, float at)
{
    for (const Face* face : mesh.faces) {
        bool onPlane = face->corners.count == 4 && face->holes.count == 0;
        for (const FaceCorner& corner : face->corners)
            onPlane = onPlane && corner.vertex->*axis == at;
        if (onPlane)
            return true;
    }
    return false;
}

} // namespace

TEST(MeshBoolean, RefusesEdgesWithThreeFacesAndOpenMeshesLeavingBothAlone)
{
    InnerShape cube;
    buildCube(cube);
    InnerShape nonManifold;
    buildNonManifoldEdge(nonManifold);
    InnerShape open;
    buildOpenBox(open);
    for (const InnerShape* bad : { &nonManifold, &open }) {
        const Snapshot cubeBefore = snapshotOf(cube);
        const Snapshot badBefore = snapshotOf(*bad);
        EXPECT_FALSE(canMeshBoolean(*bad, cube));
        EXPECT_FALSE(canMeshBoolean(cube, *bad));
        EXPECT_EQ(meshBoolean(*bad, cube, kBooleanUnion), nullptr);
        EXPECT_EQ(meshBoolean(cube, *bad, kBooleanSubtract), nullptr);
        expectUnchanged(cubeBefore, cube);
        expectUnchanged(badBefore, *bad);
    }
}

TEST(MeshBoolean, UnionOfHalfOverlappingCubesKeepsUncutFacesAsQuads)
{
    InnerShape first;
    buildBox(first, { { -1, -1, -1 }, { 1, 1, 1 } });
    InnerShape second;
    buildBox(second, { { 0, -0.5f, -0.5f }, { 2, 1.5f, 1.5f } });
    InnerShape* result = meshBoolean(first, second, kBooleanUnion);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(closed(*result));
    EXPECT_NEAR(enclosedVolume(*result), 8 + 8 - 1 * 1.5 * 1.5, 0.06);
    // Neither far end was crossed by the curve: both came back as quads.
    EXPECT_TRUE(hasQuadOn(*result, &Point3D::x, -1));
    EXPECT_TRUE(hasQuadOn(*result, &Point3D::x, 2));
    // Vertices along the curve joined the two cubes' corners.
    EXPECT_GT(result->vertices.count, 16);
    result->recycle();
}

TEST(MeshBoolean, SmallCubeInsideSubtractedLeavesAReversedInnerShell)
{
    InnerShape small;
    buildBox(small, { { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f } });
    InnerShape large;
    buildBox(large, { { -2, -2, -2 }, { 2, 2, 2 } });
    InnerShape* result = meshBoolean(small, large, kBooleanSubtract);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(closed(*result));
    EXPECT_EQ(result->faces.count, 12);
    EXPECT_EQ(result->vertices.count, 16);
    // The inner shell faces inwards: it takes its volume away.
    EXPECT_NEAR(enclosedVolume(*result), 64 - 1, 1e-3);
    result->recycle();
}

TEST(MeshBoolean, CubesApartOrOneInsideTheOther)
{
    InnerShape left;
    buildBox(left, { { -3, -1, -1 }, { -1.5f, 1, 1 } });
    InnerShape right;
    buildBox(right, { { 1, -1, -1 }, { 2, 1, 1 } });
    InnerShape* none = meshBoolean(left, right, kBooleanIntersect);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->faces.count, 0);
    EXPECT_EQ(none->vertices.count, 0);
    none->recycle();

    InnerShape small;
    buildBox(small, { { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f } });
    InnerShape large;
    buildBox(large, { { -2, -2, -2 }, { 2, 2, 2 } });
    struct Case {
        const char* name;
        const InnerShape& first;
        const InnerShape& second;
        BooleanOperation operation;
        double volume;
    };
    const Case cases[] = {
        { "apart, union", left, right, kBooleanUnion, 1.5 * 2 * 2 + 1 * 2 * 2 },
        { "apart, subtract", left, right, kBooleanSubtract, 1 * 2 * 2 },
        { "inside, union", small, large, kBooleanUnion, 64 },
        { "inside, intersect", small, large, kBooleanIntersect, 1 },
        { "outside subtracted from inside", large, small, kBooleanSubtract, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBoolean(c.first, c.second, c.operation, c.volume);
    }
}

TEST(MeshBoolean, CorpusGivesClosedResults)
{
    // A thin box pushed through the middle of the big box's top face: the
    // curve closes inside one triangle of that face.
    const Box big = { { -2, -2, -2 }, { 2, 2, 2 } };
    const Box pushedThrough = { { -0.1f, 1.6f, 1 }, { 0.1f, 1.8f, 3 } };
    const Box sameTop = { { -1, -1, 0 }, { 1, 1, 2 } }; // coplanar faces
    const Box touching = { { 2, -1, -1 }, { 3, 1, 1 } }; // touching faces
    const Box throughTheMiddle = { { -3, -0.5f, -0.5f }, { 3, 0.5f, 0.5f } };
    const Box identical = big;
    struct Case {
        const char* name;
        Box first;
        Box second;
        double firstVolume;
        double commonVolume;
    };
    const Case cases[] = {
        { "pushed through a face", pushedThrough, big, 0.2 * 0.2 * 2, 0.2 * 0.2 * 1 },
        { "coplanar top", sameTop, big, 8, 8 },
        { "touching", touching, big, 4, 0 },
        { "through both sides", throughTheMiddle, big, 6, 4 },
        { "identical", identical, big, 64, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape first;
        buildBox(first, c.first);
        InnerShape second;
        buildBox(second, c.second);
        // Curves along the big box's faces of 16 square units.
        const double tolerance = 0.15;
        const double both = 64 + c.firstVolume - c.commonVolume;
        expectBoolean(first, second, kBooleanUnion, both, tolerance);
        expectBoolean(first, second, kBooleanSubtract, 64 - c.commonVolume, tolerance);
        expectBoolean(first, second, kBooleanIntersect, c.commonVolume, tolerance);
    }
}

TEST(MeshBoolean, PiecePushedThroughAFaceFillsItsHoleOnlyWhereKept)
{
    // The curve closes inside the big box's top face: the face gets a hole
    // and the piece inside the curve fills it until one of the two goes.
    InnerShape thin;
    buildBox(thin, {{-0.1f, 1.6f, 1}, {0.1f, 1.8f, 3}});
    InnerShape big;
    buildBox(big, {{-2, -2, -2}, {2, 2, 2}});
    struct Case {
        BooleanOperation operation;
        int holes; // the top face keeps its hole, open to the thin box's walls
        int facesOnTop; // faces lying in the plane of the top face
    };
    const Case cases[] = {
        {kBooleanUnion, 1, 1},
        {kBooleanSubtract, 1, 1},
        {kBooleanIntersect, 0, 1}, // only the piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.operation));
        InnerShape* result = meshBoolean(thin, big, c.operation);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(closed(*result));
        int holes = 0;
        int facesOnTop = 0;
        for (const Face* face : result->faces) {
            holes += face->holes.count;
            bool onTop = true;
            for (const FaceCorner& corner : face->corners)
                onTop = onTop && std::fabs(corner.vertex->z - 2) < 0.01f;
            facesOnTop += onTop ? 1 : 0;
        }
        EXPECT_EQ(holes, c.holes);
        EXPECT_EQ(facesOnTop, c.facesOnTop);
        result->recycle();
    }
}

TEST(MeshBoolean, PieceOfTheFirstMeshInsideTheSecondStaysWhenSubtracted)
{
    // The closed curve now lies in the first mesh's face: taking the big box
    // out of the thin one keeps the piece, reversed, as the thin box's new bottom.
    InnerShape big;
    buildBox(big, {{-2, -2, -2}, {2, 2, 2}});
    InnerShape thin;
    buildBox(thin, {{-0.1f, 1.6f, 1}, {0.1f, 1.8f, 3}});
    expectBoolean(big, thin, kBooleanSubtract, 0.2 * 0.2 * 1, 0.01);
    expectBoolean(big, thin, kBooleanIntersect, 0.2 * 0.2 * 1, 0.01);
}

TEST(MeshBoolean, OverlappingSpheresAddUp)
{
    // Curved surfaces cross in general position: every face the curve
    // passes is cut, and the three results' volumes must add up.
    InnerShape first;
    buildSphere(first, 24, 32);
    InnerShape second;
    buildSphere(second, 20, 28);
    for (Vertex* vertex : second.vertices)
        vertex->setCoordinates(vertex->x * 0.8f + 0.7f, vertex->y * 0.8f + 0.3f, vertex->z * 0.8f + 0.2f);
    second.updateNormals(true, false, -1);
    const double firstVolume = enclosedVolume(first);
    const double secondVolume = enclosedVolume(second);

    double volumes[3] = {};
    for (BooleanOperation operation : {kBooleanSubtract, kBooleanUnion, kBooleanIntersect}) {
        SCOPED_TRACE(int(operation));
        InnerShape* result = meshBoolean(first, second, operation);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(closed(*result));
        volumes[operation] = enclosedVolume(*result);
        result->recycle();
    }
    EXPECT_GT(volumes[kBooleanIntersect], 0.3);
    EXPECT_NEAR(volumes[kBooleanUnion] + volumes[kBooleanIntersect], firstVolume + secondVolume, 0.02);
    EXPECT_NEAR(volumes[kBooleanSubtract], secondVolume - volumes[kBooleanIntersect], 0.02);
}


// The cube's top (z = 1) given as other faces over its corners 4 to 7 and
// one more vertex at (x, y, 1): every edge lies between two faces listed,
// but triangulating the top leaves one of them.
void buildCubeWithTop(InnerShape& mesh, float x, float y, std::initializer_list<std::initializer_list<int>> top)
{
    buildCube(mesh, false);
    addVertex(mesh, x, y, 1);
    for (std::initializer_list<int> face : top)
        addFace(mesh, face);
    mesh.buildEdgesFromFaces();
    mesh.updateNormals(true, false, -1);
}

TEST(MeshBoolean, RefusesFacesWhoseTrianglesLeaveAnEdgeLeavingBothAlone)
{
    struct Case {
        const char* name;
        float x;
        float y;
        std::initializer_list<std::initializer_list<int>> top;
        Box crossing; // a thin box the lost edge runs through
    };
    const Case cases[] = {
        // The top runs out from corner 5 to (2, -2) and back: the spike's
        // edge lists the top twice, and its triangles none.
        { "spike", 2, -2, { { 4, 5, 8, 5, 6, 7 } }, { { 1.45f, -3, 0.5f }, { 1.55f, 3, 1.5f } } },
        // The top's loop touches its own front edge at (0, -1) and a
        // triangle fills the rest: its triangles split the front edge, which
        // keeps only the front face.
        { "loop touching itself", 0, -1, { { 4, 5, 6, 8, 7 }, { 7, 8, 6 } },
            { { -0.55f, -3, 0.5f }, { -0.45f, 3, 1.5f } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape odd;
        buildCubeWithTop(odd, c.x, c.y, c.top);
        InnerShape box;
        buildBox(box, c.crossing);
        ASSERT_TRUE(canMeshBoolean(odd, box));
        const Snapshot oddBefore = snapshotOf(odd);
        const Snapshot boxBefore = snapshotOf(box);
        for (BooleanOperation operation : { kBooleanSubtract, kBooleanUnion, kBooleanIntersect }) {
            SCOPED_TRACE(int(operation));
            EXPECT_EQ(meshBoolean(odd, box, operation), nullptr);
            EXPECT_EQ(meshBoolean(box, odd, operation), nullptr);
        }
        expectUnchanged(oddBefore, odd);
        expectUnchanged(boxBefore, box);
    }
}
