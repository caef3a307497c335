// Shapes on screen: faces in every shading mode, the overlays of every
// selection mode on the base and on a level, the state every mode leaves,
// the vertex-array path against the immediate one, soft selection and seams.
#include "shapes/LevelArraysAccess.h"
#include "support/GLFeedback.h"
#include "support/ShapeDrawFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ModeDraw = void (Shape::*)() const;

// The name serves as the label in failure messages. The draw pointer lets a loop run a mode on a
// given object with (shape.*mode.draw)(), and it can be compared with &Shape::drawMultiMode to
// pick out a mode that needs other expectations.
struct NamedMode {
    const char* name;
    ModeDraw draw;
};

// The hidden-shape and faceless-level tests both walk this table, so a mode added here is covered
// by them at once. The faceless test then expects shapeWireframe from it, unless it gets an
// exception as multi mode has.
const NamedMode kModes[] = {
    { "vertex", &Shape::drawVertexMode },
    { "edge", &Shape::drawEdgeMode },
    { "face", &Shape::drawFaceMode },
    { "face centre", &Shape::drawFaceCentreMode },
    { "object", &Shape::drawObjectMode },
    { "multi", &Shape::drawMultiMode },
};

class ShapeDrawTest : public ShapeGLTest {
protected:
    // Overlay colours at full alpha so that read-back pixels show them as they are.
    void SetUp() override
    {
        // The base set-up comes first, so the colours and sizes below are the last ones written
        // before a test body draws.
        ShapeGLTest::SetUp();
        CoreSettings& s = coreSettings();
        s.edgeAlpha = 1;
        s.faceAlpha = 1;
        // Some colours repeat across modes: green is both the plain wireframe and selected faces,
        // cyan both the multi-mode wireframe and unselected creases, red both selected edges and
        // selected vertices. What has to differ are the colours that can meet in one picture, such
        // as the four edge colours in edge mode. Keep that when changing a value, or a check could
        // pass on the wrong element.
        setColour(s.shapeWireframe, 0, 1, 0);
        setColour(s.multiModeWireframe, 0, 1, 1);
        setColour(s.selectedShapeWireframe, 1, 1, 0);
        setColour(s.vertexModeWireframe, 0, 0.5f, 0);
        setColour(s.faceModeWireframe, 0.5f, 0, 0.5f);
        setColour(s.selectedEdges, 1, 0, 0);
        setColour(s.selectedCreasedEdges, 1, 0.5f, 0);
        setColour(s.unselectedEdges, 0, 0, 1);
        setColour(s.unselectedCreasedEdges, 0, 1, 1);
        setColour(s.selectedVertices, 1, 0, 0);
        setColour(s.unselectedVertices, 0, 0, 1);
        setColour(s.selectedFaces, 0, 1, 0);
        s.vertexSize = 5;
        s.selectedVertexSize = 5;
    }

    static void setColour(float* target, float r, float g, float b)
    {
        target[0] = r;
        target[1] = g;
        target[2] = b;
    }

    // Depth goes together with colour: with depth testing on, values left by an earlier picture
    // could reject fragments of the next one, and a missing overlay would then look like a fault
    // of the mode under test.
    static void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    // What every mode leaves behind.
    static void expectStateLeft(const std::string& what)
    {
        // The tests run several modes one after another on the same context, so a switch left in
        // the wrong position would leak into the next drawing. The label passed in names the mode
        // or the level that left it.
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << what;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << what;
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << what;
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE)) << what;
        GLint depthFunction = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
        // GL_LEQUAL lets a fragment at the same depth as the stored one pass, which the GL default
        // GL_LESS would reject. Overlays lying exactly on their faces depend on that difference.
        EXPECT_EQ(depthFunction, GL_LEQUAL) << what;
    }
};

} // namespace

