// The directions of the normal move: one, two and three supporting faces,
// walls meeting on one line, and vertices without faces.
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

const VertexSlide* slideOf(const Array<VertexSlide>& slides, const Vertex* vertex)
{
    for (const VertexSlide& slide : slides)
        if (slide.vertex == vertex)
            return &slide;
    return nullptr;
}

// A floor in z = 0 facing up and a wall in x = 0 facing +x, meeting at a
// right angle along the y axis.
void buildRightAngle(Shape& shape)
{
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 0, 1, 0);
    addVertex(shape, 1, 1, 0);
    addVertex(shape, 1, 0, 0);
    addVertex(shape, 0, 0, 1);
    addVertex(shape, 0, 1, 1);
    addFace(shape, { 0, 3, 2, 1 });
    addFace(shape, { 0, 1, 5, 4 });
    shape.buildEdgesFromFaces();
    shape.renewNormals();
}

} // namespace

TEST(ShapeNormalMove, EachVertexMovesItsFacePlanesByOne)
{
    Shape corner;
    buildRightAngle(corner);
    Array<VertexSlide> slides;
    corner.addVerticesAlongNormals(corner.faces, Array<Edge*>(), Array<Vertex*>(), slides);
    ASSERT_EQ(slides.count, 6);
    for (int i = 1; i < slides.count; ++i)
        EXPECT_LT(slides[i - 1].vertex->index, slides[i].vertex->index) << "mesh order";
    const Point3D& onBoth = slideOf(slides, corner.vertices[0])->direction;
    EXPECT_NEAR(onBoth.length(), std::sqrt(2.0f), 1e-5f);
    EXPECT_POINT_NEAR(onBoth, Point3D(1, 0, 1), 1e-5f);
    EXPECT_POINT_NEAR(slideOf(slides, corner.vertices[2])->direction, Point3D(0, 0, 1), 1e-6f);

    Shape cube;
    buildCube(cube);
    slides.resize(0);
    cube.addVerticesAlongNormals(cube.faces, Array<Edge*>(), Array<Vertex*>(), slides);
    ASSERT_EQ(slides.count, 8);
    for (const VertexSlide& slide : slides)
        EXPECT_POINT_NEAR(slide.direction, *slide.vertex, 1e-5f) << "three faces: to the offset corner";
}

TEST(ShapeNormalMove, WallsMeetingOnOneLineGetTheTwoFaceDirection)
{
    // Three walls around the vertical line x = 5, y = 0 at 0, 60 and 120
    // degrees: their normals lie in one plane and the offset planes have no
    // common point.
    Shape walls;
    addVertex(walls, 5, 0, 0);
    addVertex(walls, 5, 0, 1);
    const float pi = 3.14159265f;
    for (int k = 0; k < 3; ++k) {
        const float angle = pi / 3 * float(k);
        addVertex(walls, 5 + std::cos(angle), std::sin(angle), 0);
        addVertex(walls, 5 + std::cos(angle), std::sin(angle), 1);
    }
    for (int k = 0; k < 3; ++k)
        addFace(walls, { 0, 2 + 2 * k, 3 + 2 * k, 1 });
    walls.buildEdgesFromFaces();
    walls.renewNormals();

    Array<VertexSlide> slides;
    walls.addVerticesAlongNormals(walls.faces, Array<Edge*>(), Array<Vertex*>(), slides);
    const VertexSlide* onLine = slideOf(slides, walls.vertices[0]);
    ASSERT_NE(onLine, nullptr);
    const Point3D& d = onLine->direction;
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
    EXPECT_NEAR(d.dot(walls.faces[0]->normal), 1, 1e-4f);
    EXPECT_NEAR(d.dot(walls.faces[1]->normal), 1, 1e-4f);
}

TEST(ShapeNormalMove, WithoutFacesVerticesMoveAlongTheirSmoothedNormals)
{
    Shape cube;
    buildCube(cube);
    cube.setShadingMode(kShadeFlat);
    Vertex* corner = cube.vertices[6];
    Array<VertexSlide> slides;
    cube.addVerticesAlongNormals(Array<Face*>(), listOf({ cube.edges[0] }), listOf({ corner }), slides);
    ASSERT_EQ(slides.count, 3);
    const float third = 1 / std::sqrt(3.0f);
    EXPECT_POINT_NEAR(slideOf(slides, corner)->direction, Point3D(third, third, third), 1e-5f);

    // Given faces, vertices that touch none of them stay out.
    slides.resize(0);
    cube.addVerticesAlongNormals(listOf({ cube.faces[0] }), Array<Edge*>(), listOf({ corner }), slides);
    EXPECT_EQ(slides.count, 4);
    EXPECT_EQ(slideOf(slides, corner), nullptr);
}
