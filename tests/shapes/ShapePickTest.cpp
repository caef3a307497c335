// Picking shapes in a real GL context: identification colours read back at
// known pixels, OpenGL selection-mode names at known places, and the hover
// highlight of base elements on a level.
#include "support/DrawMeshFixtures.h"
#include "support/GLFeedback.h"
#include "support/SettingsGuard.h"
#include "support/ShapeDrawFixtures.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class ShapePickTest : public ShapeGLTest {
protected:
    void SetUp() override
    {
        ShapeGLTest::SetUp();
        glDisable(GL_LIGHTING);
    }

    // Mirror partners across x = 1.5 for the grid's vertices and faces;
    // face (column, row) sits at index 3 * row + column.
    static void pairAcrossMiddle(Shape& shape)
    {
        for (int row = 0; row <= 3; ++row)
            for (int column = 0; column <= 3; ++column)
                gridVertex(shape, column, row)->mirrorPartner = gridVertex(shape, 3 - column, row);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                shape.faces[3 * row + column]->mirrorPartner = shape.faces[3 * row + 2 - column];
    }
};

unsigned int idAt(const PixelRGBA& p)
{
    return unsigned(p.r) | (unsigned(p.g) << 8) | (unsigned(p.b) << 16);
}

// The names of every hit of draw within a 3 x 3 pixel window around grid
// point (x, y), in the order the hits were recorded.
std::vector<GLuint> namesHitAt(float x, float y, const std::function<void()>& draw)
{
    static GLuint buffer[4096];
    glSelectBuffer(4096, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(32 + 64 * x + 0.5, 32 + 64 * y + 0.5, 3, 3, viewport);
    projectGrid();
    glMatrixMode(GL_MODELVIEW);
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<GLuint> names;
    GLuint* record = buffer;
    for (GLint h = 0; h < hits; ++h) {
        const GLuint depth = record[0];
        for (GLuint k = 0; k < depth; ++k)
            names.push_back(record[3 + k]);
        record += 3 + depth;
    }
    return names;
}

} // namespace

TEST_F(ShapePickTest, ColourIdsFindTheFaceEdgeAndVertexUnderAPixel)
{
    for (int level : { 0, 2 }) {
        SCOPED_TRACE("level " + std::to_string(level));
        Shape shape;
        buildGridShape(shape, level);
        Edge* edge = gridEdge(shape, 1, 1, 2, 1);

        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < shape.faces.count; ++i)
            shape.drawFaceForPicking(i, pickColour(unsigned(i + 1)).rgb);
        EXPECT_EQ(idAt(gridPixel(1.5f, 1.5f)), 5u);
        EXPECT_EQ(idAt(gridPixel(2.5f, 0.5f)), 3u);

        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < shape.edges.count; ++i)
            shape.drawEdgeForPicking(i, pickColour(unsigned(i + 1)).rgb);
        EXPECT_EQ(idAt(gridPixel(1.5f, 1)), unsigned(edge->index + 1));

        glClear(GL_COLOR_BUFFER_BIT);
        glPointSize(3);
        for (int i = 0; i < shape.vertices.count; ++i)
            shape.drawVertexForPicking(i, pickColour(unsigned(i + 1)).rgb);
        EXPECT_EQ(idAt(gridPixel(2, 1)), unsigned(gridVertex(shape, 2, 1)->index + 1));

        glClear(GL_COLOR_BUFFER_BIT);
        shape.drawForPicking(pickColour(9).rgb);
        EXPECT_EQ(idAt(gridPixel(0.5f, 2.5f)), 9u);
        glClear(GL_COLOR_BUFFER_BIT);
        shape.drawEdgesForPicking(pickColour(10).rgb);
        EXPECT_EQ(idAt(gridPixel(1.5f, 1)), 10u);
        EXPECT_EQ(idAt(gridPixel(1.5f, 1.5f)), 0u);
    }
}

TEST_F(ShapePickTest, HiddenShapesAndElementsAreNotPicked)
{
    Shape shape;
    buildGridShape(shape, 2);
    shape.faces[4]->setFlag(kHidden);
    gridEdge(shape, 1, 1, 2, 1)->setFlag(kHidden);
    shape.drawFaceForPicking(4, pickColour(5).rgb);
    shape.drawEdgeForPicking(gridEdge(shape, 1, 1, 2, 1)->index, pickColour(6).rgb);
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 1.5f)));
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 1)));

    shape.setFlag(kHidden);
    shape.drawForPicking(pickColour(7).rgb);
    shape.drawEdgesForPicking(pickColour(7).rgb);
    shape.drawVertexForPicking(5, pickColour(7).rgb);
    shape.drawForSelectBuffer();
    EXPECT_TRUE(isBlack(gridPixel(0.5f, 0.5f)));
    EXPECT_TRUE(namesHitAt(0.5f, 0.5f, [&] { shape.drawFacesWithNames(false); }).empty());
}

