#include "core/ListNormals.h"
#include "support/FaceFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

TEST(ListNormals, NormalOfPointList)
{
    FaceFixture f;
    struct Case {
        std::initializer_list<XY> points;
        Point3D expected;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, {0, 1, 0}},           // d x (0, 0, 1) = (0, -1, 0), turned up
        {{{0, 0}, {0, 1}}, {0, 0, -1}},          // auxiliary axis x: d x a = (0, 0, -1)
        {{{0, 0}, {1, 0}, {2, 0}}, {0, 1, 0}},   // collinear
        // (p0 - p1) x (p2 - p1): a counter-clockwise turn points down z.
        {{{0, 0}, {1, 0}, {1, 1}}, {0, 0, -1}},
        // A zigzag whose turns cancel: the last turn decides.
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {0, 0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_POINT_NEAR(normalOfPointList(f.loop(c.points)), c.expected);

    Array<Vertex*> one = f.loop({{3, 3}});
    one[0]->setNormal(Point3D(0, -1, 0));
    EXPECT_POINT_NEAR(normalOfPointList(one), Point3D(0, -1, 0)); // as it is
    EXPECT_POINT_NEAR(normalOfPointList(Array<Vertex*>()), Point3D(0, 1, 0));

    // A loop in the plane y = 0 facing down is turned to face up.
    Array<Vertex*> floor;
    floor.append(f.vertex(0, 0, 0));
    floor.append(f.vertex(0, 0, 1));
    floor.append(f.vertex(1, 0, 1));
    EXPECT_POINT_NEAR(normalOfPointList(floor), Point3D(0, 1, 0));
}

TEST(ListNormals, AverageNormalOfFaces)
{
    Face up, down, flat;
    up.normal.setCoordinates(0, 0, 1);
    down.normal.setCoordinates(0, 0, -1);
    Array<Face*> faces;
    faces.append(&up);
    faces.append(&down);
    EXPECT_POINT_NEAR(averageNormalOfFaces(faces), Point3D(0, 0, -1)); // the last face wins

    Face side;
    side.normal.setCoordinates(0, 1, 0);
    faces.append(&side);
    EXPECT_POINT_NEAR(averageNormalOfFaces(faces), Point3D(0, 1, 0));

    Array<Face*> degenerate;
    degenerate.append(&flat);
    EXPECT_POINT_NEAR(averageNormalOfFaces(degenerate), Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(averageNormalOfFaces(Array<Face*>()), Point3D(0, 0, 0));
}

TEST(ListNormals, AverageNormalOfEdges)
{
    FaceFixture f;
    Face a, b;
    a.normal.setCoordinates(0, 0, 1);
    b.normal.setCoordinates(0, 1, 0);
    Edge inner(f.vertex(0, 0), f.vertex(1, 0));
    inner.faces.append(&a);
    inner.faces.append(&b);
    Array<Edge*> one;
    one.append(&inner);
    EXPECT_POINT_NEAR(averageNormalOfEdges(one), Point3D(0, 0.70710678f, 0.70710678f));

    // A border loop in the plane z = 0: the crosses with the first edge.
    Array<Vertex*> corners = f.loop({{0, 0}, {2, 0}, {2, 1}, {1, 3}});
    Array<Edge*> border;
    for (int i = 0; i < 4; ++i) {
        f.edges.emplace_back(corners[i], corners[(i + 1) % 4]);
        border.append(&f.edges.back());
    }
    const Point3D n = averageNormalOfEdges(border);
    EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
}

TEST(ListNormals, VertexNormalFromItsFaces)
{
    Face a, b;
    a.normal.setCoordinates(1, 0, 0);
    b.normal.setCoordinates(0, 1, 0);
    Vertex v;
    v.faces.append(&a);
    v.faces.append(&b);
    v.updateNormalFromFaces();
    EXPECT_POINT_NEAR(v.normalVector(), Point3D(0.70710678f, 0.70710678f, 0));
    b.normal.setCoordinates(-1, 0, 0);
    v.updateNormalFromFaces();
    EXPECT_POINT_NEAR(v.normalVector(), Point3D(0, 0, 0));
}
