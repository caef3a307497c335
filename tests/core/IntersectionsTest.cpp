// Rays, lines and segments against planes and triangles; distances.
#include "core/Intersections.h"
#include "core/ObjectPool.h"

#include "support/FaceFixtures.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An edge between two fresh points; the vertices live as long as the fixture.
struct Segment {
    // Members are built in declaration order, so both vertices exist before the edge is given
    // their addresses. Whatever uses the edge must finish before the Segment goes out of scope.
    Vertex a, b;
    Edge edge;
    Segment(const Point3D& from, const Point3D& to)
        : a(from)
        , b(to)
        , edge(&a, &b)
    {
    }
};

} // namespace

// A hit is origin + t * direction, with t counted in lengths of the direction; u is the weight of
// c1 and v that of c2. The ray counts as a whole line: from z = -2 heading down, the triangle at z
// = 0 is reached at t = -2 and still reported.
TEST(Intersections, RayAgainstTriangle)
{
    const Point3D c0(0, 0, 0), c1(1, 0, 0), c2(0, 1, 0);
    struct Case {
        const char* name;
        Point3D origin, direction;
        bool hit;
        float t, u, v;
    };
    const Case cases[] = {
        { "through the inside", { 0.25f, 0.25f, 1 }, { 0, 0, -1 }, true, 1, 0.25f, 0.25f },
        { "through corner 0", { 0, 0, 1 }, { 0, 0, -1 }, true, 1, 0, 0 },
        { "triangle behind the origin", { 0.25f, 0.25f, -2 }, { 0, 0, -1 }, true, -2, 0.25f, 0.25f },
        { "from the back side", { 0.25f, 0.5f, -1 }, { 0, 0, 1 }, true, 1, 0.25f, 0.5f },
        { "parallel above", { 0, 0, 1 }, { 1, 0, 0 }, false, 0, 0, 0 },
        { "parallel below", { 0.2f, 0.2f, -1 }, { 0, 1, 0 }, false, 0, 0, 0 },
        { "beside it", { 2, 2, 1 }, { 0, 0, -1 }, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the expected values is 99, so a hit that leaves an output unwritten fails the
        // checks below. After a miss the outputs are not looked at.
        float t = 99, u = 99, v = 99;
        ASSERT_EQ(intersectRayTriangle(c.origin, c.direction, c0, c1, c2, t, u, v), c.hit);
        if (!c.hit)
            continue;
        EXPECT_NEAR(t, c.t, 1e-6);
        EXPECT_NEAR(u, c.u, 1e-6);
        EXPECT_NEAR(v, c.v, 1e-6);
    }
}

TEST(Intersections, EdgeAndLineAgainstPlanes)
{
    Vertex out;
    // The plane z = 1, its normal not of unit length: the whole line counts.
    Segment below({ 0, 0, 0 }, { 0, 0, 0.5f });
    // The arguments are the normal, then a point on the plane: 2 * (z - 1) = 0 gives z = 1. The
    // edge ends at z = 0.5, so the meeting point lies at twice its length.
    ASSERT_TRUE(intersectEdgeWithPlane({ 0, 0, 2 }, { 5, 5, 1 }, below.edge, out));
    EXPECT_POINT_NEAR(out, { 0, 0, 1 });
    // The edge climbs 1e-10 over a length of 1 and would meet z = 1 only some 1e10 lengths away.
    // Such a slope has to count as parallel, though it is not exactly zero.
    Segment level({ 0, 0, 0 }, { 1, 0, 1e-10f });
    EXPECT_FALSE(intersectEdgeWithPlane({ 0, 0, 1 }, { 0, 0, 1 }, level.edge, out));
    Segment zeroNormal({ 0, 0, 0 }, { 0, 0, 1 });
    EXPECT_FALSE(intersectEdgeWithPlane({ 0, 0, 0 }, { 0, 0, 1 }, zeroNormal.edge, out));

    Point3D hit;
    const Point3D a(0, 0, 1), b(1, 0, 1), c(0, 1, 1);
    ASSERT_TRUE(intersectLineWithPlane({ 2, 3, 0 }, { 2, 3, 5 }, a, b, c, hit));
    EXPECT_POINT_NEAR(hit, { 2, 3, 1 });
    // The two points only fix the line. From z = 5 to z = 6 the plane z = 1 lies four lengths
    // behind the first point, and the answer is the same as for the line before.
    ASSERT_TRUE(intersectLineWithPlane({ 2, 3, 5 }, { 2, 3, 6 }, a, b, c, hit));
    EXPECT_POINT_NEAR(hit, { 2, 3, 1 });
    EXPECT_FALSE(intersectLineWithPlane({ 0, 0, 0 }, { 1, 1, 0 }, a, b, c, hit));
    EXPECT_FALSE(intersectLineWithPlane({ 0, 0, 0 }, { 0, 0, 1 }, a, b, Point3D(2, 0, 1), hit))
        << "collinear plane points";
}

TEST(Intersections, EdgeAgainstTheFacePlaneIsASegmentTestOnly)
{
    FaceFixture fixture;
    Face square(fixture.loop({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }));
    Vertex out;
    // The edge passes through z = 0 at (5, 5), far from the unit square, and still hits: the
    // outline is not consulted.
    Segment farOutside({ 5, 5, -1 }, { 5, 5, 1 });
    ASSERT_TRUE(intersectEdgeWithFace(square, farOutside.edge, out));
    EXPECT_POINT_NEAR(out, { 5, 5, 0 });
    // Here the extent of the edge matters: stopping 0.001 short of the plane is a miss, while the
    // next edge, which ends exactly on it, is a hit.
    Segment justShort({ 0.5f, 0.5f, -2 }, { 0.5f, 0.5f, -0.001f });
    EXPECT_FALSE(intersectEdgeWithFace(square, justShort.edge, out));
    Segment endOnPlane({ 0.5f, 0.5f, -2 }, { 0.5f, 0.5f, 0 });
    EXPECT_TRUE(intersectEdgeWithFace(square, endOnPlane.edge, out));
    Segment parallel({ 0, 0, 1 }, { 1, 1, 1 });
    EXPECT_FALSE(intersectEdgeWithFace(square, parallel.edge, out));
    // Two corners span no plane, so even an edge that crosses z = 0 is refused.
    Face line(fixture.loop({ { 0, 0 }, { 1, 0 } }));
    EXPECT_FALSE(intersectEdgeWithFace(line, farOutside.edge, out));
}

TEST(Intersections, EdgeAgainstTheFaceTriangleReportsTheSideItLiesOn)
{
    FaceFixture fixture;
    Face triangle(fixture.loop({ { 0, 0 }, { 2, 0 }, { 0, 2 } }));
    triangle.updateNormal();
    struct Case {
        const char* name;
        float x, y;
        bool inside;
        int side;
    };
    // Side i runs from corner i to the next one, wrapping round: (1, 1) is halfway between (2, 0)
    // and (0, 2), hence side 1. A point on a side is not inside. Both "inside" and "outside" give
    // -1, so the number has to be read together with the returned value.
    const Case cases[] = {
        { "inside", 0.5f, 0.5f, true, -1 },
        { "on side c0-c1", 1, 0, false, 0 },
        { "on side c1-c2", 1, 1, false, 1 },
        { "on side c2-c0", 0, 1, false, 2 },
        { "outside", 3, 3, false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment crossing({ c.x, c.y, -1 }, { c.x, c.y, 1 });
        Vertex out;
        EXPECT_EQ(intersectEdgeWithFaceTriangle(triangle, crossing.edge, out), c.inside);
        EXPECT_EQ(out.number, c.side);
        // The point is checked in each case, also where the function returns false: for "outside"
        // it is still (3, 3, 0).
        EXPECT_POINT_NEAR(out, { c.x, c.y, 0 });
        EXPECT_EQ(edgeCrossesFacePlane(triangle, crossing.edge, out), c.inside);
    }
    // Both ends strictly above the plane: rejected before the triangle test.
    Segment above({ 0.5f, 0.5f, 1 }, { 0.5f, 0.5f, 2 });
    Vertex out;
    // The triangle test takes the edge as a whole line, so an edge from z = 1 to z = 2 still meets
    // the triangle at z = 0. Only edgeCrossesFacePlane looks at where the ends lie.
    EXPECT_TRUE(intersectEdgeWithFaceTriangle(triangle, above.edge, out));
    EXPECT_FALSE(edgeCrossesFacePlane(triangle, above.edge, out));
    // An end at z = 0 is not strictly above the plane, so this edge gets past the early rejection
    // and on to the triangle test.
    Segment touching({ 0.5f, 0.5f, 0 }, { 0.5f, 0.5f, 2 });
    EXPECT_TRUE(edgeCrossesFacePlane(triangle, touching.edge, out));
    // A degenerate face normal divides by nothing: the point stays finite.
    Face flat(fixture.loop({ { 0, 0 }, { 1, 0 }, { 2, 0 } }));
    EXPECT_FALSE(intersectEdgeWithFaceTriangle(flat, touching.edge, out));
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
}

TEST(Intersections, EdgeAgainstTheTrianglesOfAFaceWithAHole)
{
    FaceFixture fixture;
    Face face;
    fixture.squareWithHole(face);
    struct Case {
        const char* name;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        // Off the diagonals, which the triangulation may cut along.
        { "in the face", 0.4f, 0.2f, true },
        { "in the face beside the hole", 3.6f, 2.3f, true },
        { "in the hole", 2, 2, false },
        { "outside", 5, 5, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment crossing({ c.x, c.y, -1 }, { c.x, c.y, 1 });
        Vertex out;
        // The position of the crossing decides here: (2, 2) lies in the face's plane but in the
        // hole, and must miss. The assertion comes first because the point is compared only for a
        // hit.
        ASSERT_EQ(intersectEdgeWithFaceTriangles(face, crossing.edge, out), c.hit);
        if (c.hit) {
            EXPECT_POINT_NEAR(out, { c.x, c.y, 0 });
        }
    }
}

TEST(Intersections, ThreeFacePlanesMeetAtTheCubeCorner)
{
    InnerShape cube;
    mesh_fixtures::buildCube(cube);
    Face& bottom = *cube.faces[0];
    Face& top = *cube.faces[1];
    Face& front = *cube.faces[2];
    Face& left = *cube.faces[4];
    Point3D out;
    // The last argument shifts each plane outwards along its face's normal: with 1, the planes at
    // -1 move to -2, and the corner moves with them.
    EXPECT_POINT_NEAR(intersectThreeFacePlanes(out, bottom, front, left, 0), { -1, -1, -1 });
    EXPECT_POINT_NEAR(intersectThreeFacePlanes(out, bottom, front, left, 1), { -2, -2, -2 });
    // Filled with sevens so that the origin expected for parallel planes cannot be a leftover of
    // the calls above.
    out.setCoordinates(7, 7, 7);
    EXPECT_POINT_NEAR(intersectThreeFacePlanes(out, bottom, top, front, 0), { 0, 0, 0 }) << "two planes parallel";

    EXPECT_FLOAT_EQ(distanceFromFacePlane(bottom, top), 2);
    // These two faces share an edge, so their nearest corners are 0 apart. The expected 1 is the
    // distance from the middle of one face to the plane of the other.
    EXPECT_FLOAT_EQ(distanceFromFacePlane(front, left), 1);
}

TEST(Intersections, PointToLineAndSegment)
{
    Segment edge({ 0, 0, 0 }, { 2, 0, 0 });
    Segment point({ 1, 1, 1 }, { 1, 1, 1 });
    // The foot of the perpendicular is (5, 0, 0), past the end at x = 2, and still counts. The
    // segment version below stops at that end and gets sqrt(3 * 3 + 3 * 3) for the same point.
    EXPECT_FLOAT_EQ(distancePointToLine({ 5, 3, 0 }, edge.edge), 3);
    EXPECT_FLOAT_EQ(distancePointToLine({ 1, 4, 5 }, point.edge), 5) << "an edge without length is its point";

    struct Case {
        const char* name;
        const Edge* edge;
        Point3D p;
        float distance;
        Point3D closest;
    };
    const Case cases[] = {
        { "beside the middle", &edge.edge, { 1, 2, 0 }, 2, { 1, 0, 0 } },
        { "beyond the second end", &edge.edge, { 5, 3, 0 }, std::sqrt(18.0f), { 2, 0, 0 } },
        { "before the first end", &edge.edge, { -1, 0, 0 }, 1, { 0, 0, 0 } },
        { "on the segment", &edge.edge, { 0.5f, 0, 0 }, 0, { 0.5f, 0, 0 } },
        { "edge without length", &point.edge, { 1, 4, 5 }, 5, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3D closest(99, 99, 99);
        EXPECT_NEAR(distancePointToSegment(c.p, *c.edge, &closest), c.distance, 1e-5);
        EXPECT_POINT_NEAR(closest, c.closest);
        // The closest point is optional: passing null must not change the distance.
        EXPECT_NEAR(distancePointToSegment(c.p, *c.edge, nullptr), c.distance, 1e-5);
    }
}

TEST(Intersections, ClosestPointsBetweenEdges)
{
    struct Case {
        const char* name;
        Point3D p0, p1, q0, q1;
        float distance;
        Point3D onFirst, onSecond;
        bool writesDirection;
        Point3D direction;
    };
    // The direction runs from the point on the first edge to the point on the second, as (0, 0, 1)
    // for "skew". Side by side, many pairs are equally near, so the table pins the one chosen. The
    // tiny edges have a cross product of only 4e-8; if they were taken for parallel, the nearest
    // ends would give about 1.4e-4 instead of 0, well beyond the tolerance.
    const Case cases[] = {
        { "crossing", { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 1, 0 }, 0, { 0, 0, 0 }, { 0, 0, 0 }, true,
            { 0, 0, 0 } },
        { "skew", { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 1 }, { 0, 1, 1 }, 1, { 0, 0, 0 }, { 0, 0, 1 }, true,
            { 0, 0, 1 } },
        { "parallel side by side: the first edge's far end", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, 1,
            { 1, 0, 0 }, { 1, 1, 0 }, true, { 0, 1, 0 } },
        { "parallel apart: the nearer ends, first edge tested first", { 0, 0, 0 }, { 1, 0, 0 }, { 3, 1, 0 },
            { 4, 1, 0 }, std::sqrt(5.0f), { 1, 0, 0 }, { 3, 1, 0 }, false, {} },
        { "nearest to an end of the second", { 0, 0, 0 }, { 4, 0, 0 }, { 2, 1, 0 }, { 2, 3, 0 }, 1, { 2, 0, 0 },
            { 2, 1, 0 }, false, {} },
        { "tiny crossing edges are not parallel", { -1e-4f, 0, 0 }, { 1e-4f, 0, 0 }, { 0, -1e-4f, 0 }, { 0, 1e-4f, 0 },
            0, { 0, 0, 0 }, { 0, 0, 0 }, true, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment first(c.p0, c.p1);
        Segment second(c.q0, c.q1);
        // Where the table says the direction is not written, these nines must still be there
        // afterwards.
        Point3D direction(9, 9, 9), onFirst, onSecond;
        EXPECT_NEAR(
            closestPointsBetweenEdges(first.edge, second.edge, direction, &onFirst, &onSecond), c.distance, 1e-6);
        EXPECT_POINT_NEAR(onFirst, c.onFirst);
        EXPECT_POINT_NEAR(onSecond, c.onSecond);
        EXPECT_POINT_NEAR(direction, c.writesDirection ? c.direction : Point3D(9, 9, 9));
        EXPECT_NEAR(closestPointsBetweenEdges(first.edge, second.edge, direction, nullptr, nullptr), c.distance, 1e-6);
    }

    Segment edge({ 0, 0, 0 }, { 1, 0, 0 });
    Segment point({ 2, 2, 2 }, { 2, 2, 2 });
    Point3D direction(9, 9, 9), onFirst(9, 9, 9), onSecond(9, 9, 9);
    // An edge without length is refused in either position with -1, which no distance can be. The
    // checks after both calls show that neither touched the outputs.
    EXPECT_EQ(closestPointsBetweenEdges(edge.edge, point.edge, direction, &onFirst, &onSecond), -1);
    EXPECT_EQ(closestPointsBetweenEdges(point.edge, edge.edge, direction, &onFirst, &onSecond), -1);
    EXPECT_POINT_NEAR(direction, { 9, 9, 9 });
    EXPECT_POINT_NEAR(onFirst, { 9, 9, 9 });
}