TEST_F(ShapePickTest, SelectionNamesAreTheBaseIndicesOnTheBaseAndOnALevel)
{
    for (int level : { 0, 2 }) {
        SCOPED_TRACE("level " + std::to_string(level));
        Shape shape;
        buildGridShape(shape, level);
        const GLuint edge = GLuint(gridEdge(shape, 1, 1, 2, 1)->index);
        EXPECT_EQ(namesHitAt(1.5f, 1, [&] { shape.drawEdgesWithNames(); }), std::vector<GLuint> { edge });
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        glDisable(GL_LIGHTING);
        const GLuint vertex = GLuint(gridVertex(shape, 2, 1)->index);
        EXPECT_EQ(namesHitAt(2, 1, [&] { shape.drawVerticesWithNames(); }), std::vector<GLuint> { vertex });
        glDisable(GL_LIGHTING);
        EXPECT_EQ(namesHitAt(2.5f, 1.5f, [&] { shape.drawFacesWithNames(false); }), std::vector<GLuint> { 5 });
        EXPECT_EQ(namesHitAt(2.5f, 1.5f, [&] { shape.drawFacesWithNames(true); }), std::vector<GLuint> { 5 });
        EXPECT_TRUE(namesHitAt(2.2f, 1.5f, [&] { shape.drawFacesWithNames(true); }).empty());
    }
}

