/*
 * Draws faces through each of their drawing methods and checks the outcome in two ways. Pixels
 * read back show which areas were filled and in what colour, while GL feedback shows the
 * primitives and, with a normal probe active, the normal that reached each vertex as its colour.
 * Whether a face goes straight to GL or through the tessellator depends on its corners, its holes
 * and the triangulateQuads setting. The tessellator callbacks in force then decide which normals
 * are sent, so tests choose both before they draw.
 */
#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "support/FaceFixtures.h"
#include "support/GLFeedback.h"
#include "support/GLTestContext.h"
#include "support/PointExpect.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A loop in the plane z = 0 with its normal (0, 0, 1).
Face facingUp(FaceFixture& fixture, std::initializer_list<XY> points)
{
    Face face(fixture.loop(points));
    face.normal = Point3D(0, 0, 1);
    return face;
}

// Gives each test a GL context, a tessellator and flat callbacks to start from. Tests may change
// the setting and the callbacks freely, because TearDown puts both back.
class FaceDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the GL call below needs a current context.
        GLTest::SetUp();
        createTessellator();
        useFlatTessellatorCallbacks();
        glShadeModel(GL_SMOOTH);
    }
    void TearDown() override
    {
        // This setting lives outside the fixture; left on, it would change how quads are drawn in
        // later tests.
        coreSettings().triangulateQuads = false;
        useFlatTessellatorCallbacks();
    }

    Face polygon(std::initializer_list<XY> points) { return facingUp(fixture, points); }

    FaceFixture fixture;
};

bool isLit(const PixelRGBA& p)
{
    // Exact white is expected because the shape tests draw in plain white; a partly covered or
    // tinted pixel does not count as lit.
    return p.r == 255 && p.g == 255 && p.b == 255;
}

bool isBlack(const PixelRGBA& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// One outline with sample points in GL's -1 to 1 range: those in filled must come out lit, those
// in empty must stay black. The face is held as a builder, so that each draw starts from a fresh
// one.
struct ShapeCase {
    std::string name;
    std::function<Face(FaceFixture&)> build;
    std::vector<XY> filled;
    std::vector<XY> empty;
};

// Every vertex GL produced at (x, y) has the probe colour of this normal.
void expectNormalAt(const std::vector<FeedbackPrimitive>& primitives, float x, float y, const Point3D& normal)
{
    // Feedback reports window coordinates, so the point is mapped from -1..1 to pixels: x = -0.5
    // lands at (-0.5 + 1) * 0.5, a quarter of the width.
    const float wx = (x + 1) * 0.5f * GLTestContext::kWidth;
    const float wy = (y + 1) * 0.5f * GLTestContext::kHeight;
    int seen = 0;
    for (const FeedbackPrimitive& primitive : primitives)
        for (const FeedbackVertex& v : primitive.vertices)
            if (std::fabs(v.x - wx) < 0.01f && std::fabs(v.y - wy) < 0.01f) {
                // A corner shared by several triangles appears once in each of them, and all its
                // copies must carry the same normal.
                ++seen;
                EXPECT_POINT_NEAR(Point3D(v.r, v.g, v.b), normal, 1e-3f) << "corner at " << x << ", " << y;
            }
    // Without this count the check would pass when no vertex matched the position at all.
    EXPECT_GT(seen, 0) << "no vertex at " << x << ", " << y;
}

} // namespace

