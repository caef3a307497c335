// Planar texture coordinates: the fit into the unit square, shared vertices,
// holes, empty lists and faces without horizontal size.
#include "scene/PlanarUVs.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

// The cube [-1, 1]^3 scaled to the unit cube centred at the origin.
void buildUnitCube(InnerShape& mesh)
{
    // Halving moves the corners to -0.5 and 0.5, so every extent is 1 and the expected scale is
    // simply 1 / (1 + spacing).
    buildCube(mesh);
    for (Vertex* vertex : mesh.vertices)
        vertex->setCoordinates(vertex->x / 2, vertex->y / 2, vertex->z / 2);
}

} // namespace

TEST(PlanarUVs, UnitCubeFitsTheSquareWithTheLayoutMargin)
{
    SettingsGuard guard;
    coreSettings().layoutSpacing = 0.01f;
    InnerShape cube;
    buildUnitCube(cube);
    assignPlanarUvs(cube.faces);
    // With a spacing of 0.01 this is about 0.495, so u and v run from about 0.005 to 0.995.
    const float half = 0.5f / 1.01f;
    for (const Face* face : cube.faces) {
        for (const FaceCorner& corner : face->corners) {
            const Vertex& p = *corner.vertex;
            EXPECT_NEAR(corner.u, 0.5f + (p.x > 0 ? half : -half), 1e-6f);
            // Z runs against v.
            EXPECT_NEAR(corner.v, 0.5f + (p.z > 0 ? -half : half), 1e-6f);
            // Unlike u and v, w is centred on 0: height is scaled but not shifted by 0.5.
            EXPECT_NEAR(corner.w, p.y > 0 ? half : -half, 1e-6f);
        }
    }
}

TEST(PlanarUVs, WiderExtentDecidesTheScaleAndSpacingWidensTheMargin)
{
    SettingsGuard guard;
    coreSettings().layoutSpacing = 0.25f;
    InnerShape mesh;
    addVertex(mesh, -2, 3, -1);
    addVertex(mesh, 2, 3, -1);
    addVertex(mesh, 2, 5, 1);
    addFace(mesh, {0, 1, 2});
    assignPlanarUvs(mesh.faces);
    const FaceCorner* c = mesh.faces[0]->corners.items;
    // The x extent of 4 beats the z extent of 2, so the scale is 1 / 5 = 0.2 for all axes, which
    // keeps the proportions. Corner 0 lands on u = 0.1 and v = 0.7; its height of 3, one below the
    // middle of 3 and 5, gives w = -0.2.
    const float scale = 1.0f / (4 * 1.25f);
    EXPECT_NEAR(c[0].u, 0.5f - 2 * scale, 1e-6f);
    EXPECT_NEAR(c[1].u, 0.5f + 2 * scale, 1e-6f);
    EXPECT_NEAR(c[0].v, 0.5f + 1 * scale, 1e-6f);
    EXPECT_NEAR(c[2].v, 0.5f - 1 * scale, 1e-6f);
    EXPECT_NEAR(c[0].w, -1 * scale, 1e-6f);
    EXPECT_NEAR(c[2].w, 1 * scale, 1e-6f);
}

TEST(PlanarUVs, HolesAreProjectedWithTheirFace)
{
    InnerShape mesh;
    addVertex(mesh, -1, 0, -1);
    addVertex(mesh, 1, 0, -1);
    addVertex(mesh, 1, 0, 1);
    addVertex(mesh, -1, 0, 1);
    Vertex* inner = addVertex(mesh, 0.5f, 0, 0.5f);
    Face* face = addFace(mesh, {0, 1, 2, 3});
    Face hole;
    hole.addVertex(inner);
    face->holes.append(hole);
    assignPlanarUvs(mesh.faces);
    // The list holds faces by value, so the projected corner is read from the face's own entry and
    // not from the local hole.
    const FaceCorner& corner = face->holes[0].corners[0];
    // This test leaves the spacing as it finds it, so the expected scale is worked out from the
    // current setting. The outline is 2 wide on both axes.
    const float scale = 1.0f / (2 * (1 + coreSettings().layoutSpacing));
    EXPECT_NEAR(corner.u, 0.5f + 0.5f * scale, 1e-6f);
    EXPECT_NEAR(corner.v, 0.5f - 0.5f * scale, 1e-6f);
}

TEST(PlanarUVs, EmptyListChangesNothing)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 0, 1);
    Face* face = addFace(mesh, {0, 1, 2});
    // A value of 7 lies outside the unit square, so no projection could produce it by chance.
    face->corners[1].u = 7;
    assignPlanarUvs(Array<Face*>());
    EXPECT_EQ(face->corners[1].u, 7);
}

// A vertical segment (or a hostile spacing of -1) has no horizontal size to
// divide by: every corner lands on the centre, finite.
TEST(PlanarUVs, NoHorizontalSizeLandsOnTheCentre)
{
    struct Case {
        const char* what;
        float spacing;
        float x1;
    };
    // Both cases bring the divisor to 0: the first has no extent in x or z, the second has an
    // extent of 1 multiplied by 1 + -1.
    const Case cases[] = {{"vertical triangle", 0.01f, 0}, {"spacing of -1", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsGuard guard;
        coreSettings().layoutSpacing = c.spacing;
        InnerShape mesh;
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, c.x1, 1, 0);
        addVertex(mesh, 0, 2, 0);
        addFace(mesh, {0, 1, 2});
        assignPlanarUvs(mesh.faces);
        for (const FaceCorner& corner : mesh.faces[0]->corners) {
            // The exact comparisons also catch NaN, which equals nothing. Although the heights run
            // from 0 to 2, w is 0 as well, because it shares the scale.
            EXPECT_EQ(corner.u, 0.5f);
            EXPECT_EQ(corner.v, 0.5f);
            EXPECT_EQ(corner.w, 0.0f);
        }
    }
}
