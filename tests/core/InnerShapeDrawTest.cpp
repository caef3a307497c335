/*
 * Draws small meshes through the InnerShape draw calls and judges the result in two ways: by the
 * colour of single window pixels, and by the primitives that GL feedback records. The fixture
 * prepares the GL context, makes the tessellator and keeps a copy of the core settings, so a test
 * may change those freely. Builders and pixel checks share one coordinate range, -1 to 1 across
 * the window. GL state and the current draw material outlive a draw, so the tests that switch on
 * lighting, depth testing or a local material undo that at their end.
 */
#include "core/CoreSettings.h"
#include "core/DrawMaterial.h"
#include "core/InnerShape.h"
#include "scene/Material.h"
#include "support/DrawMeshFixtures.h"
#include "support/GLFeedback.h"
#include "support/GLTestContext.h"
#include "support/PointExpect.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// coreSettings() hands out one shared object that the draws read, so each test has to leave it as
// it found it.
class InnerShapeDrawTest : public GLTest {
protected:
    // The base set-up comes first because the GL calls below need its context. Line width and
    // point size go back to 1 since an earlier test may have left them larger. The settings are
    // copied before the test body can touch them.
    void SetUp() override
    {
        GLTest::SetUp();
        createTessellator();
        glLineWidth(1);
        glPointSize(1);
        saved = coreSettings();
    }
    // Assigns the whole struct back through the reference, so a test need not undo its settings
    // one by one, even when an ASSERT ends it early.
    void TearDown() override { coreSettings() = saved; }

    CoreSettings saved;
};

// Exact match without tolerance, as a full channel leaves nothing to round. Alpha is not looked
// at.
bool isWhite(const PixelRGBA& p)
{
    return p.r == 255 && p.g == 255 && p.b == 255;
}

// Black is the cleared background, so this serves as the check that nothing was drawn at a pixel.
bool isBlack(const PixelRGBA& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// One step of tolerance for each channel: a component of 0.5 gives 127.5 of 255 and may be stored
// as 127 or 128.
bool near(const PixelRGBA& p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1;
}

// Triangle, quad, a concave six-corner L and a quad with a square hole, one
// in each quarter of the window.
void buildFourFaces(InnerShape& mesh)
{
    // Tests pick faces by index in this order: 0 triangle, 1 quad, 2 L, 3 holed quad. No two faces
    // share a corner, which gives 3 + 4 + 6 + 8 = 21 vertices.
    MeshBuilder b(mesh);
    b.polygon({ { -0.9f, 0.1f }, { -0.1f, 0.1f }, { -0.9f, 0.9f } });
    b.polygon({ { 0.1f, 0.1f }, { 0.9f, 0.1f }, { 0.9f, 0.9f }, { 0.1f, 0.9f } });
    // The corner (-0.5, -0.5) is reflex, so the upper right part of the L's square is a notch that
    // must stay empty.
    b.polygon(
        { { -0.9f, -0.9f }, { -0.1f, -0.9f }, { -0.1f, -0.5f }, { -0.5f, -0.5f }, { -0.5f, -0.1f }, { -0.9f, -0.1f } });
    Face* holed = b.polygon({ { 0.1f, -0.9f }, { 0.9f, -0.9f }, { 0.9f, -0.1f }, { 0.1f, -0.1f } });
    // The hole runs clockwise and its outline counter-clockwise. It leaves a frame 0.2 wide round
    // an opening from 0.3 to 0.7 in x and from -0.7 to -0.3 in y.
    b.hole(holed, { { 0.3f, -0.7f }, { 0.3f, -0.3f }, { 0.7f, -0.3f }, { 0.7f, -0.7f } });
    b.finish();
}

// The name goes into SCOPED_TRACE, so a failure inside a loop says which draw caused it. The mesh
// is passed at the call, which lets one list serve different meshes.
struct NamedDraw {
    std::string name;
    std::function<void(const InnerShape&)> draw;
};

// The same white as the 1, 1, 1, 1 given to the flat draw, so one pixel check fits both kinds of
// colour argument.
const unsigned char kWhiteBytes[3] = { 255, 255, 255 };

// The material and smooth draws take no colour, so a caller who expects white from them sets the
// current GL colour first. The list is returned by value, and callers may append to their copy.
std::vector<NamedDraw> faceDraws()
{
    return {
        { "flat in a colour", [](const InnerShape& m) { m.drawFacesFlat(1, 1, 1, 1); } },
        { "in a picking colour", [](const InnerShape& m) { m.drawFacesInColor(kWhiteBytes); } },
        { "flat under materials", [](const InnerShape& m) { m.drawFacesFlatMaterial(); } },
        { "smooth", [](const InnerShape& m) { m.drawFacesSmooth(); } },
        { "smooth blended", [](const InnerShape& m) { m.drawFacesSmoothBlended(); } },
        { "for picking", [](const InnerShape& m) { m.drawForPicking(kWhiteBytes); } },
    };
}

} // namespace

