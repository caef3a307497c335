#include "core/Face.h"
#include "support/FaceFixtures.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

void numberVertices(Face& face)
{
    Array<Vertex*> vertices;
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
    ASSERT_EQ(triangles.count, 8 * 3);
    float total = 0;
    for (int t = 0; t < triangles.count; t += 3) {
        total += std::fabs(signedArea(byNumber, &triangles[t]));
        float cx = 0, cy = 0;
        for (int k = 0; k < 3; ++k) {
            cx += byNumber[triangles[t + k]]->x / 3;
            cy += byNumber[triangles[t + k]]->y / 3;
        }
        EXPECT_FALSE(cx > 1 && cx < 3 && cy > 1 && cy < 3) << "triangle " << t / 3 << " lies in the hole";
    }
    EXPECT_NEAR(total, 12.0f, 1e-4f);
}

TEST(FaceTriangulate, AreaOfConcaveAndHoledFaces)
{
    FaceFixture f;
    Face l(f.loop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}));
    EXPECT_NEAR(l.area(), 4.0f, 1e-5f);
    EXPECT_EQ(l.corners[4].vertex->number, 4);

    Face holed;
    f.squareWithHole(holed);
    EXPECT_NEAR(holed.area(), 12.0f, 1e-4f);
    EXPECT_EQ(holed.holes[0].corners[0].vertex->number, 4);

    Face line(f.loop({{0, 0}, {1, 0}}));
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
    const int expected[] = {5, 6, 7, 7, 6, 0, 7, 0, 8, 1, 2, 3, 1, 3, 4, 9, 10, 11};
    ASSERT_EQ(triangles.count, 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(triangles[i], expected[i]) << "entry " << i;
}

TEST(FaceTriangulate, SelfCrossingOutlineFallsBackToAFan)
{
    FaceFixture f;
    Face bowTie(f.loop({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    numberVertices(bowTie);
    Array<int> triangles;
    bowTie.triangulate(triangles);
    ASSERT_EQ(triangles.count, 6);
    const int fan[] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(triangles[i], fan[i]);
}

class FaceTriangulateDrawing : public GLTest {};

TEST_F(FaceTriangulateDrawing, TriangulatingDrawsNothing)
{
    FaceFixture f;
    // Covers the whole window under the identity matrices of the fixture.
    Face pentagon(f.loop({{-1, -1}, {1, -1}, {1, 1}, {0, 1.5f}, {-1, 1}}));
    numberVertices(pentagon);
    glColor3f(1, 1, 1);
    Array<int> triangles;
    pentagon.triangulate(triangles);
    EXPECT_EQ(triangles.count, 9);
    const PixelRGBA centre = GLTestContext::readPixel(128, 128);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