TEST_F(ShapeDrawTest, ShadingModesDrawTheFacesOnTheBaseAndOnALevel)
{
    for (int level : { 0, 2 }) {
        for (int mode : { kShadeFlat, kShadeSmooth, kShadeFastSmooth, kShadeGhosted, kShadeWireframe }) {
            const std::string what = "level " + std::to_string(level) + " mode " + std::to_string(mode);
            Shape shape;
            buildGridShape(shape, level);
            shape.setDisplayFlag(kWireOverlay, false);
            shape.setShadingMode(mode);
            clear();
            shape.drawObjectMode();
            expectStateLeft(what);
            // Inside face (1, 1) away from its edges: two neighbouring pixels.
            const PixelRGBA a = gridPixel(1.3f, 1.3f);
            // The sum is the pixel of grid point 1.3 at 64 pixels a unit with a margin of 32: 32 +
            // 1.3 * 64 = 115.2, so 115. The extra 1 in x makes b the right-hand neighbour of a,
            // which the stipple check needs, because a checker changes between adjacent pixels.
            const PixelRGBA b = GLTestContext::readPixel(32 + 64 + 19 + 1, 32 + 64 + 19);
            switch (mode) {
            case kShadeGhosted:
                // The checker stipple lets every other pixel through.
                EXPECT_NE(isShadedFace(a), isShadedFace(b)) << what;
                EXPECT_TRUE(isBlack(a) || isBlack(b)) << what;
                break;
            case kShadeWireframe:
                EXPECT_TRUE(isBlack(a) && isBlack(b)) << what;
                // Point (1.5, 1) is the middle of the edge from (1, 1) to (2, 1), so it lies on a
                // wire but clear of the vertices. The default branch reads the same point and
                // expects face shading there.
                EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), coreSettings().shapeWireframe)) << what;
                break;
            default:
                EXPECT_TRUE(isShadedFace(a) && isShadedFace(b)) << what;
                // No wire shown on an unselected shape without the overlay.
                EXPECT_TRUE(isShadedFace(gridPixel(1.5f, 1))) << what;
            }
        }
    }
}

TEST_F(ShapeDrawTest, HiddenShapeDrawsNothingInAnyMode)
{
    Shape shape;
    buildGridShape(shape, 0);
    // Selection and the wire overlay are both switched on so that the modes have something to
    // show; a black picture then comes from kHidden and not from a shape that had no overlay to
    // draw.
    shape.setFlag(kSelected);
    shape.setFlag(kHidden);
    shape.setDisplayFlag(kWireOverlay, true);
    for (const NamedMode& mode : kModes) {
        clear();
        (shape.*mode.draw)();
        // The three points cover the middle of a face, a vertex and the middle of an edge, so a
        // mode that skipped the faces but still drew its points or wires would be caught.
        EXPECT_TRUE(isBlack(gridPixel(1.5f, 1.5f))) << mode.name;
        EXPECT_TRUE(isBlack(gridPixel(1, 1))) << mode.name;
        EXPECT_TRUE(isBlack(gridPixel(1.5f, 1))) << mode.name;
    }
}