// Samples points inside and outside each face after every face draw. The L and the holed quad show
// whether concave outlines and holes are respected, which a plain convex fill would get wrong.
TEST_F(InnerShapeDrawTest, FacesOfEveryKindDrawWhereTheyLie)
{
    InnerShape mesh;
    buildFourFaces(mesh);
    // (-0.7, 0.3) lies in the triangle, as x + y = -0.4 is below its slanted side x + y = 0. After
    // the quad's centre come the corner and both arms of the L, then the frame left and right of
    // the hole.
    const std::vector<MeshXY> filled = { { -0.7f, 0.3f }, { 0.5f, 0.5f }, { -0.7f, -0.7f }, { -0.3f, -0.7f },
        { -0.7f, -0.3f }, { 0.2f, -0.5f }, { 0.8f, -0.5f } };
    // (-0.3, 0.7) has x + y = 0.4 and so lies beyond the slanted side. The others are the notch of
    // the L, the hole and the gap between the four quarters.
    const std::vector<MeshXY> empty = { { -0.3f, 0.7f }, { -0.3f, -0.3f }, { 0.5f, -0.5f }, { 0, 0 } };
    // The setting may change how quads are sent to GL but not what appears, so both values share
    // the same expectations.
    for (bool triangulateQuads : { false, true }) {
        coreSettings().triangulateQuads = triangulateQuads;
        for (const NamedDraw& d : faceDraws()) {
            SCOPED_TRACE(d.name + (triangulateQuads ? ", quads triangulated" : ""));
            glClear(GL_COLOR_BUFFER_BIT);
            // Set anew for each draw, because the draw before may have changed the current colour.
            glColor3f(1, 1, 1);
            d.draw(mesh);
            for (const MeshXY& p : filled)
                EXPECT_TRUE(isWhite(pixelAt(p.x, p.y))) << "at " << p.x << ", " << p.y;
            for (const MeshXY& p : empty)
                EXPECT_TRUE(isBlack(pixelAt(p.x, p.y))) << "at " << p.x << ", " << p.y;
        }
    }
}

// The hidden flag on the mesh silences the draws of the whole mesh and the highlight, while the
// draws that take an element index ignore it.
TEST_F(InnerShapeDrawTest, HiddenMeshDrawsOnlyThroughThePerIndexPickingDraws)
{
    InnerShape mesh;
    buildFourFaces(mesh);
    mesh.setFlag(kHidden);

    std::vector<NamedDraw> silent = faceDraws();
    silent.push_back({ "edges", [](const InnerShape& m) { m.drawEdges(); } });
    silent.push_back({ "vertices", [](const InnerShape& m) { m.drawVertices(); } });
    silent.push_back({ "normals", [](const InnerShape& m) { m.drawNormals(); } });
    silent.push_back({ "edges for picking", [](const InnerShape& m) { m.drawEdgesForPicking(kWhiteBytes); } });
    // The indices match their elements or are -1, so the refusal can only come from the hidden
    // flag.
    silent.push_back({ "highlight", [](const InnerShape& m) {
                          EXPECT_FALSE(m.drawElementHighlight(m.faces[1], 1));
                          EXPECT_FALSE(m.drawElementHighlight(m.edges[0], -1));
                          EXPECT_FALSE(m.drawElementHighlight(m.vertices[0], 0));
                      } });
    for (const NamedDraw& d : silent) {
        SCOPED_TRACE(d.name);
        // An empty record is stronger than a black pixel: it also rules out primitives that are
        // black or lie away from a sampled point.
        EXPECT_TRUE(recordFeedback([&] { d.draw(mesh); }).empty());
    }

    // The per-index picking draws still answer for every element of the mesh.
    auto picked = recordFeedback([&] {
        for (int i = 0; i < mesh.faces.count; ++i)
            mesh.drawFaceForPicking(i, kWhiteBytes);
        for (int i = 0; i < mesh.edges.count; ++i)
            mesh.drawEdgeForPicking(i, kWhiteBytes);
        for (int i = 0; i < mesh.vertices.count; ++i)
            mesh.drawVertexForPicking(i, kWhiteBytes);
    });
    // Four faces must give more than four polygons, since a quad with a hole cannot be one
    // polygon. The exact number depends on the tessellation and is left open.
    EXPECT_GT(countPrimitives(picked, FeedbackPrimitive::Polygon), 4);
    EXPECT_EQ(countPrimitives(picked, FeedbackPrimitive::Line), mesh.edges.count);
    EXPECT_EQ(countPrimitives(picked, FeedbackPrimitive::Point), mesh.vertices.count);
}

