#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

bool joins(const Edge* edge, const Vertex* a, const Vertex* b)
{
    return edge->hasVertex(a) && edge->hasVertex(b);
}

// A unit square cut into two triangles along the diagonal 0-2, centred on
// x = offset.
void addSplitSquare(InnerShape& mesh, float offset)
{
    const int first = mesh.vertices.count;
    addVertex(mesh, offset - 0.5f, 0, 0);
    addVertex(mesh, offset + 0.5f, 0, 0);
    addVertex(mesh, offset + 0.5f, 1, 0);
    addVertex(mesh, offset - 0.5f, 1, 0);
    addFace(mesh, { first, first + 1, first + 2 });
    addFace(mesh, { first, first + 2, first + 3 });
}

// Two quads side by side: 0 1 2 along the bottom, 3 4 5 along the top.
void buildStrip(InnerShape& mesh, bool secondReversed)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            addVertex(mesh, float(column), float(row), 0);
    addFace(mesh, { 0, 1, 4, 3 });
    if (secondReversed)
        addFace(mesh, { 1, 4, 5, 2 });
    else
        addFace(mesh, { 1, 2, 5, 4 });
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

} // namespace

TEST(InnerShapeSpinEdges, SpinningTheDiagonalOfTwoTrianglesFlipsIt)
{
    InnerShape mesh;
    addSplitSquare(mesh, 0);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    Edge* diagonal = mesh.findEdge(mesh.vertices[0], mesh.vertices[2]);
    ASSERT_TRUE(mesh.spinEdges(diagonal, false));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    EXPECT_TRUE(joins(diagonal, mesh.vertices[1], mesh.vertices[3]));
    EXPECT_EQ(mesh.edges.count, 5);
    for (const Face* face : mesh.faces) {
        EXPECT_EQ(face->corners.count, 3);
        EXPECT_GT(face->normal.z, 0.99f);
    }
}

// The two faces keep four corners each and the edge moves on by one vertex
// around the six-corner outline, whichever way the second face was wound.
TEST(InnerShapeSpinEdges, SpinningTheSharedEdgeOfTwoQuadsMovesItAlongTheOutline)
{
    for (bool reversed : { false, true }) {
        SCOPED_TRACE(reversed ? "second face wound the other way" : "faces wound alike");
        InnerShape mesh;
        buildStrip(mesh, reversed);
        Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
        ASSERT_TRUE(mesh.spinEdges(shared, false));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_TRUE(mesh_soundness::realFaces(mesh));
        EXPECT_TRUE(mesh_soundness::consistentlyWound(mesh, false));
        EXPECT_TRUE(joins(shared, mesh.vertices[3], mesh.vertices[2]));
        EXPECT_EQ(mesh.faces[0]->corners.count, 4);
        EXPECT_EQ(mesh.faces[1]->corners.count, 4);
        EXPECT_EQ(mesh.edges.count, 7);
    }
}

TEST(InnerShapeSpinEdges, EdgesWithoutTwoFacesAreNotSpun)
{
    InnerShape mesh;
    buildStrip(mesh, false);
    InnerShape other;
    buildStrip(other, false);
    Edge* border = mesh.findEdge(mesh.vertices[0], mesh.vertices[1]);
    const Array<FaceCorner> before = mesh.faces[0]->corners;
    EXPECT_FALSE(mesh.spinEdges(border, false));
    EXPECT_FALSE(mesh.spinEdges(other.edges[3], false));
    EXPECT_FALSE(mesh.spinEdges(nullptr, false));
    ASSERT_EQ(mesh.faces[0]->corners.count, before.count);
    for (int i = 0; i < before.count; ++i)
        EXPECT_EQ(mesh.faces[0]->corners[i], before[i]);
    EXPECT_TRUE(joins(border, mesh.vertices[0], mesh.vertices[1]));
}

TEST(InnerShapeSpinEdges, WithSymmetryTheMirrorDiagonalTurnsToMatch)
{
    InnerShape mesh;
    addSplitSquare(mesh, -0.5f);
    // The right square is the left one's mirror image: its diagonal runs
    // from the bottom right to the top left corner.
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addFace(mesh, { 1, 4, 2 });
    addFace(mesh, { 4, 5, 2 });
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    Vertex* v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = mesh.vertices[i];
    Edge* left = mesh.findEdge(v[0], v[2]);
    Edge* right = mesh.findEdge(v[4], v[2]);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(mesh.spinEdges(left, true));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_TRUE(joins(left, v[1], v[3]));
    EXPECT_TRUE(joins(right, v[1], v[5]));
}

// An edge across the plane is its own mirror: it turns once, not back again.
TEST(InnerShapeSpinEdges, AnEdgeThatIsItsOwnMirrorTurnsOnce)
{
    InnerShape mesh;
    addVertex(mesh, -1, 0, 0);
    addVertex(mesh, 0, -1, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 0, 1, 0);
    addFace(mesh, { 0, 1, 2 });
    addFace(mesh, { 2, 3, 0 });
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    Edge* across = mesh.findEdge(mesh.vertices[0], mesh.vertices[2]);
    ASSERT_EQ(mesh.vertices[0]->mirrorPartner, mesh.vertices[2]);
    ASSERT_TRUE(mesh.spinEdges(across, true));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_TRUE(joins(across, mesh.vertices[1], mesh.vertices[3]));
}

// Faces meeting along two sides: the outline through both passes their
// common corner twice, so no turn would leave two proper faces.
TEST(InnerShapeSpinEdges, FacesSharingAnotherCornerAreNotSpun)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 2, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, 1, 3, 0);
    addFace(mesh, { 0, 1, 2 });
    addFace(mesh, { 1, 3, 0, 2 });
    mesh.buildEdgesFromFaces();
    Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[2]);
    ASSERT_EQ(shared->faces.count, 2);
    EXPECT_FALSE(mesh.spinEdges(shared, false));
    EXPECT_TRUE(joins(shared, mesh.vertices[1], mesh.vertices[2]));
    EXPECT_EQ(mesh.faces[0]->corners.count, 3);
    EXPECT_EQ(mesh.faces[1]->corners.count, 4);
}
