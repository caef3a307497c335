/*
 * Checks how a face is split into triangles, returned as a flat list of vertex numbers, three per
 * triangle. The numbers are read from the vertices, so they must be assigned before triangulate is
 * called; area assigns them itself. Ordinary outlines are verified through area and winding,
 * because the exact split is left open. Where the face falls back to a fan from corner 0, the
 * exact indices are fixed and compared one by one.
 */
#include "core/Face.h"
#include "support/FaceFixtures.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

void numberVertices(Face& face)
{
    Array<Vertex*> vertices;
    // Numbers run through the outline first and then the holes. A list collected in the same way
    // can therefore be indexed directly by vertex number.
    face.collectVertices(vertices, true);
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->number = i;
}

// Signed area of a triangle of numbered vertices in the plane z = 0.
float signedArea(const Array<Vertex*>& byNumber, const int* t)
{
    const Vertex& a = *byNumber[t[0]];
    const Vertex& b = *byNumber[t[1]];
    const Vertex& c = *byNumber[t[2]];
    // Positive means counter-clockwise: (0, 0), (2, 0), (3, 1.5) gives 0.5 * (2 * 1.5 - 3 * 0) =
    // 1.5.
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

} // namespace

TEST(FaceTriangulate, ConvexPentagonGivesThreeTrianglesCoveringIt)
{
    FaceFixture f;
    Face pentagon(f.loop({{0, 0}, {2, 0}, {3, 1.5f}, {1, 3}, {-1, 1.5f}}));
    numberVertices(pentagon);
    Array<int> triangles;
    triangles.append(99); // the list is appended to, not cleared
    pentagon.triangulate(triangles);
    ASSERT_EQ(triangles.count, 1 + 9);
    EXPECT_EQ(triangles[0], 99);

    Array<Vertex*> byNumber;
    pentagon.appendCornerVertices(byNumber);
    float total = 0;
    // Entry 0 is the 99 put there beforehand, so the triangles start at 1.
    for (int t = 1; t < triangles.count; t += 3) {
        const float area = signedArea(byNumber, &triangles[t]);
        EXPECT_GT(area, 0) << "winding kept";
        total += area;
    }
    EXPECT_NEAR(total, 7.5f, 1e-4f);
    EXPECT_NEAR(pentagon.area(), 7.5f, 1e-4f);
}

TEST(FaceTriangulate, SquareHoleIsCutOut)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    numberVertices(face);
    Array<Vertex*> byNumber;
    face.collectVertices(byNumber, true);

    Array<int> triangles;
    face.triangulate(triangles);
    // Joining a hole to the outline costs two extra triangles: 8 vertices + 2 - 2 = 8 triangles.
    ASSERT_EQ(triangles.count, 8 * 3);
    float total = 0;
    for (int t = 0; t < triangles.count; t += 3) {
        total += std::fabs(signedArea(byNumber, &triangles[t]));
        float cx = 0, cy = 0;
        for (int k = 0; k < 3; ++k) {
            cx += byNumber[triangles[t + k]]->x / 3;
            cy += byNumber[triangles[t + k]]->y / 3;
        }
        // A triangle's centroid lies inside it, so one placed in the hole would show up here even
        // if the total area happened to fit.
        EXPECT_FALSE(cx > 1 && cx < 3 && cy > 1 && cy < 3) << "triangle " << t / 3 << " lies in the hole";
    }
    // The 4 by 4 square without its 2 by 2 hole: 16 - 4 = 12.
    EXPECT_NEAR(total, 12.0f, 1e-4f);
}

TEST(FaceTriangulate, AreaOfConcaveAndHoledFaces)
{
    FaceFixture f;
    Face l(f.loop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}));
    EXPECT_NEAR(l.area(), 4.0f, 1e-5f);
    // Nobody numbered these vertices, so the 4 comes from area, which overwrites whatever numbers
    // they had.
    EXPECT_EQ(l.corners[4].vertex->number, 4);

    Face holed;
    f.squareWithHole(holed);
    EXPECT_NEAR(holed.area(), 12.0f, 1e-4f);
    // The outline took 0 to 3, and numbering continues into the hole.
    EXPECT_EQ(holed.holes[0].corners[0].vertex->number, 4);

    Face line(f.loop({{0, 0}, {1, 0}}));
    // Two corners enclose nothing, and the answer is plain zero.
    EXPECT_EQ(line.area(), 0.0f);
}