TEST_F(ShapeDrawTest, SelectedElementsShowInTheirColoursOnTheBaseAndOnALevel)
{
    const CoreSettings& s = coreSettings();
    for (int level : { 0, 2 }) {
        SCOPED_TRACE("level " + std::to_string(level));
        Shape shape;
        buildGridShape(shape, level);
        shape.setShadingMode(kShadeSmooth);
        shape.setFlag(kSelected);
        // One element of each kind is marked around the middle face, which spans (1, 1) to (2, 2):
        // its corner (1, 1), its lower edge, its right edge as a crease, and the face itself as
        // faces[4]. The unmarked neighbours supply the unselected colours.
        gridVertex(shape, 1, 1)->setFlag(kSelected);
        gridEdge(shape, 1, 1, 2, 1)->setFlag(kSelected);
        gridEdge(shape, 2, 1, 2, 2)->setFlag(kCrease);
        shape.faces[4]->setFlag(kSelected);

        clear();
        shape.drawVertexMode();
        expectStateLeft("vertex");
        // Beside the centre: wire lines may cross the points' centres.
        EXPECT_TRUE(hasColour(pointPixel(1, 1), s.selectedVertices));
        EXPECT_TRUE(hasColour(pointPixel(2, 1), s.unselectedVertices));
        EXPECT_TRUE(isShadedFace(gridPixel(0.5f, 0.5f)));

        clear();
        shape.drawEdgeMode();
        expectStateLeft("edge");
        EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), s.selectedEdges));
        EXPECT_TRUE(hasColour(gridPixel(1, 1.5f), s.unselectedEdges));
        EXPECT_TRUE(hasColour(gridPixel(2, 1.5f), s.unselectedCreasedEdges));

        clear();
        shape.drawFaceMode();
        expectStateLeft("face");
        EXPECT_TRUE(hasColour(gridPixel(1.5f, 1.5f), s.selectedFaces));
        EXPECT_TRUE(isShadedFace(gridPixel(0.5f, 0.5f)));

        clear();
        shape.drawObjectMode();
        expectStateLeft("object");
        // The edge read here is itself selected, and the face read next is too. Object mode has to
        // ignore both flags: the edge takes the colour of the selected shape rather than red, and
        // the face stays plainly shaded.
        EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), s.selectedShapeWireframe));
        EXPECT_TRUE(isShadedFace(gridPixel(1.5f, 1.5f)));

        shape.setDisplayFlag(kWireOverlay, true);
        clear();
        shape.drawMultiMode();
        expectStateLeft("multi");
        // Again the selected edge is read: multi mode paints it in its own wireframe colour, not
        // in the red that edge mode gave it above.
        EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), s.multiModeWireframe));
    }
}

TEST_F(ShapeDrawTest, FaceCentreModeStipplesSelectedFacesAndMarksCentres)
{
    Shape shape;
    buildGridShape(shape, 0);
    // Wireframe shading leaves the face interiors empty, so the stipple and the centre marks are
    // read against the background instead of against shaded faces.
    shape.setShadingMode(kShadeWireframe);
    shape.setFlag(kSelected);
    shape.faces[4]->setFlag(kSelected);
    glPointSize(3);
    shape.drawFaceCentreMode();
    expectStateLeft("face centre");
    const PixelRGBA a = gridPixel(1.3f, 1.3f);
    const PixelRGBA b = GLTestContext::readPixel(32 + 64 + 19 + 1, 32 + 64 + 19);
    // Comparing the two results with != asks that exactly one of the neighbouring pixels has the
    // selection colour. Both would mean a solid fill, neither would mean no fill.
    EXPECT_TRUE(hasColour(a, 0.6f, 0.7f, 1.0f) != hasColour(b, 0.6f, 0.7f, 1.0f));
    // This is the centre of an unselected face, which gets a darker mark. The point size of 3 set
    // above gives the mark some width around the pixel that is read.
    EXPECT_TRUE(hasColour(gridPixel(0.5f, 0.5f), 0.1f, 0.25f, 0.6f));
    EXPECT_TRUE(hasColour(gridPixel(0.5f, 1), 0.2f, 0.4f, 0.8f));
}

TEST_F(ShapeDrawTest, FacelessLevelShowsItsEdgesInTheWireframeColour)
{
    const CoreSettings& s = coreSettings();
    for (const NamedMode& mode : kModes) {
        // Object mode is left out because the shape is neither selected nor given the wire
        // overlay, and in that state object mode is not expected to show its edges.
        if (mode.draw == &Shape::drawObjectMode)
            continue;
        Shape shape;
        shape.setDisplayFlag(kWireOverlay, false);
        Vertex* a = mesh_fixtures::addVertex(shape, 0.5f, 1, 0);
        Vertex* b = mesh_fixtures::addVertex(shape, 2.5f, 1, 0);
        shape.addEdge(ObjectPool<Edge>::create(a, b));
        clear();
        (shape.*mode.draw)();
        const float* expected = mode.draw == &Shape::drawMultiMode ? s.multiModeWireframe : s.shapeWireframe;
        EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), expected)) << mode.name;
    }
}