TEST_F(FaceDrawTest, FacesFillTheirOutlineAndLeaveHolesOpen)
{
    const std::vector<ShapeCase> cases = {
        { "triangle",
            [](FaceFixture& f) {
                return facingUp(f, { { -0.8f, -0.8f }, { 0.8f, -0.8f }, { -0.8f, 0.8f } });
            },
            { { -0.5f, -0.5f } }, { { 0.5f, 0.5f } } },
        { "quad",
            [](FaceFixture& f) {
                return facingUp(f, { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } });
            },
            { { 0, 0 }, { 0.4f, 0.4f } }, { { 0.7f, 0 }, { -0.7f, -0.7f } } },
        { "concave L of six corners",
            [](FaceFixture& f) {
                // The sample (0.4, 0.4) lies in the notch of the L, which must stay open although
                // the outline surrounds it on two sides.
                return facingUp(
                    f, { { -0.8f, -0.8f }, { 0.8f, -0.8f }, { 0.8f, 0 }, { 0, 0 }, { 0, 0.8f }, { -0.8f, 0.8f } });
            },
            { { -0.4f, -0.4f }, { 0.4f, -0.4f }, { -0.4f, 0.4f } }, { { 0.4f, 0.4f } } },
        { "quad with a hole",
            [](FaceFixture& f) {
                Face face = facingUp(f, { { -0.8f, -0.8f }, { 0.8f, -0.8f }, { 0.8f, 0.8f }, { -0.8f, 0.8f } });
                // The hole runs clockwise, against the counterclockwise outline. Its edges lie at
                // 0.4, so (0, 0) and (0.3, 0.3) fall inside it, while (0.6, 0) is on the remaining
                // rim.
                face.holes.append(Face(f.loop({ { -0.4f, -0.4f }, { -0.4f, 0.4f }, { 0.4f, 0.4f }, { 0.4f, -0.4f } })));
                return face;
            },
            { { -0.6f, 0 }, { 0.6f, 0 }, { 0, 0.6f } }, { { 0, 0 }, { 0.3f, 0.3f } } },
        { "triangle with a hole draws whole",
            [](FaceFixture& f) {
                Face face = facingUp(f, { { -0.8f, -0.8f }, { 0.8f, -0.8f }, { -0.8f, 0.8f } });
                face.holes.append(Face(f.loop({ { -0.5f, -0.5f }, { -0.5f, -0.2f }, { -0.2f, -0.2f } })));
                return face;
            },
            { { -0.4f, -0.4f }, { -0.6f, 0.2f } }, { { 0.5f, 0.5f } } },
    };
    // The three methods differ in the normals they send, not in the area they cover, so one set of
    // sample points serves them all.
    const std::vector<std::pair<std::string, void (Face::*)() const>> draws = { { "flat", &Face::drawFlat },
        { "smooth", &Face::drawSmooth }, { "smooth blended", &Face::drawSmoothBlended } };
    // The setting may change the path a quad takes to GL but must not change the picture, so the
    // whole table runs with it off and on.
    for (bool triangulateQuads : { false, true }) {
        coreSettings().triangulateQuads = triangulateQuads;
        for (const ShapeCase& c : cases) {
            for (const auto& draw : draws) {
                SCOPED_TRACE(c.name + ", " + draw.first + (triangulateQuads ? ", quads triangulated" : ""));
                const Face face = c.build(fixture);
                glClear(GL_COLOR_BUFFER_BIT);
                glColor3f(1, 1, 1);
                (face.*draw.second)();
                for (const XY& p : c.filled)
                    EXPECT_TRUE(isLit(pixelAt(p.x, p.y))) << "at " << p.x << ", " << p.y;
                for (const XY& p : c.empty)
                    EXPECT_TRUE(isBlack(pixelAt(p.x, p.y))) << "at " << p.x << ", " << p.y;
            }
        }
    }
}

TEST_F(FaceDrawTest, PositionsOnlyDrawsTheOuterLoopAsOnePolygon)
{
    Face face = polygon({ { -0.8f, -0.8f }, { 0.8f, -0.8f }, { 0.8f, 0.8f }, { -0.8f, 0.8f } });
    face.holes.append(Face(fixture.loop({ { -0.4f, -0.4f }, { -0.4f, 0.4f }, { 0.4f, 0.4f }, { 0.4f, -0.4f } })));
    glColor3f(1, 1, 1);
    face.drawPositionsOnly();
    // The centre lies inside the hole, and is lit because this method does not cut holes out.
    EXPECT_TRUE(isLit(pixelAt(0, 0)));
    EXPECT_TRUE(isLit(pixelAt(0.7f, 0.7f)));
    EXPECT_TRUE(isBlack(pixelAt(0.9f, 0.9f)));
}