// Here the flag sits on single elements, and both the draws of the whole mesh and the per-index
// picking draws must skip them.
TEST_F(InnerShapeDrawTest, HiddenElementsAreLeftOut)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    b.polygon({ { -0.9f, -0.9f }, { -0.1f, -0.9f }, { -0.1f, -0.1f }, { -0.9f, -0.1f } });
    b.polygon({ { 0.1f, 0.1f }, { 0.9f, 0.1f }, { 0.9f, 0.9f }, { 0.1f, 0.9f } });
    b.finish();
    // Hiding a face does not hide its edges or vertices. The separate quads have 8 of each, and
    // with one hidden 7 remain, including those round the hidden face.
    mesh.faces[0]->setFlag(kHidden);
    mesh.edges[0]->setFlag(kHidden);
    mesh.vertices[0]->setFlag(kHidden);

    struct Case {
        std::string name;
        std::function<void()> draw;
        FeedbackPrimitive::Kind kind;
        // Number of primitives of the given kind, and also of all kinds together.
        int expected;
    };
    // The one visible quad is recorded as two polygons, hence 2 for the face draws, and its single
    // normal as one line.
    const std::vector<Case> cases = {
        { "flat", [&] { mesh.drawFacesFlat(1, 1, 1, 1); }, FeedbackPrimitive::Polygon, 2 },
        { "flat under materials", [&] { mesh.drawFacesFlatMaterial(); }, FeedbackPrimitive::Polygon, 2 },
        { "smooth", [&] { mesh.drawFacesSmooth(); }, FeedbackPrimitive::Polygon, 2 },
        { "smooth blended", [&] { mesh.drawFacesSmoothBlended(); }, FeedbackPrimitive::Polygon, 2 },
        { "edges", [&] { mesh.drawEdges(); }, FeedbackPrimitive::Line, 7 },
        { "edges for picking", [&] { mesh.drawEdgesForPicking(kWhiteBytes); }, FeedbackPrimitive::Line, 7 },
        { "vertices", [&] { mesh.drawVertices(); }, FeedbackPrimitive::Point, 7 },
        { "normals", [&] { mesh.drawNormals(); }, FeedbackPrimitive::Line, 1 },
        { "hidden face for picking", [&] { mesh.drawFaceForPicking(0, kWhiteBytes); }, FeedbackPrimitive::Polygon, 0 },
        { "hidden edge for picking", [&] { mesh.drawEdgeForPicking(0, kWhiteBytes); }, FeedbackPrimitive::Line, 0 },
        { "hidden vertex for picking", [&] { mesh.drawVertexForPicking(0, kWhiteBytes); }, FeedbackPrimitive::Point,
            0 },
        { "index out of range",
            [&] {
                // Valid indices are 0 to 1 for faces and 0 to 7 for vertices, so 2 and 8 are the
                // first past the end, and -1 lies before the start.
                mesh.drawFaceForPicking(2, kWhiteBytes);
                mesh.drawEdgeForPicking(-1, kWhiteBytes);
                mesh.drawVertexForPicking(8, kWhiteBytes);
            },
            FeedbackPrimitive::Point, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto primitives = recordFeedback(c.draw);
        EXPECT_EQ(countPrimitives(primitives, c.kind), c.expected);
        // The total must match too, or a draw could add primitives of another kind unnoticed.
        EXPECT_EQ(static_cast<int>(primitives.size()), c.expected);
    }
}

