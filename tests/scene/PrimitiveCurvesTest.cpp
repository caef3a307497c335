// The curve and polygon primitives: circles, arcs and spirals, line
// segments and polygons through points, with their counts clamped where
// smaller ones would join a vertex to itself.
#include "scene/Primitives.h"
#include "support/CurveFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using curve_fixtures::PointList;

namespace {

// Sine and cosine of 45 degrees, for the middle point of the quarter arc.
const float kHalfRoot2 = std::sqrt(2.0f) / 2;

// Compares vertex identity, not position, so two separate vertices at one place pass, as does a
// mesh without edges.
bool noEdgeJoinsAVertexToItself(const InnerShape& mesh)
{
    for (const Edge* edge : mesh.edges)
        if (edge->vertex1 == edge->vertex2)
            return false;
    return true;
}

} // namespace

TEST(CurvePrimitives, CircleRunsCounterClockwiseSeenFromAbove)
{
    Circle ring(CircleOptions { 2, 4, false, false });
    EXPECT_EQ(ring.name, String("Line Segment"));
    EXPECT_EQ(ring.shadingMode(), kShadeFlat);
    ASSERT_EQ(ring.vertices.count, 4);
    EXPECT_POINT_NEAR(*ring.vertices[0], Point3D(2, 0, 0));
    // A quarter turn leads from +x to -z, which is counter-clockwise seen from +y and makes the
    // faces below point up.
    EXPECT_POINT_NEAR(*ring.vertices[1], Point3D(0, 0, -2));
    EXPECT_POINT_NEAR(*ring.vertices[2], Point3D(-2, 0, 0));
    EXPECT_POINT_NEAR(*ring.vertices[3], Point3D(0, 0, 2));
    EXPECT_EQ(ring.edges.count, 4);
    EXPECT_EQ(ring.faces.count, 0);

    Circle fan(CircleOptions { 2, 4, true, true });
    EXPECT_EQ(fan.name, String("Polygon"));
    ASSERT_EQ(fan.vertices.count, 5);
    // The centre is appended after the rim, so the rim keeps its indices 0 to 3.
    EXPECT_POINT_NEAR(*fan.vertices[4], Point3D(0, 0, 0));
    ASSERT_EQ(fan.faces.count, 4);
    for (const Face* face : fan.faces) {
        EXPECT_EQ(face->corners.count, 3);
        EXPECT_POINT_NEAR(face->normal, Point3D(0, 1, 0));
    }

    // Without the centre the disc is a single face with one corner per section, and its edges are
    // the rim alone.
    Circle disc(CircleOptions { 2, 6, true, false });
    ASSERT_EQ(disc.faces.count, 1);
    EXPECT_EQ(disc.faces[0]->corners.count, 6);
    EXPECT_POINT_NEAR(disc.faces[0]->normal, Point3D(0, 1, 0));
    EXPECT_EQ(disc.edges.count, 6);
}

TEST(CurvePrimitives, CirclesOfFewerThanThreeSidesGetThree)
{
    // One section would join a vertex to itself, and two would lay two edges between the same
    // pair, so anything below 3, negative counts included, becomes 3.
    for (int sections : { -4, 0, 1, 2 }) {
        SCOPED_TRACE(sections);
        Circle ring(CircleOptions { 1, sections, false, false });
        EXPECT_EQ(ring.vertices.count, 3);
        EXPECT_EQ(ring.edges.count, 3);
        EXPECT_TRUE(noEdgeJoinsAVertexToItself(ring));
        Circle disc(CircleOptions { 1, sections, true, false });
        ASSERT_EQ(disc.faces.count, 1);
        EXPECT_EQ(disc.faces[0]->corners.count, 3);
    }
}

TEST(CurvePrimitives, ArcTurnsItsShareOfTheDegreesPerSection)
{
    ArcSpiral arc(ArcOptions { 2, 2, 0, 90, 2 });
    EXPECT_EQ(arc.name, String("Line Segment"));
    ASSERT_EQ(arc.vertices.count, 3);
    EXPECT_POINT_NEAR(*arc.vertices[0], Point3D(2, 0, 0));
    // Each of the two sections turns 90 / 2 = 45 degrees. The arc runs from +x towards +z, the
    // opposite way round to Circle.
    EXPECT_POINT_NEAR(*arc.vertices[1], Point3D(2 * kHalfRoot2, 0, 2 * kHalfRoot2));
    EXPECT_POINT_NEAR(*arc.vertices[2], Point3D(0, 0, 2));
    EXPECT_EQ(arc.edges.count, 2);
    EXPECT_EQ(arc.faces.count, 0);

    ArcSpiral spiral(ArcOptions { 1, 0, 3, 270, 5 });
    ASSERT_EQ(spiral.vertices.count, 6);
    // Radius goes from 1 to 0 while height goes from 0 to 3, so the end lies on the axis whatever
    // the angle. Five sections need six vertices.
    EXPECT_POINT_NEAR(*spiral.vertices.last(), Point3D(0, 3, 0));

    ArcSpiral turn(ArcOptions { 1, 1, 0, 360, 4 });
    EXPECT_EQ(turn.vertices.count, 5) << "a full turn keeps its two ends apart";
    EXPECT_EQ(turn.edges.count, 4);
    EXPECT_POINT_NEAR(*turn.vertices[0], *turn.vertices[4]);

    // The degrees are divided by the number of sections, so 0 has to be raised before that
    // division.
    ArcSpiral none(ArcOptions { 1, 1, 0, 90, 0 });
    EXPECT_EQ(none.vertices.count, 2) << "0 sections count as 1";
}