TEST_F(FaceDrawTest, HiddenFaceLeavesGLUntouched)
{
    // Two shapes are needed because a triangle and a five-cornered face take different paths, and
    // each path has to respect the hidden flag.
    Face triangle = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0, 0.5f } });
    Face pentagon = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.6f, 0.2f }, { 0, 0.6f }, { -0.6f, 0.2f } });
    const unsigned char red[3] = { 255, 0, 0 };
    const std::vector<std::function<void(const Face&)>> draws = {
        [](const Face& f) { f.drawFlat(); },
        [](const Face& f) { f.drawSmooth(); },
        [](const Face& f) { f.drawSmoothBlended(); },
        [](const Face& f) { f.drawPositionsOnly(); },
        [&red](const Face& f) { f.drawInColor(red); },
    };
    for (Face* face : { &triangle, &pentagon }) {
        face->setFlag(kHidden);
        for (size_t i = 0; i < draws.size(); ++i) {
            SCOPED_TRACE("draw " + std::to_string(i) + " of a face of " + std::to_string(face->corners.count));
            // Values that no draw here would set by itself: a method that sent its colour or
            // normal before testing the hidden flag would overwrite them, even with no primitive
            // recorded.
            glColor4f(0.25f, 0.5f, 0.75f, 1);
            glNormal3f(0.1f, 0.2f, 0.3f);
            EXPECT_TRUE(recordFeedback([&] { draws[i](*face); }).empty());
            float colour[4], normal[3];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            glGetFloatv(GL_CURRENT_NORMAL, normal);
            EXPECT_POINT_NEAR(Point3D(colour[0], colour[1], colour[2]), Point3D(0.25f, 0.5f, 0.75f));
            EXPECT_POINT_NEAR(Point3D(normal), Point3D(0.1f, 0.2f, 0.3f));
        }
    }
}

TEST_F(FaceDrawTest, FlatSendsTheFaceNormalAndSmoothTheVertexNormals)
{
    Face quad = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } });
    // Four different unit normals, so that a mix-up between corners shows. Their components stay
    // within 0 to 1, the range a colour channel can carry.
    const Point3D normals[4] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0.6f, 0, 0.8f }, { 0, 0.6f, 0.8f } };
    for (int i = 0; i < 4; ++i)
        quad.corners[i].vertex->setNormal(normals[i]);
    Face pentagon = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.6f, 0.2f }, { 0, 0.6f }, { -0.6f, 0.2f } });
    // Differs from the face normal (0, 0, 1), so that the flat check below can tell which of the
    // two arrived.
    for (const FaceCorner& corner : pentagon.corners)
        corner.vertex->setNormal(Point3D(0, 1, 0));

    NormalProbe probe;
    // The smooth callbacks tell a quad sent through the tessellator from a direct one.
    useSmoothTessellatorCallbacks();
    auto flat = recordFeedback([&] { quad.drawFlat(); });
    auto smooth = recordFeedback([&] { quad.drawSmooth(); });
    // A quad drawn directly comes back as two triangles.
    EXPECT_EQ(countPrimitives(flat, FeedbackPrimitive::Polygon), 2);
    for (int i = 0; i < 4; ++i) {
        const XY at { quad.corners[i].vertex->x, quad.corners[i].vertex->y };
        expectNormalAt(flat, at.x, at.y, Point3D(0, 0, 1));
        expectNormalAt(smooth, at.x, at.y, normals[i]);
    }

    // Now even drawFlat sends the quad through the tessellator, where the smooth callbacks replace
    // the face normal with the vertex normals.
    coreSettings().triangulateQuads = true;
    auto tessellatedFlat = recordFeedback([&] { quad.drawFlat(); });
    for (int i = 0; i < 4; ++i)
        expectNormalAt(tessellatedFlat, quad.corners[i].vertex->x, quad.corners[i].vertex->y, normals[i]);

    // A tessellated face under the flat callbacks keeps the face normal sent before it.
    useFlatTessellatorCallbacks();
    auto flatPentagon = recordFeedback([&] { pentagon.drawFlat(); });
    // Replaces the face normal that drawFlat left current; otherwise the smooth draw would pick up
    // (0, 0, 1).
    glNormal3f(0, 1, 0);
    auto smoothPentagon = recordFeedback([&] { pentagon.drawSmooth(); });
    // Five corners split into 5 - 2 = 3 triangles.
    EXPECT_EQ(countPrimitives(flatPentagon, FeedbackPrimitive::Polygon), 3);
    for (const FaceCorner& corner : pentagon.corners)
        expectNormalAt(flatPentagon, corner.vertex->x, corner.vertex->y, Point3D(0, 0, 1));
    // drawSmooth sends no face normal, so the flat callbacks keep the current one.
    for (const FaceCorner& corner : pentagon.corners)
        expectNormalAt(smoothPentagon, corner.vertex->x, corner.vertex->y, Point3D(0, 1, 0));
}

