// Lathe and straight extrusion: counts, shared axis vertices, full and
// partial turns, caps that agree with the walls, and the clamped options.
#include "scene/Primitives.h"
#include "support/CurveFixtures.h"
#include "support/MeshFixtures.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

using curve_fixtures::buildChain;
using mesh_fixtures::facesWithCorners;
using namespace mesh_soundness;

namespace {

// Options for a turn about the Y axis through the origin. The 0.01 is the merge tolerance, and it
// is the same for each lathe built through this helper.
LatheOptions aboutY(int sections, float degrees, bool capEnds)
{
    return LatheOptions { sections, degrees, Point3D(0, 0, 0), Point3D(0, 1, 0), 0.01f, capEnds };
}

// A single quad in the plane y = 0; facing +Y, or -Y when down.
void buildQuad(InnerShape& mesh, bool down)
{
    mesh_fixtures::addVertex(mesh, -1, 0, -1);
    mesh_fixtures::addVertex(mesh, 1, 0, -1);
    mesh_fixtures::addVertex(mesh, 1, 0, 1);
    mesh_fixtures::addVertex(mesh, -1, 0, 1);
    // The four vertices are the same either way and only the corner order changes. 0, 1, 2 gives
    // (2, 0, 0) cross (0, 0, 2) = (0, -4, 0), which faces down; the reverse order faces up.
    if (down)
        mesh_fixtures::addFace(mesh, { 0, 1, 2, 3 });
    else
        mesh_fixtures::addFace(mesh, { 3, 2, 1, 0 });
    // Must come after the face is added, since the extrusions below use the edges for their walls
    // and the normal for their direction.
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

} // namespace

TEST(Lathe, AStraightProfileTurnedFullyIsAnOpenTubeOrWithCapsAClosedOne)
{
    InnerShape profile;
    // Downward, so that the walls face outward.
    buildChain(profile, { Point3D(1, 1, 0), Point3D(1, 0, 0) }, false);
    Lathe tube(profile, aboutY(8, 360, false));
    EXPECT_EQ(tube.name, String("Lathe"));
    // Two profile points in 8 columns give 16 vertices, and one profile edge over 8 sections gives
    // 8 quads. The last section joins back to the first column, so no ninth column appears.
    EXPECT_EQ(tube.vertices.count, 16);
    EXPECT_EQ(tube.faces.count, 8);
    EXPECT_EQ(facesWithCorners(tube, 4), 8);
    EXPECT_TRUE(consistentlyWound(tube, false));

    Lathe closed(profile, aboutY(8, 360, true));
    // The caps reuse the ring vertices: the count stays at 16 while the faces grow from 8 to 10,
    // the two new ones having 8 corners each.
    EXPECT_EQ(closed.vertices.count, 16);
    ASSERT_EQ(closed.faces.count, 10);
    EXPECT_EQ(facesWithCorners(closed, 8), 2);
    EXPECT_TRUE(consistentlyWound(closed, true)) << "the caps agree with the walls";
    EXPECT_GT(signedVolume(closed), 0);

    InnerShape upward;
    // Running the profile the other way turns the walls over, so the caps have to turn with them.
    // Only their agreement is asked here, not the sign of the volume.
    buildChain(upward, { Point3D(1, 0, 0), Point3D(1, 1, 0) }, false);
    Lathe inward(upward, aboutY(8, 360, true));
    EXPECT_TRUE(consistentlyWound(inward, true)) << "whichever way the profile runs";
}

TEST(Lathe, AProfileStartingOnTheAxisSharesThatVertex)
{
    InnerShape profile;
    buildChain(profile, { Point3D(0, 1, 0), Point3D(1, 0, 0) }, false);
    Lathe cone(profile, aboutY(8, 360, true));
    // One shared vertex on the axis plus a ring of 8. The quads that touch the shared vertex
    // shrink to triangles.
    EXPECT_EQ(cone.vertices.count, 9);
    EXPECT_EQ(facesWithCorners(cone, 3), 8);
    EXPECT_EQ(facesWithCorners(cone, 8), 1) << "the ring of one vertex gets no cap";
    EXPECT_TRUE(consistentlyWound(cone, true));

    InnerShape onAxis;
    buildChain(onAxis, { Point3D(0, 0, 0), Point3D(0, 1, 0) }, false);
    Lathe line(onAxis, aboutY(6, 360, false));
    EXPECT_EQ(line.faces.count, 0) << "an edge on the axis sweeps no area";
}

TEST(Lathe, PartialTurnsKeepTheirLastColumnAndLargeOnesCloseTheTurn)
{
    InnerShape profile;
    buildChain(profile, { Point3D(1, 1, 0), Point3D(1, 0, 0) }, false);
    struct Case {
        int sections;
        float degrees;
        int vertices;
        int faces;
    };
    // Each column has two vertices. A partial turn has one column more than sections, so 3
    // sections over 90 degrees give 4 columns, 8 vertices and 3 faces. A full turn has as many
    // columns as sections, with at least two, and 400 degrees counts as full.
    const Case cases[] = {
        { 3, 90, 8, 3 },
        { 8, 400, 16, 8 },
        { 8, 0, 16, 8 }, // no angle at all: a full turn
        { 8, -30, 16, 8 },
        { 1, 360, 4, 2 }, // a full turn needs two columns
        { 0, 90, 4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, " << c.degrees << " degrees");
        Lathe lathe(profile, aboutY(c.sections, c.degrees, false));
        EXPECT_EQ(lathe.vertices.count, c.vertices);
        EXPECT_EQ(lathe.faces.count, c.faces);
        EXPECT_TRUE(realFaces(lathe));
    }
    Lathe quarter(profile, aboutY(3, 90, false));
    // Vertices are stored column by column, so index 6 is the first profile point of column 3. It
    // moves from (1, 1, 0) to (0, 1, 1), which fixes the direction of turn as X towards Z.
    EXPECT_POINT_NEAR(*quarter.vertices[6], Point3D(0, 1, 1)) << "the last column a quarter turn on";
}

TEST(Lathe, AboutAnOffsetAxisAndAboutTwoEqualPoints)
{
    InnerShape profile;
    buildChain(profile, { Point3D(3, 1, 0), Point3D(3, 0, 0) }, false);
    LatheOptions offsetAxis { 4, 360, Point3D(2, 0, 0), Point3D(2, 1, 0), 0.01f, false };
    Lathe around(profile, offsetAxis);
    // Index 2 is the first point of the second column, a quarter turn on. The profile stands 1
    // away from the axis at x = 2, so (3, 1, 0) lands on (2, 1, 1).
    EXPECT_POINT_NEAR(*around.vertices[2], Point3D(2, 1, 1));

    // Two equal points give no direction, yet the result has to match the offset axis above.
    LatheOptions noAxis { 4, 360, Point3D(2, 0, 0), Point3D(2, 0, 0), 0.01f, false };
    Lathe same(profile, noAxis);
    EXPECT_POINT_NEAR(*same.vertices[2], Point3D(2, 1, 1)) << "the Y axis through the point";
}

TEST(StraightExtrude, AQuadInSectionsIsAClosedBox)
{
    InnerShape quad;
    buildQuad(quad, false);
    StraightExtrude box(quad, ExtrusionOptions { 2, 2, 1 });
    EXPECT_EQ(box.name, String("Extrusion"));
    // Two sections make three layers of 4 vertices, which is 12. The faces are 4 walls for each of
    // 2 sections plus 2 caps, which is 10.
    EXPECT_EQ(box.vertices.count, 12);
    EXPECT_EQ(box.faces.count, 10);
    EXPECT_TRUE(consistentlyWound(box, true));
    EXPECT_GT(signedVolume(box), 0);
    EXPECT_POINT_NEAR(box.axisOrigin(), Point3D(0, 1, 0));

    InnerShape down;
    buildQuad(down, true);
    StraightExtrude reversed(down, ExtrusionOptions { 2, 1, 1 });
    EXPECT_TRUE(consistentlyWound(reversed, true));
    EXPECT_GT(signedVolume(reversed), 0) << "swept against its face, still facing out";

    // Axis 3 follows the face's normal, which points down for this quad, so a height of 2 has to
    // reach y = -2.
    StraightExtrude alongNormal(down, ExtrusionOptions { 2, 1, 3 });
    Point3D low = *alongNormal.vertices[0];
    for (const Vertex* vertex : alongNormal.vertices)
        low = componentMin(low, *vertex);
    EXPECT_FLOAT_EQ(low.y, -2) << "along the face's normal";
    EXPECT_GT(signedVolume(alongNormal), 0);
}

TEST(StraightExtrude, CurvesGiveRibbonsAndClosedMeshesOnlyCaps)
{
    InnerShape curve;
    buildChain(curve, { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 0, 1) }, false);
    StraightExtrude ribbon(curve, ExtrusionOptions { 1, 3, 1 });
    // Three points in four layers give 12 vertices, and two edges over three sections give 6
    // quads.
    EXPECT_EQ(ribbon.vertices.count, 12);
    EXPECT_EQ(ribbon.faces.count, 6);
    EXPECT_TRUE(consistentlyWound(ribbon, false));

    InnerShape cube;
    mesh_fixtures::buildCube(cube);
    StraightExtrude caps(cube, ExtrusionOptions { 1, 2, 0 });
    // A closed cube has no border edge to raise a wall from, so only two copies remain: 2 x 8
    // vertices and 2 x 6 faces. Despite the two sections there is no middle layer.
    EXPECT_EQ(caps.vertices.count, 16);
    EXPECT_EQ(caps.faces.count, 12);
}

TEST(StraightExtrude, AxesPastTheFourChoicesTakeTheNearest)
{
    InnerShape curve;
    buildChain(curve, { Point3D(0, 0, 0), Point3D(0, 0, 1) }, false);
    StraightExtrude below(curve, ExtrusionOptions { 1, 1, -5 });
    StraightExtrude alongX(curve, ExtrusionOptions { 1, 1, 0 });
    // Stops the test on a mismatch, because the loop below indexes both arrays with one counter.
    ASSERT_EQ(below.vertices.count, alongX.vertices.count);
    for (int i = 0; i < below.vertices.count; ++i)
        EXPECT_POINT_NEAR(*below.vertices[i], *alongX.vertices[i]);
    StraightExtrude above(curve, ExtrusionOptions { 1, 1, 9 });
    EXPECT_EQ(above.faces.count, 1) << "along the curve's normal";
}
