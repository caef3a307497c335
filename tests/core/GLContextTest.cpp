/*
 * Draws a coloured quad over the upper right quarter of the picture, then expects its exact colour
 * at three quarters of width and height and no red or green at one quarter.
 */
#include "support/GLTestContext.h"

#include <GL/gl.h>

TEST_F(GLTest, DrawsAndReadsBackAPixel)
{
    glColor3ub(255, 128, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    const PixelRGBA inside = GLTestContext::readPixel(3 * GLTestContext::kWidth / 4, 3 * GLTestContext::kHeight / 4);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 128);
    EXPECT_EQ(inside.b, 0);
    const PixelRGBA outside = GLTestContext::readPixel(GLTestContext::kWidth / 4, GLTestContext::kHeight / 4);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(outside.g, 0);
}