TEST_F(ShapeDrawTest, EdgeColoursRestartTheBatchAtEachChangeOfState)
{
    Shape shape;
    Vertex* chain[4];
    for (int i = 0; i < 4; ++i)
        chain[i] = mesh_fixtures::addVertex(shape, float(i), 1, 0);
    for (int i = 0; i < 3; ++i)
        shape.addEdge(ObjectPool<Edge>::create(chain[i], chain[i + 1]));
    // The three edges end up as selected, unselected, and selected with a crease, so neighbours
    // differ in state and two changes fall inside one pass. Line width cannot be changed between
    // glBegin and glEnd, so a new width needs a new batch.
    shape.edges[0]->setFlag(kSelected);
    shape.edges[2]->setFlag(kSelected);
    shape.edges[2]->setFlag(kCrease);
    // Without lighting the feedback buffer returns the colour that was set for the vertex, so it
    // can be compared directly with the settings.
    glDisable(GL_LIGHTING);
    const auto lines = recordFeedback([&] { shape.drawEdgeSelection(); });
    ASSERT_EQ(countPrimitives(lines, FeedbackPrimitive::Line), 3);
    const CoreSettings& s = coreSettings();
    const float* expected[3] = { s.selectedEdges, s.unselectedEdges, s.selectedCreasedEdges };
    for (int i = 0; i < 3; ++i) {
        const FeedbackVertex& v = lines[i].vertices[0];
        EXPECT_NEAR(v.r, expected[i][0], 0.01f) << i;
        EXPECT_NEAR(v.g, expected[i][1], 0.01f) << i;
        EXPECT_NEAR(v.b, expected[i][2], 0.01f) << i;
    }
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // The last edge of the chain is a selected one, so its width is the one still set after the
    // pass. Reordering the flags above would change what is expected here.
    EXPECT_EQ(width, s.selectedEdgeWidth);
}

TEST_F(ShapeDrawTest, SmoothShadingFromALevelOnDrawsThatLevelSmooth)
{
    // A normal per vertex that differs from its face's normal shows which
    // path ran: flat sends the face normal, smooth the vertex normals.
    coreSettings().smoothShadeAtSubdivisionLevel = 1;
    Shape shape;
    buildGridShape(shape, 1);
    shape.setShadingMode(kShadeFlat);
    // The grid is flat in z, so its face normals point along z while these overwritten vertex
    // normals point along x. Level 1 has to be shown before this, since its arrays are what gets
    // overwritten.
    LevelArrays& shown = levelsOf(shape).record(1)->arrays;
    for (int v = 0; v < shown.vertexSlotCount(); ++v)
        LevelArraysAccess::normals(shown)[v] = LevelPoint { 1, 0, 0 };
    NormalProbe probe;
    glDisable(GL_LIGHTING);
    const auto drawn = recordFeedback([&] {
        glEnable(GL_LIGHTING);
        shape.drawObjectMode();
    });
    ASSERT_GT(countPrimitives(drawn, FeedbackPrimitive::Polygon), 0);
    const FeedbackVertex& corner = drawn[0].vertices[0];
    EXPECT_EQ(shape.effectiveShadingMode(), kShadeSmooth);
    // Under the probe, red outweighing blue means that the x normal was sent. The shape was set to
    // flat shading, so this shows that the threshold of 1 took effect in the drawing and not just
    // in effectiveShadingMode().
    EXPECT_GT(corner.r, corner.b);
}

