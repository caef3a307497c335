/*
 * Draws panes into a GL test context and reads single pixels back to check frames, labels and the
 * background gradient, then checks the mapping between window pixels and world points by numbers
 * alone. Each pane gets a camera from the fixture's set and must be resized before use, since its
 * borders are percentages of the window. The frame and label tests also load a projection of one
 * unit per pixel.
 */
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/DisplaySettings.h"
#include "display/Viewport.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>

namespace {

constexpr int kSize = GLTestContext::kWidth;

class ViewportDrawTest : public GLTest {
protected:
    // Window pixels, as the 2-D pass draws labels and frames.
    void pixelProjection()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // glOrtho multiplies the matrix already there, so without the identity before it a
        // projection left by earlier drawing would distort the pixel coordinates.
        glOrtho(0, kSize, 0, kSize, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    CameraSet cameras;
};

TEST_F(ViewportDrawTest, FrameAndInnerFrameRunAlongThePaneEdges)
{
    // Half of the 256 pixel window: columns and rows 0 to 127 belong to the pane, so 127 is its
    // last column and 140 lies outside.
    Viewport pane(0, 50, 0, 50, cameras.cameraForView(kTopView));
    pane.resize(kSize, kSize);
    pixelProjection();
    const unsigned char white[3] = { 255, 255, 255 };
    const unsigned char red[3] = { 255, 0, 0 };
    pane.drawFrame(white);
    pane.drawInnerFrame(red);
    // A null colour has to leave the red ring as it is, which the reads below show because they
    // come after this call.
    pane.drawInnerFrame(nullptr);

    // Red and green are enough to tell the three results apart: white is 255, 255, the inner frame
    // 255, 0 and the background 0, 0.
    struct Expect {
        int x, y;
        unsigned char r, g;
    };
    const Expect expected[] = {
        { 64, 0, 255, 255 }, // bottom edge of the frame
        { 0, 64, 255, 255 }, // left edge
        { 127, 64, 255, 255 }, // right edge, inside the pane
        { 64, 127, 255, 255 }, // top edge
        { 64, 1, 255, 0 }, // inner frame
        { 1, 64, 255, 0 }, { 126, 64, 255, 0 }, { 2, 2, 255, 0 }, // inner corner dot
        { 64, 2, 0, 0 }, // the pane's inside stays clear
        { 64, 64, 0, 0 }, { 140, 64, 0, 0 }, // beyond the pane
    };
    for (const Expect& e : expected) {
        const PixelRGBA p = GLTestContext::readPixel(e.x, e.y);
        EXPECT_EQ(p.r, e.r) << e.x << ", " << e.y;
        EXPECT_EQ(p.g, e.g) << e.x << ", " << e.y;
    }
}

TEST_F(ViewportDrawTest, LabelIsWrittenAtItsPosition)
{
    Viewport pane(0, 100, 0, 100, cameras.cameraForView(kPerspectiveView));
    pane.resize(kSize, kSize);
    pixelProjection();
    const float white[3] = { 1, 1, 1 };
    pane.drawLabel(white);
    int lit = 0;
    for (int y = pane.labelY; y < pane.labelY + 10; ++y)
        for (int x = pane.labelX; x < pane.labelX + 60; ++x)
            lit += GLTestContext::readPixel(x, y).r == 255 ? 1 : 0;
    // A loose threshold out of the 600 pixels searched, so the test does not depend on the exact
    // shapes of the letters.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(GLTestContext::readPixel(pane.labelX - 5, pane.labelY - 5).r, 0);
}

TEST_F(ViewportDrawTest, GradientRunsFromTheBottomColourToTheTopColour)
{
    Viewport pane(0, 100, 0, 100, cameras.cameraForView(kPerspectiveView));
    pane.resize(kSize, kSize);
    DisplaySettings settings;
    settings.backgroundTop[0] = 1;
    settings.backgroundBottom[2] = 1;

    pane.apply();
    pane.drawBackgroundGradient(settings);
    // Drawn before drawGradient is set, so nothing may appear; the sum is zero only if both
    // components are.
    EXPECT_EQ(GLTestContext::readPixel(128, 128).r + GLTestContext::readPixel(128, 128).b, 0);

    settings.drawGradient = true;
    pane.drawBackgroundGradient(settings);
    // GL counts rows from the bottom, so the last row shows the top colour.
    const PixelRGBA top = GLTestContext::readPixel(128, kSize - 1);
    const PixelRGBA middle = GLTestContext::readPixel(128, kSize / 2);
    const PixelRGBA bottom = GLTestContext::readPixel(5, 0);
    EXPECT_GT(top.r, 250);
    EXPECT_LT(top.b, 5);
    EXPECT_GT(bottom.b, 250);
    EXPECT_LT(bottom.r, 5);
    // Halfway up, each colour contributes half of 255, about 128.
    EXPECT_NEAR(middle.r, 128, 3);
    EXPECT_NEAR(middle.b, 128, 3);
}

TEST_F(ViewportDrawTest, ProjectionHelpersRoundTripThroughThePane)
{
    Viewport pane(25, 75, 0, 100, cameras.cameraForView(kFrontView));
    pane.resize(kSize, kSize);
    Point3D window, world;
    ASSERT_TRUE(pane.project(Point3D(0, 0, 0), window));
    EXPECT_NEAR(window.x, 128, 1e-3);
    ASSERT_TRUE(pane.unprojectAtPointDepth(Point3D(0, 0, 0), 128 + 32, 128, world));
    // The pane is 128 pixels wide for 20 units across: 32 pixels are 5 units.
    EXPECT_NEAR(world.x, 5, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
    EXPECT_NEAR(pane.pixelsToWorldLength(32, Point3D(0, 0, 0)), 5, 1e-3);
    EXPECT_NEAR(pane.worldToPixelLength(5, Point3D(1, 2, 0)), 32, 1e-2);
    // Window depth 0 is the near plane, so this point comes back far in front of the origin,
    // unlike the one unprojected at the origin's depth.
    ASSERT_TRUE(pane.unproject(128, 128, 0, world));
    EXPECT_NEAR(world.z, 200 - 0.1, 1e-3);
}

} // namespace
