/*
 * Checks the conversion between world and window coordinates, and bitmap text, against whatever GL
 * matrices are current at the call. The expected numbers rest on a 256 by 256 viewport and on
 * matrices that start as identity.
 */
#include "core/ScreenProjection.h"
#include "support/GLTestContext.h"
#include "support/PointExpect.h"

#include <GL/gl.h>

class ScreenProjectionTest : public GLTest {};

TEST_F(ScreenProjectionTest, ProjectsAndUnprojectsThroughTheCurrentMatrices)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0, 0);
    Point3D window;
    ASSERT_TRUE(projectToScreen(Point3D(0, 0, 0), window));
    // x: (0.5 + 1) / 2 * 256; y: the middle; depth: the middle of [0, 1].
    EXPECT_POINT_NEAR(window, Point3D(192, 128, 0.5f), 1e-3f);

    Point3D world;
    ASSERT_TRUE(unprojectFromScreen(Point3D(64, 192, 0.25f), world));
    // x: 64 / 256 * 2 - 1 = -0.5, less the 0.5 shift; y: 192 / 256 * 2 - 1 = 0.5; depth: 0.25 * 2
    // - 1 = -0.5.
    EXPECT_POINT_NEAR(world, Point3D(-1.0f, 0.5f, -0.5f), 1e-4f);
}

TEST_F(ScreenProjectionTest, SingularMatricesFailAndLeaveTheResult)
{
    glMatrixMode(GL_MODELVIEW);
    // A zero y scale flattens space, so the matrix has no inverse.
    glScalef(1, 0, 1);
    Point3D world(9, 9, 9);
    EXPECT_FALSE(unprojectFromScreen(Point3D(10, 10, 0.5f), world));
    EXPECT_POINT_NEAR(world, Point3D(9, 9, 9));
}

TEST_F(ScreenProjectionTest, BitmapTextLeavesPixelsAtItsRasterPosition)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, GLTestContext::kWidth, 0, GLTestContext::kHeight, -1, 1);
    glColor3f(1, 1, 1);
    drawBitmapText(20, 100, "HHHH");
    int lit = 0;
    for (int x = 18; x < 60; ++x)
        for (int y = 98; y < 112; ++y)
            lit += GLTestContext::readPixel(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(GLTestContext::readPixel(200, 30).r, 0);
    // Null text has only to return without crashing.
    drawBitmapText(0, 0, nullptr);
}