TEST(CurvePrimitives, LineSegmentsJoinPointsMetAgain)
{
    const Point3D a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        int segments;
        int vertices;
        int edges;
    };
    for (const Case& k : { Case { 1, 3, 3 }, Case { 2, 6, 6 }, Case { 0, 3, 3 } }) {
        SCOPED_TRACE(k.segments);
        PointList points { a, b, c };
        // The closing list holds four entries, but the last is the first vertex again. With 2
        // segments per side, 3 * 2 = 6 vertices come out; without joining the ends there would be
        // 7.
        Array<Vertex*> closing = points.list;
        closing.append(points.list[0]);
        Lineseg outline(closing, k.segments);
        EXPECT_EQ(outline.name, String("Line Segment"));
        EXPECT_EQ(outline.vertices.count, k.vertices);
        EXPECT_EQ(outline.edges.count, k.edges);
        EXPECT_EQ(outline.faces.count, 0);
        for (const Vertex* vertex : outline.vertices) {
            // In a closed outline every vertex ends exactly two edges; an open one would have two
            // vertices with a single edge.
            int ends = 0;
            for (const Edge* edge : outline.edges)
                ends += edge->hasVertex(vertex) ? 1 : 0;
            EXPECT_EQ(ends, 2) << "a closed outline";
        }
    }
    PointList points { a, b };
    Lineseg line(points.list, 4);
    ASSERT_EQ(line.vertices.count, 5);
    EXPECT_EQ(line.edges.count, 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_POINT_NEAR(*line.vertices[i], Point3D(0.5f * i, 0, 0));
}

TEST(CurvePrimitives, LineSegmentsSkipAPointWhereTheLastOneStands)
{
    // The repeats are separate vertices at equal positions, so they must be found by position. One
    // span from 0 to 1 remains, and its 3 segments need 4 vertices.
    PointList points { Point3D(0, 0, 0), Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 0, 0) };
    Lineseg line(points.list, 3);
    EXPECT_EQ(line.vertices.count, 4);
    EXPECT_EQ(line.edges.count, 3);
    EXPECT_TRUE(noEdgeJoinsAVertexToItself(line));

    Array<Vertex*> twice;
    twice.append(points.list[0]);
    twice.append(points.list[0]);
    // Here the very same vertex comes twice: the point is kept once and no edge is made.
    Lineseg same(twice, 1);
    EXPECT_EQ(same.vertices.count, 1);
    EXPECT_EQ(same.edges.count, 0);

    Lineseg empty(Array<Vertex*>(), 1);
    EXPECT_EQ(empty.vertices.count, 0);
}

TEST(CurvePrimitives, PolygonDividesEachSideOfOneFace)
{
    const Point3D a(0, 0, 0), b(3, 0, 0), c(0, 0, -3);
    PointList points { a, b, c };
    SPolygon triangle(points.list, 1);
    EXPECT_EQ(triangle.name, String("Polygon"));
    EXPECT_EQ(triangle.shadingMode(), kShadeFlat);
    ASSERT_EQ(triangle.faces.count, 1);
    EXPECT_EQ(triangle.faces[0]->corners.count, 3);
    ASSERT_EQ(triangle.edges.count, 3);
    for (const Edge* edge : triangle.edges) {
        // A lone polygon borders nothing, so each edge has one face and carries the border flag.
        EXPECT_EQ(edge->faces.count, 1);
        EXPECT_TRUE(edge->hasFlag(kBorder)) << "subdivision keeps the outline by it";
    }

    SPolygon divided(points.list, 3);
    ASSERT_EQ(divided.faces.count, 1);
    // Three sides of three parts give nine corners. Corner 0 is a, 3 is b and 6 is c, so corner 1
    // is a third of the way to b, and corner 8 is the last step from c back to a.
    EXPECT_EQ(divided.faces[0]->corners.count, 9);
    EXPECT_EQ(divided.vertices.count, 9);
    EXPECT_POINT_NEAR(*divided.faces[0]->corners[1].vertex, Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(*divided.faces[0]->corners[8].vertex, Point3D(0, 0, -1)) << "the closing side too";
}

TEST(CurvePrimitives, PolygonLeavesOutRepeatedPointsAndNeedsThree)
{
    const Point3D a(0, 0, 0), b(1, 0, 0), c(0, 0, -1);
    // Dropping the neighbouring b and the closing a leaves three points, and two parts per side
    // make six corners.
    PointList repeated { a, b, b, c, a };
    SPolygon triangle(repeated.list, 2);
    ASSERT_EQ(triangle.faces.count, 1);
    EXPECT_EQ(triangle.faces[0]->corners.count, 6);

    // Without the closing a only two points are left, too few for a face, so the mesh stays empty
    // and holds no stray vertices either.
    PointList two { a, b, a };
    SPolygon none(two.list, 3);
    EXPECT_EQ(none.faces.count, 0);
    EXPECT_EQ(none.vertices.count, 0);
}
