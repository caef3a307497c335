/*
 * Checks picking by colour: shapes are rendered with an id per element encoded as a colour, and a
 * pixel read back from the buffer is decoded into a shape and an element. The fixture supplies a
 * cube and a flat grid of quads seen from the front, and a test calls render() before it asks
 * about ids, points, neighbourhoods or rectangles. The lookups answer for the latest render, so
 * its shape lists, mode and pane decide what can be found.
 */
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/ColorPickBuffer.h"
#include "display/Viewport.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/MeshFixtures.h"

#include <GL/gl.h>

namespace {

constexpr int kSize = GLTestContext::kWidth;

// The face whose centre lies on the given side of the cube (axis 0, 1, 2; sign).
Face* cubeFace(Shape& cube, int axis, float sign)
{
    // The cube reaches from -1 to 1, so a face centre is at 1 or -1 on its own axis and 0 on the
    // others; 0.5 separates the two. Null means that no face matched.
    for (Face* face : cube.faces) {
        const Point3D c = face->centroid();
        const float value = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
        if (value * sign > 0.5f)
            return face;
    }
    return nullptr;
}

// The Front view over the whole window: 6.4 pixels per unit, the world
// origin at the window's centre (128, 128), +x right and +y up.
class ColorPickBufferTest : public GLTest {
protected:
    // The base set-up comes first because the GL calls below need its context. Depth testing is
    // needed for nearer shapes to hide those behind.
    void SetUp() override
    {
        GLTest::SetUp();
        createTessellator();
        mesh_fixtures::buildCube(cube);
        mesh_fixtures::buildGrid(quads, 2);
        pane.resize(kSize, kSize);
        buffer.setDrawableSize(kSize, kSize);
        glEnable(GL_DEPTH_TEST);
    }

    Array<Shape*> list(std::initializer_list<Shape*> shapes)
    {
        Array<Shape*> out;
        for (Shape* shape : shapes)
            out.append(shape);
        return out;
    }

    // The front view shows 20 units in 128 pixels, hence 6.4. The cast drops the fraction: 0.5
    // gives 131.2 and so 131, and 1 gives 134.
    static int pixelOf(float world) { return static_cast<int>(kSize / 2 + 6.4f * world); }

    // Must be declared before pane, whose initializer asks it for the front camera.
    CameraSet cameras;
    Viewport pane { 0, 100, 0, 100, cameras.cameraForView(kFrontView) };
    ColorPickBuffer buffer { kSize, kSize };
    Shape cube;
    Shape quads;
    Array<Shape*> none;
};

TEST(PickIdTest, IdsRoundTripThroughTheirColours)
{
    unsigned char rgb[3];
    // The lowest byte goes to red: 69 + 35 * 256 + 1 * 65536 = 74565. Three bytes limit ids to
    // 2^24 - 1, the second value tried.
    encodePickId(74565, rgb);
    EXPECT_EQ(rgb[0], 69);
    EXPECT_EQ(rgb[1], 35);
    EXPECT_EQ(rgb[2], 1);
    EXPECT_EQ(decodePickColor(rgb), 74565);
    encodePickId((1 << 24) - 1, rgb);
    EXPECT_EQ(decodePickColor(rgb), (1 << 24) - 1);
}

TEST_F(ColorPickBufferTest, IdsAreNumberedAcrossTheShapesInListOrder)
{
    buffer.render(list({ &cube, &quads }), none, kFaceMode, pane);
    Shape* shape = nullptr;
    Geometry* element = nullptr;
    // Ids start at 1, so the cube's six faces take 1 to 6 and the four quads take 7 to 10. Zero is
    // left for the background, and 11 is the first unused id.
    buffer.decodeId(7, shape, element);
    EXPECT_EQ(shape, &quads);
    EXPECT_EQ(element, quads.faces[0]);
    buffer.decodeId(6, shape, element);
    EXPECT_EQ(shape, &cube);
    EXPECT_EQ(element, cube.faces[5]);
    for (int id : { 0, 11, 500 }) {
        // Both outputs still hold the cube from the previous call, so a miss has to overwrite them
        // with null.
        buffer.decodeId(id, shape, element);
        EXPECT_EQ(shape, nullptr) << id;
        EXPECT_EQ(element, nullptr) << id;
    }
}

TEST_F(ColorPickBufferTest, RenderedFacesAreFoundAtTheirPixelsAndTheFrameIsRestored)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    buffer.render(list({ &cube }), none, kFaceMode, pane);

    Geometry* element = nullptr;
    Shape* shape = nullptr;
    buffer.elementAt(kSize / 2, kSize / 2, element, shape);
    EXPECT_EQ(shape, &cube);
    EXPECT_EQ(element, cubeFace(cube, 2, 1));
    buffer.elementAt(20, 20, element, shape);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(element, nullptr);

    // The cube was drawn over this pixel for picking, yet it must show the clear colour again: 0.2
    // * 255 = 51 and 0.6 * 255 = 153.
    const PixelRGBA restored = GLTestContext::readPixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(restored.r, 51, 1);
    EXPECT_NEAR(restored.b, 153, 1);
}