// Checks that each face shows its own material, that a face without one is given the default, and
// that the record of the current material ends on the one used last.
TEST_F(InnerShapeDrawTest, FacesTakeTheirOwnMaterialsAndTheCacheFollows)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    Face* red1 = b.polygon({ { -0.9f, -0.9f }, { -0.4f, -0.9f }, { -0.4f, -0.4f }, { -0.9f, -0.4f } });
    Face* red2 = b.polygon({ { -0.3f, -0.9f }, { 0.2f, -0.9f }, { 0.2f, -0.4f }, { -0.3f, -0.4f } });
    Face* none = b.polygon({ { 0.3f, -0.9f }, { 0.8f, -0.9f }, { 0.8f, -0.4f }, { 0.3f, -0.4f } });
    // Five corners break the run of quads with a face of another size. Being last in the mesh, it
    // also decides which material stays current.
    Face* green = b.polygon({ { -0.9f, 0.3f }, { -0.4f, 0.3f }, { -0.4f, 0.8f }, { -0.65f, 0.9f }, { -0.9f, 0.8f } });
    b.finish();
    Material red(1, 0, 0, 1);
    Material greenMaterial(0, 1, 0, 1);
    red1->material = &red;
    red2->material = &red;
    none->material = nullptr;
    green->material = &greenMaterial;

    // One white light straight at the faces: each shows its diffuse colour.
    const GLfloat white[4] = { 1, 1, 1, 1 }, dark[4] = { 0, 0, 0, 1 }, towards[4] = { 0, 0, 1, 0 };
    // Ambient light is black here and in the light itself, so nothing but the diffuse term reaches
    // the pixels.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dark);
    // The fourth component is 0, which makes this a directional light shining along the z axis,
    // equal at every pixel.
    glLightfv(GL_LIGHT0, GL_POSITION, towards);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Normals parallel to the light give a diffuse factor of 1 in the smooth draws as well, so
    // they show the same colours as the flat one.
    for (Vertex* v : mesh.vertices)
        v->setNormal(Point3D(0, 0, 1));
    const std::vector<NamedDraw> draws = {
        { "flat", [](const InnerShape& m) { m.drawFacesFlatMaterial(); } },
        { "smooth", [](const InnerShape& m) { m.drawFacesSmooth(); } },
        { "smooth blended", [](const InnerShape& m) { m.drawFacesSmoothBlended(); } },
    };
    for (const NamedDraw& d : draws) {
        SCOPED_TRACE(d.name);
        // A draw stores the default material in the face, so the pointer is cleared again to make
        // each draw do this itself.
        none->material = nullptr;
        glClear(GL_COLOR_BUFFER_BIT);
        d.draw(mesh);
        EXPECT_TRUE(near(pixelAt(-0.6f, -0.6f), 255, 0, 0));
        EXPECT_TRUE(near(pixelAt(0, -0.6f), 255, 0, 0));
        // 204 is 0.8 * 255, the grey of the default material under full white light.
        EXPECT_TRUE(near(pixelAt(0.5f, -0.6f), 204, 204, 204));
        EXPECT_EQ(none->material, defaultMaterial()) << "the default material stays with the face";
            EXPECT_TRUE(near(pixelAt(-0.6f, 0.6f), 0, 255, 0));
        // Faces draw in mesh order here, so the green one comes last and its material must be the
        // recorded one.
        EXPECT_EQ(currentDrawMaterial(), &greenMaterial);
    }
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    // The red and green materials are locals, so the global pointer has to leave them before the
    // test returns.
    currentDrawMaterial() = blackMaterial();
}

