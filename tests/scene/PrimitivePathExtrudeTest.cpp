// Path extrusion: rings along open and closed paths, the start edge the
// profile stands across, scale and twist spread along the path, mitres at
// the bends, caps that agree with the walls, and profiles it refuses.
#include "scene/Primitives.h"
#include "support/CurveFixtures.h"
#include "support/MeshFixtures.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using curve_fixtures::buildChain;
using namespace mesh_soundness;

namespace {

// A square outline of half-width 1 in the plane y = 0, centred on the Y axis.
void buildSquareOutline(InnerShape& mesh)
{
    buildChain(mesh, { Point3D(-1, 0, -1), Point3D(1, 0, -1), Point3D(1, 0, 1), Point3D(-1, 0, 1) }, true);
}

PathExtrusionOptions plain(bool capEnds = false)
{
    return PathExtrusionOptions { 1, 0, capEnds };
}

Point3D ringCentre(const InnerShape& mesh, int ring, int width)
{
    Point3D sum;
    for (int i = 0; i < width; ++i)
        sum = sum.plus(*mesh.vertices[ring * width + i]);
    return sum.scaled(1.0f / float(width));
}

// The distance of the ring's first vertex from the ring's centre.
float ringSize(const InnerShape& mesh, int ring, int width)
{
    return static_cast<const Point3D&>(*mesh.vertices[ring * width]).distanceTo(ringCentre(mesh, ring, width));
}

// A straight path of count vertices up the Y axis, one apart, with the
// start edge (the one crossing y = 0, where the square stands) at start.
void buildStraightPath(InnerShape& path, int count, int start)
{
    for (int k = 0; k < count; ++k)
        path.addVertex(ObjectPool<Vertex>::create(0.0f, float(k - start) - 0.5f, 0.0f));
    for (int k = 0; k + 1 < count; ++k)
        path.addEdge(ObjectPool<Edge>::create(path.vertices[k], path.vertices[k + 1]));
    path.buildEdgesFromFaces();
}

} // namespace

TEST(PathExtrude, ASquareAlongAStraightPathGetsARingPerPathVertex)
{
    InnerShape profile;
    buildSquareOutline(profile);
    InnerShape path;
    buildChain(path, { Point3D(0, -1, 0), Point3D(0, 1, 0), Point3D(0, 3, 0) }, false);

    PathExtrude tube(profile, path.edges, plain());
    EXPECT_EQ(tube.name, String("Path Extrusion"));
    EXPECT_EQ(tube.vertices.count, 12);
    EXPECT_EQ(tube.faces.count, 8);
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_POINT_NEAR(ringCentre(tube, ring, 4), Point3D(0, -1 + 2.0f * ring, 0));
    EXPECT_TRUE(consistentlyWound(tube, false));

    PathExtrude capped(profile, path.edges, plain(true));
    EXPECT_EQ(capped.faces.count, 10);
    EXPECT_TRUE(consistentlyWound(capped, true)) << "the caps agree with the walls";
}

TEST(PathExtrude, ScaleAndTwistSpreadEvenlyAlongThePath)
{
    InnerShape profile;
    buildSquareOutline(profile);
    InnerShape path;
    buildChain(path, { Point3D(0, -1, 0), Point3D(0, 1, 0), Point3D(0, 3, 0) }, false);

    PathExtrude grown(profile, path.edges, PathExtrusionOptions { 4, 0, false });
    for (int ring = 0; ring < 3; ++ring) {
        const Point3D centre = ringCentre(grown, ring, 4);
        const float size = static_cast<const Point3D&>(*grown.vertices[ring * 4]).distanceTo(centre);
        EXPECT_NEAR(size, std::sqrt(2.0f) * std::pow(2.0f, ring), 1e-4) << "ring " << ring;
    }

    PathExtrude twisted(profile, path.edges, PathExtrusionOptions { 1, 90, false });
    for (int ring = 0; ring + 1 < 3; ++ring) {
        const Point3D a = twisted.vertices[ring * 4]->minus(Vertex(ringCentre(twisted, ring, 4)));
        const Point3D b = twisted.vertices[(ring + 1) * 4]->minus(Vertex(ringCentre(twisted, ring + 1, 4)));
        const double degrees = std::acos(a.normalized().dot(b.normalized())) * 180 / 3.14159265358979;
        EXPECT_NEAR(degrees, 30, 1e-3) << "ring " << ring;
    }
}

