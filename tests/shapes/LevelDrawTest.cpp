// Levels drawn through their views. Level 0 gives the frames the base mesh
// draws of itself, read back pixel for pixel, for every draw of a whole
// level and of a base element's children, on meshes with triangles, a
// tessellated face and a hole, with hidden elements, two materials, a
// texture and mirror partners; above it, the fast smooth shading leaves
// hidden faces out and the slots a patch freed draw nothing.
#include "shapes/LevelArraysAccess.h"

#include "core/DrawMaterial.h"
#include "core/ElementHighlight.h"
#include "scene/Material.h"
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mesh_fixtures;

namespace {

using Frame = std::vector<unsigned char>;

// Returns the back buffer as tightly packed RGBA bytes, four to a pixel. It waits for the drawing
// to finish first and never swaps, so it has to run after a draw and before the next clear.
Frame readFrame()
{
    glFinish();
    glReadBuffer(GL_BACK);
    // With an alignment of 1, rows carry no padding whatever was set before. A wider alignment
    // could pad each row and make glReadPixels write past the end of the frame, which is sized
    // without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Frame frame(4 * GLTestContext::kWidth * GLTestContext::kHeight);
    glReadPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

// Counts the pixels with some red, green or blue. Alpha is left out, so an opaque black background
// counts as undrawn, and so does anything drawn in pure black.
int pixelsDrawn(const Frame& frame)
{
    int drawn = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        drawn += frame[i] || frame[i + 1] || frame[i + 2] ? 1 : 0;
    return drawn;
}

// Counts the pixels that differ in any of their four bytes, alpha included, with no tolerance. The
// length of the first frame drives the loop, so the second must be at least as long; frames from
// readFrame share one size.
int pixelsApart(const Frame& a, const Frame& b)
{
    int apart = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        apart += std::memcmp(&a[i], &b[i], 4) != 0 ? 1 : 0;
    return apart;
}

// Gives every corner coordinates that depend on both its face and its place in it, so a vertex
// shared by two faces has different ones in each. Corner 1 of face 2 gets u = 1.4 + 1.3 = 2.7 and
// v = 0.9 - 0.8 = 0.1. Many values fall outside 0 to 1 and count on the texture repeating.
void giveUvs(Shape& shape)
{
    for (int f = 0; f < shape.faces.count; ++f) {
        Array<FaceCorner>& corners = shape.faces[f]->corners;
        for (int k = 0; k < corners.count; ++k) {
            corners[k].u = 0.7f * float(f) + 1.3f * float(k);
            corners[k].v = 0.9f * float(k) - 0.4f * float(f);
        }
    }
}

// What a scenario gives the base before the levels are built.
struct Materials {
    Material red { 1, 0.2f, 0.2f, 1 };
    Material blue { 0.2f, 0.3f, 1, 1 };
    // Has no texture until the fixture's SetUp uploads the checker into it.
    Material textured;
};

struct Scenario {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the materials they
    // point faces at come in as an argument and must outlive the shape's draws.
    void (*prepare)(Shape&, Materials&);
    // Whether the frames are drawn with GL_TEXTURE_2D already enabled by the caller, for the base
    // and the level alike.
    bool textured;
};

// The order matters: the test of shapes that show their textures takes the texture scenario by its
// index, 3.
const Scenario kScenarios[] = {
    { "one material", [](Shape&, Materials&) {}, false },
    { "hidden face, edge and vertex",
        [](Shape& shape, Materials&) {
            shape.faces[shape.faces.count / 2]->setFlag(kHidden);
            shape.edges[0]->setFlag(kHidden);
            shape.vertices[0]->setFlag(kHidden);
        },
        false },
    { "two materials",
        [](Shape& shape, Materials& materials) {
            // Odd faces turn blue and face 0 red, while the other even faces keep the material
            // they were built with, so a walk in face order has to change material again and
            // again.
            for (int f = 1; f < shape.faces.count; f += 2)
                shape.faces[f]->material = &materials.blue;
            shape.faces[0]->material = &materials.red;
        },
        false },
    { "texture",
        [](Shape& shape, Materials& materials) {
            giveUvs(shape);
            for (Face* face : shape.faces)
                face->material = &materials.textured;
        },
        true },
};

using LevelDraw = std::function<void(Shape&, int level)>;
using BaseDraw = std::function<void(const Shape&)>;

// One way of drawing, in two forms that must give the same frame on level 0. The level form takes
// the level as an argument, so the same list also serves the comparison of two shapes on levels 1
// and 2.
struct DrawCase {
    const char* name;
    // Whether lighting is enabled for both forms.
    bool lit;
    // Whether it walks every face slot of the level.
    bool everyFace;
    LevelDraw level;
    // The same drawn by the base mesh itself.
    BaseDraw base;
};

const unsigned char kPickColour[3] = { 40, 200, 90 };

// Each draw of a run stands alone, or all of them inside one glBegin of
// the primitive given.
constexpr int kAlone = -1;

// Calls send for 0 to count - 1. With a primitive, everything goes into one glBegin/glEnd pair, so
// send may then issue only vertices and the few other calls GL allows there. The stand-alone
// marker is negative because GL_POINTS is 0 and could not be told from it otherwise.
template <class Send> void eachIndex(int count, int primitive, Send send)
{
    if (primitive != kAlone)
        glBegin(GLenum(primitive));
    for (int i = 0; i < count; ++i)
        send(i);
    if (primitive != kAlone)
        glEnd();
}

// Highlights are drawn for the base elements on the +x side alone, so
// that the -x side shows only the partners drawn for them.
bool onPositiveSide(const Vertex* vertex)
{
    return vertex->x > 0.01f;
}

// Tests the sum of both ends, so an edge crossing from x = -1 to x = 1 gives 0 and is left out, as
// is an edge lying in the mirror plane.
bool onPositiveSide(const Edge* edge)
{
    return edge->vertex1->x + edge->vertex2->x > 0.01f;
}

bool onPositiveSide(const Face* face)
{
    return face->centroid().x > 0.01f;
}

// Filters while it walks, so send still gets the element's index in the full list, which the level
// draws take as the base element's index.
template <class Element, class Send> void eachOnPositiveSide(const Array<Element*>& list, int primitive, Send send)
{
    eachIndex(list.count, primitive, [&](int i) {
        if (onPositiveSide(list[i]))
            send(i);
    });
}

// Must be called between glBegin(GL_LINES) and glEnd. It hands GL the address of x and so needs y
// and z to follow it in memory as floats.
void sendLine(const Edge& edge)
{
    glVertex3fv(&edge.vertex1->x);
    glVertex3fv(&edge.vertex2->x);
}

// Builds the pairs of draws that the tests loop over. Lambdas that use a loop variable capture it
// by value, because they run long after the loop has ended.
std::vector<DrawCase> drawCases()
{
    std::vector<DrawCase> cases;
    for (bool grouped : { false, true })
        for (bool smooth : { true, false }) {
            // Indexed by the two flags, grouped first: names[1][0] is "grouped flat faces".
            static const char* const names[2][2]
                = { { "flat faces", "smooth faces" }, { "grouped flat faces", "grouped smooth faces" } };
            cases.push_back({ names[grouped][smooth], true, true,
                [=](Shape& s, int level) { levelsOf(s).drawLevelFaces(level, smooth, grouped); },
                [=](const Shape& s) {
                    // Going through InnerShape looks the draws up there and not in Shape. The
                    // grouped flag plays no part on this side: grouping may change the order of
                    // the draws but not the picture.
                    const InnerShape& mesh = s;
                    smooth ? mesh.drawFacesSmooth() : mesh.drawFacesFlatMaterial();
                } });
        }
    cases.push_back(
        { "faces in colour", false, true, [](Shape& s, int level) { levelsOf(s).drawLevelInColor(level, kPickColour); },
            [](const Shape& s) { static_cast<const InnerShape&>(s).drawFacesInColor(kPickColour); } });
    cases.push_back({ "edges", false, false, [](Shape& s, int level) { levelsOf(s).drawLevelEdges(level); },
        [](const Shape& s) { s.drawEdges(); } });
    cases.push_back({ "edges in colour", false, false,
        [](Shape& s, int level) { levelsOf(s).drawLevelEdgesInColor(level, kPickColour); },
        [](const Shape& s) {
            // The base draw takes no colour argument, so the pick colour is made current before
            // it.
            glColor3ubv(kPickColour);
            s.drawEdges();
        } });
    cases.push_back({ "points", false, false, [](Shape& s, int level) { levelsOf(s).drawLevelPoints(level); },
        [](const Shape& s) { s.drawVertices(); } });
    cases.push_back({ "each face's children flat", false, false,
        [](Shape& s, int level) {
            eachIndex(s.faces.count, kAlone, [&](int i) { levelsOf(s).drawFaceChildrenFlat(i, level); });
        },
        [](const Shape& s) { eachIndex(s.faces.count, kAlone, [&](int i) { s.faces[i]->drawFlat(); }); } });
    // A hidden face is picked by its outline, which its own draws leave out.
    cases.push_back({ "each face's children as positions", false, false,
        [](Shape& s, int level) {
            eachIndex(s.faces.count, kAlone, [&](int i) { levelsOf(s).drawFaceChildrenPositions(i, level); });
        },
        [](const Shape& s) {
            eachIndex(s.faces.count, kAlone, [&](int i) {
                const Face& face = *s.faces[i];
                if (!face.isHidden()) {
                    face.drawFlat();
                    return;
                }
                // Sends the hidden face's corners as a single polygon, which GL fills correctly
                // only when the outline is convex.
                glBegin(GL_POLYGON);
                for (const FaceCorner& corner : face.corners)
                    glVertex3fv(&corner.vertex->x);
                glEnd();
            });
        } });
    cases.push_back({ "level faces by slot as positions", false, true,
        [](Shape& s, int level) {
            // Asks for two slots beyond the level's count as well. The base side draws just its
            // own faces, so the frames agree only if those extra indices draw nothing.
            eachIndex(levelsOf(s).levelFaceCount(level) + 2, kAlone,
                [&](int i) { levelsOf(s).drawLevelFacePositions(level, i); });
        },
        [](const Shape& s) { eachIndex(s.faces.count, kAlone, [&](int i) { s.faces[i]->drawPositionsOnly(); }); } });
    for (bool visibleOnly : { false, true })
        cases.push_back({ visibleOnly ? "each edge's visible children" : "each edge's children", false, false,
            [=](Shape& s, int level) {
                eachIndex(s.edges.count, GL_LINES, [&](int i) { levelsOf(s).sendEdgeChildren(i, level, visibleOnly); });
            },
            [=](const Shape& s) {
                eachIndex(s.edges.count, GL_LINES, [&](int i) {
                    // The flag matters on this side only for a hidden edge: it is sent when all
                    // children are asked for and skipped when only the visible ones are.
                    if (!visibleOnly || !s.edges[i]->isHidden())
                        sendLine(*s.edges[i]);
                });
            } });
    cases.push_back({ "shown positions", false, false,
        [](Shape& s, int level) {
            // Every vertex is sent, the hidden one too, since this compares positions and not
            // visibility.
            eachIndex(s.vertices.count, GL_POINTS,
                [&](int i) { glVertex3fv(levelsOf(s).shownPosition(s.vertices[i], level)); });
        },
        [](const Shape& s) {
            eachIndex(s.vertices.count, GL_POINTS, [&](int i) { glVertex3fv(&s.vertices[i]->x); });
        } });
    // The partner draws need the shape paired across x beforehand. Without symmetry the same
    // elements are highlighted alone, so a partner drawn by mistake shows up on the -x side.
    for (bool symmetry : { false, true }) {
        cases.push_back({ symmetry ? "vertex highlights with partners" : "vertex highlights", false, false,
            [=](Shape& s, int level) {
                eachOnPositiveSide(s.vertices, GL_POINTS,
                    [&](int i) { levelsOf(s).sendVertexHighlight(s.vertices[i], level, symmetry); });
            },
            [=](const Shape& s) {
                eachOnPositiveSide(
                    s.vertices, GL_POINTS, [&](int i) { sendPointWithPartner(*s.vertices[i], symmetry); });
            } });
        cases.push_back({ symmetry ? "edge highlights with partners" : "edge highlights", false, false,
            [=](Shape& s, int level) {
                eachOnPositiveSide(
                    s.edges, GL_LINES, [&](int i) { levelsOf(s).sendEdgeChildrenHighlight(i, level, symmetry); });
            },
            [=](const Shape& s) {
                eachOnPositiveSide(s.edges, GL_LINES, [&](int i) { sendLineWithPartner(*s.edges[i], symmetry); });
            } });
        cases.push_back({ symmetry ? "face highlights with partners" : "face highlights", false, false,
            [=](Shape& s, int level) {
                // Faces run outside any glBegin, unlike the point and line highlights, which share
                // one.
                eachOnPositiveSide(
                    s.faces, kAlone, [&](int i) { levelsOf(s).drawFaceChildrenHighlight(i, level, symmetry); });
            },
            [=](const Shape& s) {
                eachOnPositiveSide(s.faces, kAlone, [&](int i) { drawFaceWithPartner(*s.faces[i], symmetry); });
            } });
    }
    return cases;
}

// These meshes also serve the fast smooth test on levels 1 and 2; the polygon meshes below are
// used on level 0 alone.
const struct {
    const char* name;
    void (*build)(InnerShape&);
} kMeshes[] = {
    { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
    // Triangles at the poles: runs of three children on level 1.
    { "sphere", [](InnerShape& mesh) { buildSphere(mesh, 6, 8); } },
};

// Faces the quad runs cannot take on level 0: a pentagon and a face with
// a hole, tessellated.
const struct {
    const char* name;
    void (*build)(InnerShape&);
} kPolygonMeshes[] = {
    { "pentagon pyramid", [](InnerShape& mesh) { buildPentagonPyramid(mesh); } },
    { "filled hole", [](InnerShape& mesh) { buildFilledHole(mesh); } },
};

class LevelDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        createTessellator();
        glMatrixMode(GL_PROJECTION);
        // glOrtho and glRotatef multiply the current matrix, so both matrices must be the identity
        // at this point. The two rotations turn the mesh so that several sides face the viewer.
        glOrtho(-1.8, 1.8, -1.8, 1.8, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(25, 1, 0, 0);
        glRotatef(35, 0, 1, 0);
        glEnable(GL_LIGHT0);
        glPointSize(3);
        materials = std::make_unique<Materials>();
        giveCheckerTexture(materials->textured);
    }

    void TearDown() override
    {
        materials.reset();
        glDisable(GL_LIGHT0);
    }

    static void giveCheckerTexture(Material& material)
    {
        unsigned char texels[8 * 8 * 4];
        for (int i = 0; i < 64; ++i) {
            // Adds column and row: texel 1 gives 1 + 0, odd and dark, while texel 9 gives 1 + 1,
            // even and light.
            const bool dark = ((i % 8) + (i / 8)) % 2 != 0;
            texels[4 * i] = dark ? 30 : 250;
            texels[4 * i + 1] = dark ? 60 : 200;
            texels[4 * i + 2] = dark ? 90 : 120;
            texels[4 * i + 3] = 255;
        }
        glGenTextures(1, &material.texture);
        glBindTexture(GL_TEXTURE_2D, material.texture);
        // The default minifying filter reads mipmaps, and only level 0 is uploaded; without this
        // line the texture would be incomplete and the faces would come out untextured.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Every draw starts from the same state: the default material current
    // and cached, the same colour and texture coordinate.
    static Frame frameOf(bool lit, bool textured, const std::function<void()>& draw)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The material in GL and the recorded current one are set as a pair. If they disagreed, a
        // draw that compares against the record could skip a change it needs, and the frame would
        // depend on the draw before it.
        applyMaterial(defaultFaceMaterial());
        currentDrawMaterial() = defaultFaceMaterial();
        glColor3f(1, 0.6f, 0.3f);
        glTexCoord2f(0, 0);
        lit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
        if (textured)
            glEnable(GL_TEXTURE_2D);
        draw();
        // Switched off whether or not it was on, so that neither texturing nor lighting leaks into
        // the next frame.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        return readFrame();
    }

    static void expectSameFrame(const Frame& expected, const Frame& actual, const std::string& what)
    {
        // Two blank frames would compare equal, so the expected one has to show something. A
        // failure here leaves only this helper; the calling test goes on to its next case.
        ASSERT_GT(pixelsDrawn(expected), 0) << what;
        EXPECT_EQ(pixelsApart(expected, actual), 0) << what;
    }

    SettingsGuard guard;
    // Shapes hold plain pointers into this. They are locals of the test bodies and so are gone
    // before TearDown resets it.
    std::unique_ptr<Materials> materials;
};

} // namespace

TEST_F(LevelDrawTest, LevelZeroGivesTheBaseMeshsOwnFrames)
{
    const std::vector<DrawCase> cases = drawCases();
    // The two mesh tables have different unnamed struct types, so their entries are copied into
    // one list of pairs. Four meshes, four scenarios and two quad settings make 32 shapes.
    std::vector<std::pair<const char*, void (*)(InnerShape&)>> meshes;
    for (const auto& mesh : kMeshes)
        meshes.emplace_back(mesh.name, mesh.build);
    for (const auto& mesh : kPolygonMeshes)
        meshes.emplace_back(mesh.name, mesh.build);
    for (bool tessellateQuads : { false, true })
        for (const auto& mesh : meshes)
            for (const Scenario& scenario : kScenarios) {
                const std::string where = std::string(mesh.first) + (tessellateQuads ? ", quads tessellated, " : ", ")
                    + scenario.name + ": ";
                // Set before the shape is built, so that building and drawing both see the same
                // setting.
                coreSettings().triangulateQuads = tessellateQuads;
                Shape shape;
                mesh.second(shape);
                scenario.prepare(shape, *materials);
                pairAcrossX(shape);
                shape.setShadingMode(kShadeSmooth);
                // No level was ever set, so the shape shows its base and both sides draw the same
                // geometry.
                ASSERT_EQ(shape.currentLevel(), 0);
                for (const DrawCase& c : cases) {
                    const Frame expected = frameOf(c.lit, scenario.textured, [&] { c.base(shape); });
                    const Frame actual = frameOf(c.lit, scenario.textured, [&] { c.level(shape, 0); });
                    expectSameFrame(expected, actual, where + c.name);
                }
            }
}

// A shape that shows its textures draws its levels textured, as its base
// draws itself, and leaves texturing off behind it; one that does not
// shows the material's colour alone.
TEST_F(LevelDrawTest, LevelsShowTexturesWhenTheShapeDoes)
{
    const Scenario& textured = kScenarios[3];
    // Catches a reordering of the scenario table, which the fixed index would not notice.
    ASSERT_TRUE(textured.textured);
    for (int mode : { kShadeFlat, kShadeSmooth })
        for (bool grouped : { false, true }) {
            const std::string where
                = std::string(mode == kShadeFlat ? "flat" : "smooth") + (grouped ? ", grouped" : "");
            Shape shape;
            buildCube(shape);
            textured.prepare(shape, *materials);
            shape.setLevel(1);
            shape.setShadingMode(mode);
            auto draw = [&] { shape.drawShadedFaces(mode, grouped); };
            shape.setShowsTexture(true);
            // Texturing starts disabled here, so any texture in this frame was switched on by the
            // shape itself.
            const Frame shown = frameOf(true, false, [&] {
                draw();
                // Checked inside the draw, because frameOf disables texturing right after it and a
                // check on the finished frame's state would pass regardless.
                EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << where;
            });
            shape.setShowsTexture(false);
            // The shape no longer shows its textures, but the caller has enabled texturing around
            // it, which gives the frame to expect from a shape that does so itself.
            const Frame texturedByCaller = frameOf(true, true, draw);
            const Frame plain = frameOf(true, false, draw);
            expectSameFrame(texturedByCaller, shown, where);
            // Proves the texture is visible at all; otherwise the comparison above could pass with
            // both frames untextured.
            EXPECT_GT(pixelsApart(plain, shown), 0) << where;
        }
}

// The fast smooth shading draws under the default material whatever the
// faces hold; on level 0 the base's faces one by one, smooth.
TEST_F(LevelDrawTest, FastSmoothOnLevelZeroGivesTheBaseMeshsFrame)
{
    for (const auto& mesh : kPolygonMeshes) {
        Shape shape;
        mesh.build(shape);
        // A red face that has to come out in the default material, next to a hidden one that has
        // to be missing.
        shape.faces[0]->material = &materials->red;
        shape.faces[1]->setFlag(kHidden);
        shape.setShadingMode(kShadeFastSmooth);
        const Frame expected = frameOf(true, false, [&] {
            applyMaterial(defaultFaceMaterial());
            glShadeModel(GL_SMOOTH);
            useSmoothTessellatorCallbacks();
            // Hidden faces are not skipped here: drawSmooth itself leaves them out.
            for (const Face* face : shape.faces)
                face->drawSmooth();
        });
        const Frame actual = frameOf(true, false, [&] { shape.drawShadedFaces(kShadeFastSmooth, false); });
        expectSameFrame(expected, actual, mesh.name);
    }
}

// The fast smooth shading leaves a hidden face out as the smooth shading
// does: the frame of the level's vertex arrays drawn without the hidden
// faces' quads, which differs from the frame with every face.
TEST_F(LevelDrawTest, FastSmoothLeavesHiddenFacesOut)
{
    for (const auto& mesh : kMeshes)
        for (int level : { 1, 2 }) {
            const std::string where = std::string(mesh.name) + " level " + std::to_string(level);
            Shape shape;
            mesh.build(shape);
            shape.faces[shape.faces.count - 1]->setFlag(kHidden);
            shape.setLevel(level);
            shape.setShadingMode(kShadeFastSmooth);
            const LevelArrays& held = *levelsOf(shape).arrays(level);
            Array<uint32_t> every, visible;
            // Collects four corner indices per face slot, leaving out of the second list those
            // whose base face is hidden. For the cube on level 1 that is 24 slots and 96 indices,
            // of which the hidden face's four children take 16, leaving 80.
            for (int f = 0; f < held.faceSlotCount(); ++f)
                for (int k = 0; k < 4; ++k) {
                    every.append(uint32_t(held.faceVertex(f, k)));
                    if (!shape.faces[held.baseFaceOf(f)]->isHidden())
                        visible.append(uint32_t(held.faceVertex(f, k)));
                }
            ASSERT_LT(visible.count, every.count) << where;
            auto drawQuads = [&held](const Array<uint32_t>& quads) {
                applyMaterial(defaultFaceMaterial());
                glShadeModel(GL_SMOOTH);
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(GL_NORMAL_ARRAY);
                // A stride of 0 means tightly packed. GL keeps only the addresses and reads them
                // at glDrawElements, so the level's arrays must not change in between.
                glVertexPointer(3, GL_FLOAT, 0, held.positionArray());
                glNormalPointer(GL_FLOAT, 0, LevelArraysAccess::normals(held).data());
                glDrawElements(GL_QUADS, quads.count, GL_UNSIGNED_INT, quads.items);
                glDisableClientState(GL_VERTEX_ARRAY);
                glDisableClientState(GL_NORMAL_ARRAY);
            };
            const Frame everyFace = frameOf(true, false, [&] { drawQuads(every); });
            const Frame expected = frameOf(true, false, [&] { drawQuads(visible); });
            const Frame actual = frameOf(true, false, [&] { levelsOf(shape).drawLevelFastSmooth(level); });
            expectSameFrame(expected, actual, where);
            // Makes sure the hidden face can be seen from this view; if it were turned away,
            // leaving it out would change no pixel and the comparison above would prove nothing.
            EXPECT_GT(pixelsApart(everyFace, actual), 0) << where;
        }
}

// A patch frees the runs of the faces it replaces before it splices the new
// ones in: the walks over every slot leave the freed faces out as if their
// base face were hidden, and the edges and points no live face uses.
TEST_F(LevelDrawTest, FreedFacesEdgesAndPointsDrawNothing)
{
    const int freedBase = 2;
    for (int level : { 1, 2 }) {
        const std::string where = "level " + std::to_string(level);
        Shape shape;
        buildCube(shape);
        shape.setLevel(level);
        // An untouched twin built by the same steps, so its slot numbers match those of the shape
        // that loses a run.
        Shape kept;
        buildCube(kept);
        kept.setLevel(level);
        LevelArrays& arrays = levelsOf(shape).record(level)->arrays;
        const int first = arrays.firstChildFace(freedBase);
        // A base face has one child per corner on level 1 and four times as many on each level
        // after that: a quad has 4, then 4 << 2 = 16.
        const int count = arrays.baseFaceCornerCount(freedBase) << (2 * (level - 1));
        Array<int> facesAround;
        for (int face = 0; face < arrays.faceSlotCount(); ++face)
            if (face < first || face >= first + count)
                facesAround.append(face);
        arrays.freeFaceRun(first, count, facesAround, Array<int>());

        // What the faces outside the run use, from the level kept whole.
        const LevelArrays& whole = *levelsOf(kept).arrays(level);
        // Marked from the faces that stay, not from the freed ones: an edge or vertex on the
        // border of the run is shared with a neighbour and must still be drawn.
        std::vector<bool> usedVertices(size_t(whole.vertexSlotCount())), usedEdges(size_t(whole.edgeSlotCount()));
        for (int face : facesAround)
            for (int k = 0; k < 4; ++k) {
                usedVertices[size_t(whole.faceVertex(face, k))] = true;
                usedEdges[size_t(whole.faceEdge(face, k))] = true;
            }
        // Returns the address of the first coordinate, ready for glVertex3fv.
        auto position = [&whole](int vertex) { return &whole.position(vertex).x; };
        const Frame usedEdgesFrame = frameOf(false, false, [&] {
            glBegin(GL_LINES);
            for (int edge = 0; edge < whole.edgeSlotCount(); ++edge)
                if (usedEdges[size_t(edge)]) {
                    glVertex3fv(position(whole.edgeVertex(edge, 0)));
                    glVertex3fv(position(whole.edgeVertex(edge, 1)));
                }
            glEnd();
        });
        const Frame usedPointsFrame = frameOf(false, false, [&] {
            glBegin(GL_POINTS);
            for (int vertex = 0; vertex < whole.vertexSlotCount(); ++vertex)
                if (usedVertices[size_t(vertex)])
                    glVertex3fv(position(vertex));
            glEnd();
        });
        expectSameFrame(
            usedEdgesFrame, frameOf(false, false, [&] { levelsOf(shape).drawLevelEdges(level); }), where + " edges");
        expectSameFrame(
            usedPointsFrame, frameOf(false, false, [&] { levelsOf(shape).drawLevelPoints(level); }), where + " points");

        // From here the twin gives the expected frames by hiding the base face. The other shape's
        // base face stays unhidden, so only its freed slots can account for the gap.
        kept.faces[freedBase]->setFlag(kHidden);
        for (const DrawCase& c : drawCases()) {
            if (!c.everyFace)
                continue;
            // Both sides use the level form, since the base form would draw the unrefined mesh.
            const Frame expected = frameOf(c.lit, false, [&] { c.level(kept, level); });
            const Frame actual = frameOf(c.lit, false, [&] { c.level(shape, level); });
            expectSameFrame(expected, actual, where + ", " + c.name);
        }
    }
}