// With the texture shown the face takes the picture's colour, otherwise the plain white. In both
// cases texturing must be off again after the draw.
TEST_F(InnerShapeDrawTest, ShownTexturesAreBoundOnlyWhileTheFacesDraw)
{
    coreSettings().textureResolution = 0;
    Material textured;
    Image picture(4, 4, kImageRGB);
    // One blue for the whole picture, so the pixel read does not depend on texture coordinates.
    picture.fill(0, 0, 255, 0);
    ASSERT_TRUE(textured.uploadTexture(picture));
    InnerShape mesh;
    MeshBuilder b(mesh);
    Face* face = b.polygon({ { -0.8f, -0.8f }, { 0.8f, -0.8f }, { 0.8f, 0.8f }, { -0.8f, 0.8f } });
    b.finish();
    face->material = &textured;

    for (bool shown : { false, true }) {
        SCOPED_TRACE(shown ? "texture shown" : "texture not shown");
        mesh.setShowsTexture(shown);
        for (const NamedDraw& d : { NamedDraw { "flat", [](const InnerShape& m) { m.drawFacesFlatMaterial(); } },
                 NamedDraw { "smooth", [](const InnerShape& m) { m.drawFacesSmooth(); } } }) {
            SCOPED_TRACE(d.name);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1, 1, 1);
            d.draw(mesh);
            EXPECT_TRUE(shown ? near(pixelAt(0, 0), 0, 0, 255) : isWhite(pixelAt(0, 0)));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        }
    }
    // The textured material is a local as well. The pointer moves to the black material, which is
    // then applied so that GL matches the record.
    currentDrawMaterial() = blackMaterial();
    blackMaterial()->apply();
}

// Views one face edge-on, so that its normal lies across the window and its length and direction
// can be read from pixels.
TEST_F(InnerShapeDrawTest, EdgesVerticesAndNormalsLandWhereExpected)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    // A face standing in the plane x = -0.5, facing +x: its normal draws as
    // a horizontal line from its centroid (-0.5, 0.05).
    Vertex* a = b.vertex(-0.5f, -0.15f, -0.2f);
    Vertex* c = b.vertex(-0.5f, 0.25f, -0.2f);
    Vertex* d = b.vertex(-0.5f, 0.25f, 0.2f);
    Vertex* e = b.vertex(-0.5f, -0.15f, 0.2f);
    Array<Vertex*> loop;
    // This order makes the normal point to +x: (c - a) x (d - c) = (0, 0.4, 0) x (0, 0, 0.4) =
    // (0.16, 0, 0).
    for (Vertex* v : { a, c, d, e })
        loop.append(v);
    b.face(loop);
    b.polygon({ { 0.2f, 0.2f }, { 0.8f, 0.2f }, { 0.8f, 0.8f } });
    b.finish();
    EXPECT_POINT_NEAR(mesh.faces[0]->normal, Point3D(1, 0, 0));

    glColor3f(1, 1, 1);
    mesh.drawEdges();
    EXPECT_TRUE(isWhite(pixelAt(0.5f, 0.2f))) << "on the bottom edge of the triangle";
    EXPECT_TRUE(isWhite(pixelAt(0.8f, 0.5f))) << "on the right edge";
    EXPECT_TRUE(isBlack(pixelAt(0.6f, 0.4f))) << "inside the triangle";

    glClear(GL_COLOR_BUFFER_BIT);
    // Three pixels wide, so the sampled pixel is covered even if the corner rounds to a neighbour.
    glPointSize(3);
    mesh.drawVertices();
    EXPECT_TRUE(isWhite(pixelAt(0.8f, 0.8f)));
    // The middle of the slanted side: an edge would pass here, a vertex does not.
    EXPECT_TRUE(isBlack(pixelAt(0.5f, 0.5f)));

    // From x = -0.5 the line ends at -0.2 for length 0.3 and at 0.1 for 0.6. So x = -0.35 is
    // covered both times, and x = -0.1 only by the longer one.
    for (float length : { 0.3f, 0.6f }) {
        SCOPED_TRACE("normals length " + std::to_string(length));
        coreSettings().normalsLength = length;
        glClear(GL_COLOR_BUFFER_BIT);
        mesh.drawNormals();
        // The normals' colour is 1, 0.5, 0.2 scaled to 255, drawn regardless of the white set
        // above.
        EXPECT_TRUE(near(pixelAt(-0.35f, 0.05f), 255, 128, 51));
        const PixelRGBA beyond = pixelAt(-0.1f, 0.05f);
        EXPECT_TRUE(length > 0.4f ? near(beyond, 255, 128, 51) : isBlack(beyond));
        EXPECT_TRUE(isBlack(pixelAt(-0.65f, 0.05f))) << "normals point out of the front";
    }
}