TEST_F(FaceDrawTest, BlendedNormalsMixTheFacesAcrossEachCornersEdges)
{
    Face quad = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } });
    fixture.giveEdges(quad);
    // This face becomes a neighbour only by being listed in an edge's faces; touching the quad's
    // right side is not enough. Its normal points along x, so the x of a blended normal shows the
    // neighbour's share directly.
    Face right = polygon({ { 0.5f, -0.5f }, { 0.9f, -0.5f }, { 0.9f, 0.5f }, { 0.5f, 0.5f } });
    right.normal = Point3D(1, 0, 0);
    for (const FaceCorner& corner : quad.corners)
        corner.vertex->setNormal(Point3D(0, 1, 0)); // ignored by the blend

    NormalProbe probe;
    coreSettings().triangulateQuads = true; // the blend draws quads directly regardless
    // Every edge on the border: 0.4 (N + N) + 0.2 N = N at every corner.
    auto border = recordFeedback([&] { quad.drawSmoothBlended(); });
    for (const FaceCorner& corner : quad.corners)
        expectNormalAt(border, corner.vertex->x, corner.vertex->y, Point3D(0, 0, 1));

    // The right edge (corner 1 to corner 2) is shared: listed second, then first.
    Edge* shared = quad.corners[1].edge;
    for (bool rightFirst : { false, true }) {
        SCOPED_TRACE(rightFirst ? "neighbour listed first" : "neighbour listed second");
        // The list is rebuilt for each order, because the blend must find the other face whether
        // it stands before or after the quad itself.
        shared->faces.clear();
        if (rightFirst)
            shared->faces.append(&right);
        shared->faces.append(&quad);
        if (!rightFirst)
            shared->faces.append(&right);
        auto blended = recordFeedback([&] { quad.drawSmoothBlended(); });
        EXPECT_EQ(countPrimitives(blended, FeedbackPrimitive::Polygon), 2);
        expectNormalAt(blended, -0.5f, -0.5f, Point3D(0, 0, 1));
        // Corner 1 meets one border edge and the shared one: 0.4 (0, 0, 1) + 0.4 (1, 0, 0) + 0.2
        // (0, 0, 1) = (0.4, 0, 0.6).
        expectNormalAt(blended, 0.5f, -0.5f, Point3D(0.4f, 0, 0.6f));
        expectNormalAt(blended, 0.5f, 0.5f, Point3D(0.4f, 0, 0.6f));
        expectNormalAt(blended, -0.5f, 0.5f, Point3D(0, 0, 1));
    }

    // A triangle blends the same way; a corner whose two edges both face
    // the neighbour takes 0.8 of it.
    Face triangle = polygon({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0, 0.5f } });
    fixture.giveEdges(triangle);
    // Edge 0 leaves corner 0 and edge 2 returns to it, so corner 0 has the neighbour on both sides
    // while corners 1 and 2 have it on one.
    triangle.corners[0].edge->faces.append(&right);
    triangle.corners[2].edge->faces.append(&right);
    auto blendedTriangle = recordFeedback([&] { triangle.drawSmoothBlended(); });
    expectNormalAt(blendedTriangle, -0.5f, -0.5f, Point3D(0.8f, 0, 0.2f));
    expectNormalAt(blendedTriangle, 0.5f, -0.5f, Point3D(0.4f, 0, 0.6f));
    expectNormalAt(blendedTriangle, 0, 0.5f, Point3D(0.4f, 0, 0.6f));
}