TEST_F(ShapePickTest, LevelHighlightDrawsTheChildrenOfABaseElement)
{
    Shape shape;
    buildGridShape(shape, 2);
    Edge* edge = gridEdge(shape, 1, 1, 2, 1);
    bool drawn = false;
    const auto edgeLines = recordFeedback([&] { drawn = shape.drawElementHighlight(edge, -1); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(countPrimitives(edgeLines, FeedbackPrimitive::Line), 4);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    const auto faceQuads = recordFeedback([&] { drawn = shape.drawElementHighlight(shape.faces[4], 4); });
    EXPECT_TRUE(drawn);
    // GL hands each quad on as two triangles.
    EXPECT_EQ(countPrimitives(faceQuads, FeedbackPrimitive::Polygon), 2 * 16);

    const auto point = recordFeedback([&] { drawn = shape.drawElementHighlight(gridVertex(shape, 1, 1), -1); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(countPrimitives(point, FeedbackPrimitive::Point), 1);

    // With the cage shown the base element is drawn too.
    coreSettings().showSubdivisionCages = true;
    EXPECT_EQ(
        countPrimitives(recordFeedback([&] { shape.drawElementHighlight(edge, -1); }), FeedbackPrimitive::Line), 5);
}

TEST_F(ShapePickTest, HighlightRefusesAnIndexHoldingAnotherElement)
{
    Shape shape;
    buildGridShape(shape, 1);
    Shape other;
    buildGridShape(other, 0);
    struct Case {
        const char* name;
        const Geometry* element;
        int index;
    };
    const Case cases[] = {
        { "face", shape.faces[4], 3 },
        { "edge", shape.edges[0], 1 },
        { "vertex", shape.vertices[2], 99 },
        { "another mesh's face", other.faces[0], -1 },
    };
    for (const Case& c : cases) {
        bool drawn = true;
        const auto primitives = recordFeedback([&] { drawn = shape.drawElementHighlight(c.element, c.index); });
        EXPECT_FALSE(drawn) << c.name;
        EXPECT_TRUE(primitives.empty()) << c.name;
    }
}

// A shape and its bare base mesh answer a vertex they do not hold alike:
// nothing drawn, false, and the point size left at "Selected Vertex Size";
// an index holding another vertex leaves the point size alone.
TEST_F(ShapePickTest, HighlightOfAVertexOfAnotherMeshMatchesTheBareMesh)
{
    Shape shape;
    buildGridShape(shape, 1);
    InnerShape bare;
    bare.copyFrom(shape);
    Shape other;
    buildGridShape(other, 0);
    SettingsGuard settings;
    coreSettings().selectedVertexSize = 9;
    struct Case {
        const char* name;
        const InnerShape* mesh;
        const Geometry* element;
        int index;
        float pointSizeAfter;
    };
    const Case cases[] = {
        { "shape, vertex of another mesh", &shape, other.vertices[0], -1, 9 },
        { "bare mesh, vertex of another mesh", &bare, other.vertices[0], -1, 9 },
        { "shape, index holding another vertex", &shape, shape.vertices[0], 1, 1 },
        { "bare mesh, index holding another vertex", &bare, bare.vertices[0], 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glPointSize(1);
        bool drawn = true;
        EXPECT_TRUE(recordFeedback([&] { drawn = c.mesh->drawElementHighlight(c.element, c.index); }).empty());
        EXPECT_FALSE(drawn);
        float size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, c.pointSizeAfter);
    }
    glPointSize(1);
}

TEST_F(ShapePickTest, SymmetricHighlightAddsTheMirroredEdge)
{
    Shape shape;
    buildGridShape(shape, 0);
    pairAcrossMiddle(shape);
    shape.setSymmetryOn(true);
    const auto lines = recordFeedback([&] { shape.drawElementHighlight(gridEdge(shape, 0, 1, 1, 1), -1); });
    ASSERT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 2);
    const float mirroredX = 32 + 64 * 3;
    EXPECT_TRUE(std::abs(lines[1].vertices[0].x - mirroredX) < 1 || std::abs(lines[1].vertices[1].x - mirroredX) < 1);
}

// On a level the highlight reaches the mirror side through the level's own
// pairs: the partners of the children, not the base element's partner.
TEST_F(ShapePickTest, SymmetricHighlightOnALevelAddsTheMirroredChildren)
{
    Shape shape;
    buildGridShape(shape, 0);
    pairAcrossMiddle(shape);
    shape.setLevel(2);
    shape.setSymmetry(true);
    auto mirrored = [](const FeedbackPrimitive& primitive) {
        bool right = true;
        for (const FeedbackVertex& v : primitive.vertices)
            right = right && v.x > 32 + 64 * 1.5f;
        return right;
    };

    const auto lines = recordFeedback([&] { shape.drawElementHighlight(gridEdge(shape, 0, 1, 1, 1), -1); });
    ASSERT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 8);
    // Each child segment is followed by its mirror image.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(mirrored(lines[i]), i % 2 == 1) << i;

    // A face's partner comes first: each partner child, then the child.
    const auto quads = recordFeedback([&] { shape.drawElementHighlight(shape.faces[3], 3); });
    ASSERT_EQ(countPrimitives(quads, FeedbackPrimitive::Polygon), 2 * 2 * 16);
    for (size_t i = 0; i < quads.size(); ++i)
        EXPECT_EQ(mirrored(quads[i]), i % 4 < 2) << i;

    const auto points = recordFeedback([&] { shape.drawElementHighlight(gridVertex(shape, 0, 1), -1); });
    ASSERT_EQ(countPrimitives(points, FeedbackPrimitive::Point), 2);
    EXPECT_FALSE(mirrored(points[0]));
    EXPECT_TRUE(mirrored(points[1]));
}

TEST_F(ShapePickTest, SelectBufferDrawOfAWireframeShapeHasNoFaces)
{
    Shape shape;
    buildGridShape(shape, 1);
    shape.setShadingMode(kShadeWireframe);
    const auto wire = recordFeedback([&] { shape.drawForSelectBuffer(); });
    EXPECT_EQ(countPrimitives(wire, FeedbackPrimitive::Polygon), 0);
    EXPECT_GT(countPrimitives(wire, FeedbackPrimitive::Line), 0);
    EXPECT_EQ(countPrimitives(wire, FeedbackPrimitive::Point), shape.vertices.count);

    shape.setShadingMode(kShadeSmooth);
    const auto shaded = recordFeedback([&] { shape.drawForSelectBuffer(); });
    EXPECT_EQ(countPrimitives(shaded, FeedbackPrimitive::Polygon), 2 * shape.levelView(1).faceCount());
}

// On level 0 a face of five or more corners is picked as its tessellation
// covers it: an L-shaped hexagon whose loop starts where a fan would span
// its notch, and a convex pentagon beside it. A click inside either, the
// spot beside the hexagon's inner corner included, finds that face; a
// click in the notch, or just outside the inner corner, finds nothing.
TEST_F(ShapePickTest, ClicksInsideAnNGonOnTheBasePickItAndClicksBesideItMissIt)
{
    Shape shape;
    const float corners[][2] = { { 3, 0 }, { 3, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 }, { 0, 0 }, // the L
        { 2, 2 }, { 3, 2 }, { 3, 2.7f }, { 2.5f, 3 }, { 2, 2.7f } }; // the pentagon
    for (const auto& corner : corners)
        mesh_fixtures::addVertex(shape, corner[0], corner[1], 0);
    mesh_fixtures::addFace(shape, { 0, 1, 2, 3, 4, 5 });
    mesh_fixtures::addFace(shape, { 6, 7, 8, 9, 10 });
    shape.buildEdgesFromFaces();
    shape.renewNormals();
    ASSERT_EQ(shape.currentLevel(), 0);

    const struct {
        float x, y;
        unsigned face; // 1 + its index, 0 for none
    } clicks[] = {
        { 0.5f, 2.5f, 1 }, { 2.5f, 0.5f, 1 }, { 0.9f, 0.9f, 1 }, // inside the L, beside its inner corner
        { 2.5f, 2.4f, 2 }, // inside the pentagon
        { 1.1f, 1.1f, 0 }, { 1.5f, 1.5f, 0 }, { 1.9f, 2.5f, 0 }, // in the notch, just outside
    };
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < shape.faces.count; ++i)
        shape.drawFaceForPicking(i, pickColour(unsigned(i + 1)).rgb);
    for (const auto& click : clicks) {
        SCOPED_TRACE(std::to_string(click.x) + ", " + std::to_string(click.y));
        EXPECT_EQ(idAt(gridPixel(click.x, click.y)), click.face);
        const std::vector<GLuint> names = namesHitAt(click.x, click.y, [&] { shape.drawFacesWithNames(false); });
        if (click.face == 0)
            EXPECT_TRUE(names.empty());
        else
            EXPECT_EQ(names, std::vector<GLuint>(1, click.face - 1));
    }
}