// Follows the highlight from settings to pixels for a vertex, an edge and a face, then checks when
// mirror partners join in.
TEST_F(InnerShapeDrawTest, HoverHighlightUsesTheHighlightColourAndSizes)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    b.polygon({ { 0.1f, 0.1f }, { 0.9f, 0.1f }, { 0.9f, 0.9f }, { 0.1f, 0.9f } });
    b.polygon({ { -0.9f, 0.1f }, { -0.1f, 0.1f }, { -0.1f, 0.9f }, { -0.9f, 0.9f } });
    b.finish();
    Face* face = mesh.faces[0];
    Face* partnerFace = mesh.faces[1];
    Vertex* vertex = face->corners[0].vertex;
    // The edge of corner 0 runs from (0.1, 0.1) to (0.9, 0.1), so it starts at the vertex above.
    Edge* bottom = face->corners[0].edge;
    coreSettings().selectionHighlighting[0] = 0;
    coreSettings().selectionHighlighting[1] = 1;
    coreSettings().selectionHighlighting[2] = 0;
    coreSettings().selectedVertexSize = 7;
    coreSettings().selectedEdgeWidth = 5;
    coreSettings().faceAlpha = 0.4f;

    float size = 0;
    // An index of -1 leaves the element's position open; a real index has to match it, as in the
    // edge call below.
    EXPECT_TRUE(mesh.drawElementHighlight(vertex, -1));
    // The highlight leaves its point size set in GL, which is what makes it readable here.
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 7);
    EXPECT_TRUE(near(pixelAt(0.1f, 0.1f), 0, 255, 0));

    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(mesh.drawElementHighlight(bottom, mesh.edges.indexOf(bottom)));
    glGetFloatv(GL_LINE_WIDTH, &size);
    EXPECT_EQ(size, 5);
    // 0.6 * 255 = 153 in the green channel.
    EXPECT_TRUE(near(pixelAt(0.5f, 0.1f), 0, 153, 0)) << "alpha 0.6 over black";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(mesh.drawElementHighlight(face, 0));
    // faceAlpha is 0.4, and 0.4 * 255 = 102.
    EXPECT_TRUE(near(pixelAt(0.5f, 0.5f), 0, 102, 0)) << "alpha \"Face Alpha\" over black";
    EXPECT_TRUE(isBlack(pixelAt(-0.5f, 0.5f)));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // With symmetry on, mirror partners are highlighted too.
    mesh.setSymmetryOn(true);
    // Mirroring in x swaps the order along the bottom side: (0.1, 0.1) pairs with corner 1 at
    // (-0.1, 0.1), and (0.9, 0.1) with corner 0 at (-0.9, 0.1).
    Vertex* partner1 = partnerFace->corners[1].vertex;
    Vertex* partner2 = partnerFace->corners[0].vertex;
    auto points = recordFeedback([&] { mesh.drawElementHighlight(vertex, -1); });
    EXPECT_EQ(countPrimitives(points, FeedbackPrimitive::Point), 1) << "no partner yet";
    vertex->mirrorPartner = partner1;
    points = recordFeedback([&] { mesh.drawElementHighlight(vertex, -1); });
    EXPECT_EQ(countPrimitives(points, FeedbackPrimitive::Point), 2);
    auto lines = recordFeedback([&] { mesh.drawElementHighlight(bottom, -1); });
    EXPECT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 1) << "only one end has a partner";
    // Now both ends have partners, and the edge between those partners is highlighted as well.
    bottom->otherVertex(vertex)->mirrorPartner = partner2;
    lines = recordFeedback([&] { mesh.drawElementHighlight(bottom, -1); });
    EXPECT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 2);
    face->mirrorPartner = partnerFace;
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(mesh.drawElementHighlight(face, -1));
    EXPECT_TRUE(near(pixelAt(-0.5f, 0.5f), 0, 102, 0));
    // The partner pointers are still set, so the single line below shows that the symmetry switch
    // alone decides.
    mesh.setSymmetryOn(false);
    lines = recordFeedback([&] { mesh.drawElementHighlight(bottom, -1); });
    EXPECT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 1);
    vertex->mirrorPartner = nullptr;
    bottom->otherVertex(vertex)->mirrorPartner = nullptr;
    face->mirrorPartner = nullptr;
}