TEST(PathExtrude, ARightAngleBendStretchesTheCornerRingAlongTheMitre)
{
    InnerShape profile;
    buildSquareOutline(profile);
    InnerShape path;
    buildChain(path, { Point3D(0, -1, 0), Point3D(0, 1, 0), Point3D(2, 1, 0) }, false);
    PathExtrude bent(profile, path.edges, plain());
    ASSERT_EQ(bent.vertices.count, 12);
    const Point3D corner(0, 1, 0);
    const Point3D mitre = Point3D(1, -1, 0).normalized();
    for (int i = 0; i < 4; ++i) {
        const Point3D v = bent.vertices[4 + i]->minus(Vertex(corner));
        EXPECT_NEAR(std::fabs(v.dot(mitre)), std::sqrt(2.0f), 1e-4) << "1 / cos 45 of the unit half-width";
        EXPECT_NEAR(v.dot(Point3D(1, 1, 0).normalized()), 0, 1e-4) << "in the plane halfway between the segments";
    }
    // The walls of both legs stay their full width: the last ring stands
    // across the second leg.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fabs(bent.vertices[8 + i]->y - 1), 1, 1e-4);
    EXPECT_TRUE(consistentlyWound(bent, false));
}

TEST(PathExtrude, AClosedPathClosesTheTubeWithoutCaps)
{
    InnerShape profile;
    buildChain(profile,
        { Point3D(0, -0.5f, -3.5f), Point3D(0, 0.5f, -3.5f), Point3D(0, 0.5f, -2.5f), Point3D(0, -0.5f, -2.5f) }, true);
    InnerShape path;
    buildChain(path, { Point3D(-3, 0, -3), Point3D(3, 0, -3), Point3D(3, 0, 3), Point3D(-3, 0, 3) }, true);
    PathExtrude ring(profile, path.edges, plain(true));
    EXPECT_EQ(ring.vertices.count, 16);
    EXPECT_EQ(ring.faces.count, 16);
    EXPECT_TRUE(consistentlyWound(ring, true));
    EXPECT_TRUE(realFaces(ring));
}

TEST(PathExtrude, AProfileWithFacesIsCappedByThemAtBothEnds)
{
    InnerShape profile;
    mesh_fixtures::addVertex(profile, -1, 0, -1);
    mesh_fixtures::addVertex(profile, 1, 0, -1);
    mesh_fixtures::addVertex(profile, 1, 0, 1);
    mesh_fixtures::addVertex(profile, -1, 0, 1);
    mesh_fixtures::addVertex(profile, 0, 0, 0);
    mesh_fixtures::addFace(profile, { 0, 1, 4 });
    mesh_fixtures::addFace(profile, { 1, 2, 4 });
    mesh_fixtures::addFace(profile, { 2, 3, 4 });
    mesh_fixtures::addFace(profile, { 3, 0, 4 });
    profile.buildEdgesFromFaces();
    InnerShape path;
    buildChain(path, { Point3D(0, -1, 0), Point3D(0, 1, 0) }, false);

    PathExtrude capped(profile, path.edges, plain(true));
    EXPECT_EQ(capped.vertices.count, 10) << "two rings and the inner vertex at each end";
    EXPECT_EQ(capped.faces.count, 4 + 8);
    EXPECT_TRUE(consistentlyWound(capped, true));
    PathExtrude open(profile, path.edges, plain(false));
    EXPECT_EQ(open.vertices.count, 8) << "without caps the inner vertex takes no part";
}