TEST_F(FaceDrawTest, DrawInColorPaintsTheExactPickingColour)
{
    Face triangle = polygon({ { -0.8f, -0.8f }, { 0.8f, -0.8f }, { -0.8f, 0.8f } });
    Face quad = polygon({ { 0.2f, 0.2f }, { 0.9f, 0.2f }, { 0.9f, 0.9f }, { 0.2f, 0.9f } });
    // Unlike the normal set below for the triangle, so the current normal tells whether the quad
    // sent its own.
    quad.normal = Point3D(0, 1, 0);
    const unsigned char id1[3] = { 0x39, 0x05, 0x00 };
    const unsigned char id2[3] = { 0xfe, 0x01, 0x02 };

    // A triangle is one bare polygon of three corners: no normal is sent.
    glNormal3f(0.1f, 0.2f, 0.3f);
    auto primitives = recordFeedback([&] { triangle.drawInColor(id1); });
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].vertices.size(), 3u);
    float normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_POINT_NEAR(Point3D(normal), Point3D(0.1f, 0.2f, 0.3f));
    // Any other face is drawn flat, with its face normal.
    quad.drawInColor(id2);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_POINT_NEAR(Point3D(normal), Point3D(0, 1, 0));

    // Dithering may shift a channel by a step, and a picking colour must come back byte for byte.
    // It is turned on again at the end, as that is GL's initial state.
    glDisable(GL_DITHER);
    glClear(GL_COLOR_BUFFER_BIT);
    triangle.drawInColor(id1);
    quad.drawInColor(id2);
    // The two faces do not overlap, so each sample point belongs to one of them only.
    const PixelRGBA a = pixelAt(-0.5f, -0.5f);
    const PixelRGBA b = pixelAt(0.6f, 0.6f);
    EXPECT_EQ(a.r, id1[0]);
    EXPECT_EQ(a.g, id1[1]);
    EXPECT_EQ(a.b, id1[2]);
    EXPECT_EQ(b.r, id2[0]);
    EXPECT_EQ(b.g, id2[1]);
    EXPECT_EQ(b.b, id2[2]);
    glEnable(GL_DITHER);
}

TEST_F(FaceDrawTest, SelfCrossingOutlineDrawsWithoutCrashing)
{
    // A bow tie of five corners: the tessellator meets a crossing it has no
    // combined vertex for.
    Face bowTie = polygon({ { -0.8f, -0.8f }, { 0.8f, 0.8f }, { 0.8f, -0.8f }, { -0.8f, 0.8f }, { -0.9f, 0 } });
    useSmoothTessellatorCallbacks();
    for (bool smooth : { false, true }) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        glColor3f(1, 1, 1);
        smooth ? bowTie.drawSmooth() : bowTie.drawFlat();
        // Drawn once to the screen and once in feedback mode. Only a normal return and a clear GL
        // error state are required; what the crossing looks like is left open.
        recordFeedback([&] { smooth ? bowTie.drawSmooth() : bowTie.drawFlat(); });
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