// An element that is not in the mesh, or not at the given index, must return false and draw
// nothing.
TEST_F(InnerShapeDrawTest, HoverHighlightRefusesElementsItCannotPlace)
{
    InnerShape mesh;
    MeshBuilder b(mesh);
    b.polygon({ { 0.1f, 0.1f }, { 0.9f, 0.1f }, { 0.9f, 0.9f } });
    b.finish();
    InnerShape other;
    MeshBuilder o(other);
    o.polygon({ { -0.9f, -0.9f }, { -0.1f, -0.9f }, { -0.1f, -0.1f } });
    o.finish();
    Point3D loosePoint(0, 0, 0);

    struct Case {
        std::string name;
        const Geometry* element;
        int index;
        // Shows how far the call got. Only the foreign vertex with index -1 leaves the highlight
        // size 9 behind: there the size is set before the vertex is refused.
        float pointSizeAfter;
    };
    const std::vector<Case> cases = {
        { "vertex at another index", mesh.vertices[0], 1, 1 },
        { "vertex index past the end", mesh.vertices[0], 3, 1 },
        { "vertex of another mesh", other.vertices[0], -1, 9 },
        { "edge at another index", mesh.edges[1], 0, 1 },
        { "edge of another mesh", other.edges[0], -1, 1 },
        { "face at another index", mesh.faces[0], 1, 1 },
        { "face of another mesh", other.faces[0], -1, 1 },
        { "a bare point", &loosePoint, -1, 1 },
        { "a mesh", &other, -1, 1 },
        { "nothing", nullptr, -1, 1 },
    };
    coreSettings().selectedVertexSize = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Point size is GL state that feedback does not restore, so each case starts again from 1.
        glPointSize(1);
        // Starts as true, so the false expected below must come from the call.
        bool drawn = true;
        EXPECT_TRUE(recordFeedback([&] { drawn = mesh.drawElementHighlight(c.element, c.index); }).empty());
        EXPECT_FALSE(drawn);
        float size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, c.pointSizeAfter);
    }
    glPointSize(1);
}

// Every draw is run from one known GL state and must hand that state back, because later drawing
// relies on it.
TEST_F(InnerShapeDrawTest, DrawsLeaveTheSceneModelsRestingState)
{
    InnerShape mesh;
    buildFourFaces(mesh);
    mesh.setShowsTexture(true);
    const unsigned char grey[3] = { 9, 9, 9 };
    // Face 2 is the concave L, so the highlight and picking of a single face are tried on more
    // than a simple quad.
    const std::vector<std::pair<std::string, std::function<void()>>> draws = {
        { "flat in a colour", [&] { mesh.drawFacesFlat(1, 0, 0, 0.5f); } },
        { "in colour", [&] { mesh.drawFacesInColor(grey); } },
        { "flat under materials", [&] { mesh.drawFacesFlatMaterial(); } },
        { "smooth", [&] { mesh.drawFacesSmooth(); } },
        { "smooth blended", [&] { mesh.drawFacesSmoothBlended(); } },
        { "edges", [&] { mesh.drawEdges(); } },
        { "vertices", [&] { mesh.drawVertices(); } },
        { "normals", [&] { mesh.drawNormals(); } },
        { "vertex highlight", [&] { mesh.drawElementHighlight(mesh.vertices[0], -1); } },
        { "edge highlight", [&] { mesh.drawElementHighlight(mesh.edges[0], -1); } },
        { "face highlight", [&] { mesh.drawElementHighlight(mesh.faces[2], -1); } },
        { "face for picking", [&] { mesh.drawFaceForPicking(2, grey); } },
        { "edge for picking", [&] { mesh.drawEdgeForPicking(0, grey); } },
        { "vertex for picking", [&] { mesh.drawVertexForPicking(0, grey); } },
        { "for picking", [&] { mesh.drawForPicking(grey); } },
        { "edges for picking", [&] { mesh.drawEdgesForPicking(grey); } },
    };
    glEnable(GL_DEPTH_TEST);
    for (const auto& d : draws) {
        SCOPED_TRACE(d.first);
        // The state is set before each draw, so one that leaves something changed fails alone and
        // does not upset the next.
        glEnable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_STIPPLE);
        // GL_LEQUAL is not GL's default, so a draw that resets the depth test to GL_LESS is
        // noticed.
        glDepthFunc(GL_LEQUAL);
        d.second();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        GLint depthFunction = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
        EXPECT_EQ(depthFunction, GL_LEQUAL);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // GL_LESS is GL's initial depth function, so the next test finds the usual state.
    glDepthFunc(GL_LESS);
    currentDrawMaterial() = blackMaterial();
}
