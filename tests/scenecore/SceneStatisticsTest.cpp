// The triangles a face counts for in the scene information window: what
// the tessellator makes of it, holes included, and never fewer than none.
#include "scenecore/SceneStatistics.h"

#include "support/FaceFixtures.h"

#include <gtest/gtest.h>

namespace {

// The tessellator writes three corner indices for each triangle, hence the division.
int tessellatedTriangles(const Face& face)
{
    Array<int> triangles;
    face.triangulate(triangles);
    return triangles.count / 3;
}

} // namespace

TEST(SceneStatistics, AFaceCountsTheTrianglesItIsDrawnAs)
{
    FaceFixture fixture;
    Face withHole;
    fixture.squareWithHole(withHole);
    // A simple loop of n corners gives n - 2 triangles, concave or not: 4 for the hexagon. A hole
    // adds its own corners and two more, so the square in a square gives 4 + 4 - 2 + 2 = 8.
    const struct {
        const char* name;
        Face face;
        int triangles;
    } cases[] = {
        { "triangle", Face(fixture.loop({ { 0, 0 }, { 1, 0 }, { 0, 1 } })), 1 },
        { "quad", Face(fixture.loop({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } })), 2 },
        { "concave hexagon", Face(fixture.loop({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 2, 1 }, { 0, 4 }, { -1, 2 } })), 4 },
        { "square with a square hole", withHole, 8 },
    };
    for (const auto& test : cases) {
        // The cases are const, so a copy receives the normal, which is set before the face is
        // triangulated.
        Face face(test.face);
        face.updateNormal();
        EXPECT_EQ(faceTriangleCount(face), test.triangles) << test.name;
        EXPECT_EQ(tessellatedTriangles(face), test.triangles) << test.name;
    }
}

TEST(SceneStatistics, AFaceOfFewerThanThreeCornersCountsNone)
{
    FaceFixture fixture;
    // The n - 2 rule would give -2, -1 and 0 here; the count has to stop at zero.
    EXPECT_EQ(faceTriangleCount(Face()), 0);
    EXPECT_EQ(faceTriangleCount(Face(fixture.loop({ { 0, 0 } }))), 0);
    EXPECT_EQ(faceTriangleCount(Face(fixture.loop({ { 0, 0 }, { 1, 0 } }))), 0);
}