TEST(FaceTriangulate, RecordedPrimitivesUnrollKeepingTheWinding)
{
    // A strip whose fourth entry is vertex 0, then a fan, then separate triangles.
    const int recording[] = {-2, 5, 6, 7, 0, 8, -1, 1, 2, 3, 4, -3, 9, 10, 11, -4, 1, 2};
    Array<int> recorded;
    for (int entry : recording)
        recorded.append(entry);
    Array<int> triangles;
    Face::trianglesFromRecording(recorded, triangles);
    // Every second strip triangle has its first two vertices swapped to keep the winding: 6, 7, 0
    // comes out as 7, 6, 0. Only negative entries open a new group, so vertex 0 is not taken for
    // one. The entries after -4 add no triangle.
    const int expected[] = {5, 6, 7, 7, 6, 0, 7, 0, 8, 1, 2, 3, 1, 3, 4, 9, 10, 11};
    ASSERT_EQ(triangles.count, 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(triangles[i], expected[i]) << "entry " << i;
}

TEST(FaceTriangulate, SelfCrossingOutlineFallsBackToAFan)
{
    FaceFixture f;
    // The first and third sides cross at (1, 1), which is no corner and so has no number that a
    // triangle could refer to.
    Face bowTie(f.loop({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    numberVertices(bowTie);
    Array<int> triangles;
    bowTie.triangulate(triangles);
    ASSERT_EQ(triangles.count, 6);
    const int fan[] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(triangles[i], fan[i]);
}

// Outlines the tessellator cannot take (it dereferences null on some) are
// not handed to it: nothing is recorded, and triangulating fans out every
// corner.
TEST(FaceTriangulate, OutlinesWithoutAreaOrWithPointsBeyondNumberFanOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<std::array<float, 3>> points;
    };
    const Case cases[] = {
        { "a point not a number", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, nan, 0 }, { 0, 1, 0 } } },
        { "an infinite point", { { 0, 0, 0 }, { infinity, 0, 0 }, { 1, 1, 0 } } },
        { "all on one point", { { 1, 2, 3 }, { 1, 2, 3 }, { 1, 2, 3 }, { 1, 2, 3 } } },
        { "all on one line", { { 0, 0, 0 }, { 1, 1, 1 }, { 3, 3, 3 }, { 2, 2, 2 }, { -1, -1, -1 } } },
        { "on one line after a repeated point", { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, { 0, 5, 0 } } },
    };
    for (const Case& test : cases) {
        FaceFixture f;
        Array<Vertex*> outline;
        for (const auto& p : test.points)
            outline.append(f.vertex(p[0], p[1], p[2]));
        Face face(outline);
        numberVertices(face);
        Array<int> recorded;
        // Called directly first, to tell an outline that was held back from one whose recording
        // was merely replaced by the fan later.
        face.tessellateToIndices(recorded);
        EXPECT_EQ(recorded.count, 0) << test.name;
        Array<int> triangles;
        face.triangulate(triangles);
        // A fan over n corners has n - 2 triangles: the five points on one line give (0, 1, 2),
        // (0, 2, 3) and (0, 3, 4), with no check for zero area.
        ASSERT_EQ(triangles.count, 3 * (outline.count - 2)) << test.name;
        for (int i = 0; i + 2 < outline.count; ++i) {
            EXPECT_EQ(triangles[3 * i], 0) << test.name;
            EXPECT_EQ(triangles[3 * i + 1], i + 1) << test.name;
            EXPECT_EQ(triangles[3 * i + 2], i + 2) << test.name;
        }
    }
}

class FaceTriangulateDrawing : public GLTest {};

TEST_F(FaceTriangulateDrawing, TriangulatingDrawsNothing)
{
    FaceFixture f;
    // Covers the whole window under the identity matrices of the fixture.
    Face pentagon(f.loop({{-1, -1}, {1, -1}, {1, 1}, {0, 1.5f}, {-1, 1}}));
    numberVertices(pentagon);
    // White is set so that anything drawn by mistake would change the red value read at the centre
    // pixel.
    glColor3f(1, 1, 1);
    Array<int> triangles;
    pentagon.triangulate(triangles);
    EXPECT_EQ(triangles.count, 9);
    const PixelRGBA centre = GLTestContext::readPixel(128, 128);
    EXPECT_EQ(centre.r, 0);
    // The tessellation must not leave an error behind in the caller's GL context either.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
