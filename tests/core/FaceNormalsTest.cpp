#include "core/Face.h"
#include "support/FaceFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Point3D normalOf(FaceFixture& f, std::initializer_list<XY> points)
{
    Face face(f.loop(points));
    face.updateNormal();
    return face.normal;
}

// A counter-clockwise comb: a bar with narrow V notches cut from the top,
// each entered through chamfered corners. The notch bottoms are sharp
// reflex corners, so a normal that favours sharp corners turns over.
Face comb(FaceFixture& f, int notches)
{
    const float width = 4.0f * float(notches);
    Array<Vertex*> outline;
    outline.append(f.vertex(0, 0));
    outline.append(f.vertex(width, 0));
    outline.append(f.vertex(width, 4));
    for (int i = 0; i < notches; ++i) {
        const float x = width - 4.0f * float(i);
        const XY notch[] = {{x - 1, 4}, {x - 1.8f, 3.2f}, {x - 2, 0.5f}, {x - 2.2f, 3.2f}, {x - 3, 4}};
        for (const XY& p : notch)
            outline.append(f.vertex(p.x, p.y));
    }
    outline.append(f.vertex(0, 4));
    return Face(outline);
}

} // namespace

TEST(FaceNormals, OrientationFollowsTheCornerOrder)
{
    FaceFixture f;
    struct Case {
        std::vector<XY> loop;
        Point3D expected;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, {0, 0, 1}},
        {{{0, 0}, {0, 1}, {1, 0}}, {0, 0, -1}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1}},
        // The first three corners are collinear: the fourth still gives the normal.
        {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {0, 0, 1}},
        // Concave quad whose second corner is the reflex one.
        {{{2, 2}, {1, 1}, {0, 2}, {1, 0}}, {0, 0, 1}},
        {{{0, 0}, {2, 0}, {2, 2}, {1, 1.5f}, {0, 2}}, {0, 0, 1}},
        // Degenerate: every corner on one line.
        {{{0, 0}, {1, 0}, {2, 0}}, {0, 0, 0}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Face face;
        for (const XY& p : c.loop)
            face.addVertex(f.vertex(p.x, p.y));
        face.updateNormal();
        EXPECT_POINT_NEAR(face.normal, c.expected) << c.loop.size() << " corners";
    }
}

TEST(FaceNormals, CollinearCornerChangesNothing)
{
    FaceFixture f;
    const Point3D pentagon = normalOf(f, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1.5f}});
    const Point3D quad = normalOf(f, {{0, 0}, {2, 0}, {2, 1}, {0, 1.5f}});
    EXPECT_POINT_NEAR(pentagon, quad);
    EXPECT_POINT_NEAR(quad, Point3D(0, 0, 1));
}

TEST(FaceNormals, SharpReflexCornersDoNotTurnTheNormalOver)
{
    FaceFixture f;
    Face face = comb(f, 6);
    face.updateNormal();
    EXPECT_POINT_NEAR(face.normal, Point3D(0, 0, 1));
}

TEST(FaceNormals, NormalOfATiltedQuadFarFromTheOrigin)
{
    FaceFixture f;
    Face quad(f.vertex(1000, 1000, 1000), f.vertex(1001, 1000, 1001), f.vertex(1001, 1001, 1001),
              f.vertex(1000, 1001, 1000));
    quad.updateNormal();
    const float s = 0.70710678f;
    EXPECT_POINT_NEAR(quad.normal, Point3D(-s, 0, s), 1e-4f);
}

TEST(FaceContains, ConcaveOutlineAndHoles)
{
    FaceFixture f;
    // A U open at the top: the notch between the arms is outside.
    Face u(f.loop({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}));
    struct Case {
        XY point;
        bool inside;
    };
    const Case uCases[] = {
        {{0.5f, 2.5f}, true}, {{2.5f, 2.5f}, true}, {{1.5f, 0.5f}, true},
        {{1.5f, 2}, false},   {{4, 1}, false},      {{-0.5f, 0.5f}, false},
    };
    for (const Case& c : uCases)
        EXPECT_EQ(u.containsPoint(Point3D(c.point.x, c.point.y, 0)), c.inside) << c.point.x << ", " << c.point.y;

    Face holed;
    f.squareWithHole(holed);
    EXPECT_TRUE(holed.containsPoint(Point3D(0.5f, 2, 0)));
    EXPECT_FALSE(holed.containsPoint(Point3D(2, 2, 0)));
    EXPECT_FALSE(holed.containsPoint(Point3D(5, 2, 0)));
}

TEST(FaceContains, RayThroughACornerCountsItOnce)
{
    FaceFixture f;
    Face diamond(f.loop({{1, 0}, {2, 1}, {1, 2}, {0, 1}}));
    EXPECT_TRUE(diamond.containsPoint(Point3D(1, 0.5f, 0)));
    EXPECT_TRUE(diamond.containsPoint(Point3D(1, 1.5f, 0)));
    EXPECT_FALSE(diamond.containsPoint(Point3D(1, -0.5f, 0)));
    EXPECT_FALSE(diamond.containsPoint(Point3D(1, 2.5f, 0)));
}

TEST(FaceContains, UsesThePlaneMostFacingTheNormal)
{
    FaceFixture f;
    // A square in the plane x = 1.
    Face wall(f.vertex(1, 0, 0), f.vertex(1, 2, 0), f.vertex(1, 2, 2), f.vertex(1, 0, 2));
    EXPECT_TRUE(wall.containsPoint(Point3D(1, 1, 1)));
    EXPECT_TRUE(wall.containsPoint(Point3D(5, 1, 1))); // projected along x
    EXPECT_FALSE(wall.containsPoint(Point3D(1, 3, 1)));
    EXPECT_POINT_NEAR(wall.normal, Point3D(1, 0, 0));
}
