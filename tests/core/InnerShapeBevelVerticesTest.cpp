/*
 * Checks that bevelling a vertex replaces it with one copy for each of its edges and closes the
 * cut with a cap face. Each test builds a small mesh, calls bevelVertices and compares element
 * counts and winding with what the cut should give. The copies start at the old position; the
 * slides list names each one with the unit direction in which it may be moved, so the bevel has no
 * width yet when the checks run.
 */
#include "core/InnerShape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshMembership.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;
using mesh_membership::sound;

TEST(InnerShapeBevelVertices, BevellingACubeCornerCutsItWithATriangle)
{
    InnerShape mesh;
    buildCube(mesh);
    // Copied by value before the bevel, which takes this vertex out of the mesh.
    const Point3D corner = *mesh.vertices[0];
    Array<VertexSlide> slides;
    mesh.bevelVertices(listOf({ mesh.vertices[0] }), slides);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    EXPECT_TRUE(mesh_soundness::consistentlyWound(mesh, true));
    // 8 - 1 + 3 vertices, 12 + 3 edges for the rim of the cap, and 6 + 1 faces. The three faces
    // that met at the corner each gain a corner and become five-sided.
    EXPECT_EQ(mesh.vertices.count, 10);
    EXPECT_EQ(mesh.edges.count, 15);
    EXPECT_EQ(mesh.faces.count, 7);
    EXPECT_EQ(facesWithCorners(mesh, 3), 1);
    EXPECT_EQ(facesWithCorners(mesh, 5), 3);
    ASSERT_EQ(slides.count, 3);
    Point3D directionSum;
    for (const VertexSlide& slide : slides) {
        EXPECT_TRUE(mesh.vertices.contains(slide.vertex));
        EXPECT_POINT_NEAR(*slide.vertex, corner, 0);
        EXPECT_TRUE(slide.vertex->hasFlag(kChanged));
        EXPECT_NEAR(slide.direction.length(), 1, 1e-6f);
        directionSum = directionSum.plus(slide.direction);
    }
    // Along the three edges of the corner at (-1, -1, -1).
    EXPECT_POINT_NEAR(directionSum, Point3D(1, 1, 1));
    // The cap faces out of the cube, as the faces around it do.
    for (const Face* face : mesh.faces) {
        // The cap's corners still lie on one point, so its normal can't be worked out from their
        // positions. A unit normal pointing straight out of this corner would give about -1.73
        // here.
        if (face->corners.count == 3) {
            EXPECT_LT(face->normal.dot(Point3D(1, 1, 1)), -0.9f);
        }
    }
}

TEST(InnerShapeBevelVertices, NeighbouringCornersEachCutTheirEndOfTheEdgeBetween)
{
    InnerShape mesh;
    buildCube(mesh);
    Array<VertexSlide> slides;
    mesh.bevelVertices(listOf({ mesh.vertices[0], mesh.vertices[1] }), slides);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::consistentlyWound(mesh, true));
    EXPECT_EQ(mesh.vertices.count, 12);
    EXPECT_EQ(mesh.edges.count, 18);
    EXPECT_EQ(mesh.faces.count, 8);
    EXPECT_EQ(facesWithCorners(mesh, 3), 2);
    // Three for each corner: the edge between the two is cut at both ends and so gives two slides.
    EXPECT_EQ(slides.count, 6);
}

TEST(InnerShapeBevelVertices, VerticesWithTwoEdgesAreLeftAlone)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    Array<VertexSlide> slides;
    // Opposite corners of a lone quad, each with just two edges; a cap would need at least three
    // copies.
    mesh.bevelVertices(listOf({ mesh.vertices[0], mesh.vertices[3] }), slides);
    EXPECT_EQ(slides.count, 0);
    EXPECT_EQ(mesh.vertices.count, 4);
    EXPECT_EQ(mesh.edges.count, 4);
    EXPECT_EQ(mesh.faces.count, 1);
}

// A rim corner of an open box: the cap runs from one border edge round to
// the other and closes across the opening, never through a copy twice.
TEST(InnerShapeBevelVertices, ABorderCornerGetsACapWithOneBorderSide)
{
    InnerShape mesh;
    buildOpenBox(mesh);
    Array<VertexSlide> slides;
    mesh.bevelVertices(listOf({ mesh.vertices[4] }), slides);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    EXPECT_TRUE(mesh_soundness::consistentlyWound(mesh, false));
    EXPECT_EQ(mesh.vertices.count, 10);
    // Five faces of the box and the cap. Only two faces meet at a rim corner, so two become
    // five-sided, not three as on the closed cube.
    EXPECT_EQ(mesh.faces.count, 6);
    EXPECT_EQ(facesWithCorners(mesh, 3), 1);
    EXPECT_EQ(facesWithCorners(mesh, 5), 2);
}

TEST(InnerShapeBevelVertices, WithSymmetryTheMirrorCornerIsBevelledToo)
{
    InnerShape mesh;
    buildCube(mesh);
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    // Only vertex 0 is passed to the bevel below, so its partner must be known beforehand for the
    // other corner to be cut as well.
    ASSERT_EQ(mesh.vertices[0]->mirrorPartner, mesh.vertices[1]);
    Array<VertexSlide> slides;
    mesh.bevelVertices(listOf({ mesh.vertices[0] }), slides);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 12);
    EXPECT_EQ(facesWithCorners(mesh, 3), 2);
    ASSERT_EQ(slides.count, 6);
    // Pairs are found on the opened bevel, where the copies differ.
    for (const VertexSlide& slide : slides) {
        ASSERT_NE(slide.vertex->mirrorPartner, nullptr);
        EXPECT_NE(slide.vertex->mirrorPartner, slide.vertex);
    }
}