TEST_F(ColorPickBufferTest, OccludersHideTheCandidatesBehindThem)
{
    // The quads lie in z = 0, inside the cube: the cube's front face covers them.
    buffer.render(list({ &quads }), list({ &cube }), kFaceMode, pane);
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    buffer.elementAt(pixelOf(0.5f), pixelOf(0.5f), element, shape);
    // An occluder blocks the pixel without being reported itself, so the answer is null and not
    // the cube.
    EXPECT_EQ(shape, nullptr);
    buffer.elementAt(pixelOf(1.5f), pixelOf(1.5f), element, shape);
    EXPECT_EQ(shape, &quads);
    EXPECT_EQ(element, quads.faces[3]);
}

TEST_F(ColorPickBufferTest, GhostedAndWireframeObjectsArePickedOnlyByTheirEdges)
{
    for (int mode : { kShadeGhosted, kShadeWireframe }) {
        SCOPED_TRACE(mode);
        quads.setShadingMode(mode);
        buffer.render(list({ &quads }), none, kObjectMode, pane);
        Geometry* element = nullptr;
        Shape* shape = nullptr;
        buffer.elementAt(pixelOf(0.5f), pixelOf(0.5f), element, shape);
        EXPECT_EQ(shape, nullptr);
        // x = 1 is the line shared by neighbouring quads, so an edge is drawn there while (0.5,
        // 0.5) is the open middle of a face. In object mode the element returned is the shape
        // itself.
        buffer.elementAt(pixelOf(1), pixelOf(0.5f), element, shape);
        EXPECT_EQ(shape, &quads);
        EXPECT_EQ(element, &quads);
    }
    quads.setShadingMode(kShadeFlat);
    buffer.render(list({ &quads }), none, kObjectMode, pane);
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    buffer.elementAt(pixelOf(0.5f), pixelOf(0.5f), element, shape);
    EXPECT_EQ(shape, &quads);
}

TEST_F(ColorPickBufferTest, PointsOutsideThePaneFindNothing)
{
    // The left half of the window, drawn at full width: a point right of the
    // pane maps past the end of a buffer row and must not wrap into the next.
    Viewport half(0, 50, 0, 100, cameras.cameraForView(kFrontView));
    half.resize(kSize, kSize);
    buffer.render(list({ &quads }), none, kObjectMode, half);
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    buffer.elementAt(64, kSize / 2 + 2, element, shape);
    EXPECT_EQ(shape, &quads);
    // The pane is 128 pixels wide, so x = 192 maps to column 384 of a 256-wide buffer, which would
    // be column 128 of the next row, where the quads are.
    for (const int x : { 128 + 64, 250, -3 }) {
        buffer.elementAt(x, kSize / 2 - 40, element, shape);
        EXPECT_EQ(shape, nullptr) << x;
        buffer.findNearestElement(x, kSize / 2 + 2, 5, element, shape, 0);
        EXPECT_EQ(shape, nullptr) << x;
    }
    Array<Geometry*> pairs;
    buffer.elementPairsInRectangle(140, 0, 250, 250, pairs);
    EXPECT_TRUE(pairs.isEmpty());
}

TEST_F(ColorPickBufferTest, NearestElementSpiralsOutAndSnapsToVertices)
{
    buffer.render(list({ &cube }), none, kMultiMode, pane);
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    // Background a few pixels right of the cube's front face (x = 1 is at 134.4).
    buffer.findNearestElement(pixelOf(1) + 4, pixelOf(0), 2, element, shape, 0);
    EXPECT_EQ(shape, nullptr);
    buffer.findNearestElement(pixelOf(1) + 4, pixelOf(0), 6, element, shape, 0);
    EXPECT_EQ(shape, &cube);
    EXPECT_NE(element, nullptr);

    // On the face just beyond its corner's point: the vertex within the
    // snap square wins.
    buffer.findNearestElement(pixelOf(0.4f), pixelOf(0.4f), 5, element, shape, 0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->elementType(), ElementType::Face);
    buffer.findNearestElement(pixelOf(0.4f), pixelOf(0.4f), 5, element, shape, 5);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->elementType(), ElementType::Vertex);
    EXPECT_NEAR(static_cast<Vertex*>(element)->x, 1, 1e-6);
    EXPECT_NEAR(static_cast<Vertex*>(element)->y, 1, 1e-6);
}

TEST_F(ColorPickBufferTest, RectanglesListEachIdMetAsShapeAndElement)
{
    buffer.render(list({ &quads }), none, kFaceMode, pane);
    Array<Geometry*> pairs;
    // Covers x from 0.2 to 1.8 but y only up to 0.8, so it meets the two lower quads and stays
    // clear of the upper row, which starts at 1.
    buffer.elementPairsInRectangle(pixelOf(0.2f), pixelOf(0.2f), pixelOf(1.8f), pixelOf(0.8f), pairs);
    ASSERT_EQ(pairs.count % 2, 0);
    Array<Geometry*> found;
    // The result is a flat list with the shape at even positions and its element after it.
    // Collecting without duplicates keeps the check independent of order and repeats.
    for (int i = 0; i < pairs.count; i += 2) {
        EXPECT_EQ(pairs[i], &quads);
        found.appendUnique(pairs[i + 1]);
    }
    ASSERT_EQ(found.count, 2);
    EXPECT_TRUE(found.contains(quads.faces[0]));
    EXPECT_TRUE(found.contains(quads.faces[1]));
}

} // namespace