TEST_F(ShapeDrawTest, FastShadingDrawsTheSamePictureAsTheImmediatePath)
{
    Shape shape;
    mesh_fixtures::buildCube(shape);
    shape.setLevel(3);
    glMatrixMode(GL_MODELVIEW);
    // GL applies the last matrix call first: the cube turns about y, then about x, and then moves
    // to the middle of the view. The tilt brings several faces with different normals into the
    // picture.
    glTranslatef(1.5f, 1.5f, 0);
    glRotatef(30, 1, 0, 0);
    glRotatef(40, 0, 1, 0);
    // The cube has faces behind one another, so without the depth test the picture would depend on
    // the order in which the two paths submit them.
    glEnable(GL_DEPTH_TEST);
    auto snapshot = [&](int mode) {
        shape.setShadingMode(mode);
        clear();
        shape.drawObjectMode();
        std::vector<unsigned char> pixels(GLTestContext::kWidth * GLTestContext::kHeight * 4);
        glFinish();
        glReadPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const auto immediate = snapshot(kShadeSmooth);
    const auto arrays = snapshot(kShadeFastSmooth);
    glDisable(GL_DEPTH_TEST);
    // The rasteriser may round a pixel along a silhouette a few steps apart
    // between the two submissions; a wrong normal or position is far more.
    int lit = 0;
    int differing = 0;
    for (size_t i = 0; i < immediate.size(); i += 4) {
        lit += immediate[i] > 0 ? 1 : 0;
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(immediate[i + c]) - int(arrays[i + c])) > 8) {
                // A pixel counts once however many of its channels differ, hence the break. A
                // channel may be off by up to 8 of 255; alpha is not compared.
                ++differing;
                break;
            }
    }
    // Two black pictures would also be equal, so a minimum number of lit pixels is required before
    // the match below means anything.
    EXPECT_GT(lit, 5000);
    EXPECT_EQ(differing, 0);
}

TEST_F(ShapeDrawTest, FastShadingDrawsTheBaseFaceByFaceAndALevelWhole)
{
    Shape shape;
    buildGridShape(shape, 0);
    shape.setShadingMode(kShadeFastSmooth);
    const auto base = recordFeedback([&] { shape.drawShadedFaces(kShadeFastSmooth, false); });
    // Each quad comes back from feedback as two triangles, so the nine base faces give 18
    // polygons. Level 2 splits a quad into 16, which makes 144 faces and 288 polygons for the
    // second count.
    EXPECT_EQ(countPrimitives(base, FeedbackPrimitive::Polygon), 2 * 9);

    shape.setLevel(2);
    const auto level = recordFeedback([&] { shape.drawShadedFaces(kShadeFastSmooth, false); });
    EXPECT_EQ(countPrimitives(level, FeedbackPrimitive::Polygon), 2 * shape.levelView(2).faceCount());
}

TEST_F(ShapeDrawTest, SoftSelectionColoursMarkedVerticesByWeight)
{
    Shape shape;
    buildGridShape(shape, 0);
    glDisable(GL_LIGHTING);
    glPointSize(5);
    const int mark = 7;
    Vertex* full = gridVertex(shape, 1, 1);
    Vertex* half = gridVertex(shape, 2, 1);
    full->number = mark;
    full->weight = 1;
    half->number = mark;
    half->weight = 0.5f;
    shape.drawSoftSelection(mark);
    EXPECT_TRUE(hasColour(gridPixel(1, 1), 1, 1, 1));
    // Weight 1 gives white and weight 0.5 gives 0.6, not 0.5, so the grey does not fall to black
    // in proportion to the weight. Both values fit 0.2 + 0.8 * weight.
    EXPECT_TRUE(hasColour(gridPixel(2, 1), 0.6f, 0.6f, 0.6f));
    EXPECT_TRUE(isBlack(gridPixel(1, 2)));
}

TEST_F(ShapeDrawTest, SeamsShowOnlyOnSeamedShapesOnTheBase)
{
    Shape shape;
    buildGridShape(shape, 0);
    gridEdge(shape, 1, 1, 2, 1)->setFlag(kSeam);
    gridEdge(shape, 1, 2, 2, 2)->setFlag(kSeam);
    gridEdge(shape, 1, 2, 2, 2)->setFlag(kSelected);
    // The edges already carry kSeam but the shape does not, so nothing may appear: the flag on the
    // shape is needed as well.
    shape.drawUvSeams(false);
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 1)));

    shape.setFlag(kSeam);
    // With true the selected seam at y = 2 is left out while the unselected one at y = 1 is drawn,
    // which is why one of the two edges was selected above.
    shape.drawUvSeams(true);
    EXPECT_TRUE(hasColour(gridPixel(1.5f, 1), coreSettings().uvSeamEdges));
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 2)));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // The seam drawn a moment ago is still in the picture and would be read again without this
    // clear.
    clear();
    shape.setLevel(1);
    shape.drawUvSeams(false);
    EXPECT_TRUE(isBlack(gridPixel(1.5f, 1)));
}