TEST(PathExtrude, ClosedProfilesAndEmptyPathsBuildNothing)
{
    InnerShape cube;
    mesh_fixtures::buildCube(cube);
    InnerShape path;
    buildChain(path, { Point3D(0, -3, 0), Point3D(0, 3, 0) }, false);
    EXPECT_FALSE(PathExtrude::canSweep(cube, path.edges));
    PathExtrude none(cube, path.edges, plain(true));
    EXPECT_EQ(none.vertices.count, 0);
    EXPECT_EQ(none.faces.count, 0);

    InnerShape profile;
    buildSquareOutline(profile);
    EXPECT_FALSE(PathExtrude::canSweep(profile, Array<Edge*>()));
    EXPECT_TRUE(PathExtrude::canSweep(profile, path.edges));
}

TEST(PathExtrude, DegenerateScalesAndPathsGiveFiniteRings)
{
    InnerShape profile;
    buildSquareOutline(profile);
    InnerShape path;
    buildChain(
        path, { Point3D(0, -3, 0), Point3D(0, -1, 0), Point3D(0, 1, 0), Point3D(0, 1, 0), Point3D(0, -2, 0) }, false);
    for (float scale : { -2.0f, 0.0f, 1.0f }) {
        SCOPED_TRACE(scale);
        PathExtrude sweep(profile, path.edges, PathExtrusionOptions { scale, 45, true });
        EXPECT_EQ(sweep.vertices.count, 20);
        EXPECT_TRUE(allFinite(sweep));
    }
}

// Scale 0 shrinks the rings after the start ring to points and leaves the
// rings before it the profile's size; scales too small to spread as a root
// behave alike. Nothing grows past the profile or leaves the float range,
// wherever the profile stands on the path.
TEST(PathExtrude, AVanishingScaleShrinksTheRingsAfterTheStartToPoints)
{
    InnerShape profile;
    buildSquareOutline(profile);
    const float halfDiagonal = std::sqrt(2.0f);
    for (int start : { 0, 9, 17 }) {
        InnerShape path;
        buildStraightPath(path, 20, start);
        for (float scale : { 0.0f, 1e-9f, 1e-30f, std::numeric_limits<float>::denorm_min() }) {
            SCOPED_TRACE(::testing::Message() << "start " << start << " scale " << scale);
            PathExtrude sweep(profile, path.edges, PathExtrusionOptions { scale, 0, true });
            ASSERT_EQ(sweep.vertices.count, 80);
            EXPECT_TRUE(allFinite(sweep));
            for (const Vertex* vertex : sweep.vertices)
                ASSERT_LE(std::hypot(vertex->x, vertex->z), halfDiagonal + 1e-4f) << "within the profile's reach";
            for (int ring = 0; ring < 20; ++ring) {
                EXPECT_POINT_NEAR(ringCentre(sweep, ring, 4), Point3D(0, float(ring - start) - 0.5f, 0));
                EXPECT_NEAR(ringSize(sweep, ring, 4), ring <= start ? halfDiagonal : 0, 1e-4) << "ring " << ring;
            }
        }
    }
}

// An ordinary shrinking scale still spreads as a root from the start ring:
// the rings before it grow, and the last ring is the scale times the first.
TEST(PathExtrude, ASmallScaleStillSpreadsFromTheStartRing)
{
    InnerShape profile;
    buildSquareOutline(profile);
    InnerShape path;
    buildStraightPath(path, 20, 9);
    PathExtrude sweep(profile, path.edges, PathExtrusionOptions { 0.25f, 0, false });
    EXPECT_NEAR(ringSize(sweep, 9, 4), std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(ringSize(sweep, 0, 4), std::sqrt(2.0f) * std::pow(0.25f, -9.0f / 19), 1e-4);
    EXPECT_NEAR(ringSize(sweep, 19, 4) / ringSize(sweep, 0, 4), 0.25f, 1e-5);
}
