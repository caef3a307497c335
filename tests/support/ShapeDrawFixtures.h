// Drawing tests of shapes: a 3 x 3 unit grid filling the window at 64 pixels
// per unit, every grid point on a pixel centre, with a light, the renderer's
// 32 x 32 checker stipple and fresh settings.
#pragma once

#include "core/CoreSettings.h"
#include "core/Face.h"
#include "shapes/Shape.h"
#include "support/GLTestContext.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"

#include <GL/gl.h>

#include <cstdlib>

// Multiplies the projection so that grid point (x, y) lands on the centre
// of pixel (32 + 64x, 32 + 64y).
inline void projectGrid()
{
    const float pixelsPerUnit = 64;
    const float left = -32.5f / pixelsPerUnit;
    const float span = GLTestContext::kWidth / pixelsPerUnit;
    glOrtho(left, left + span, left, left + span, -10, 10);
}

class ShapeGLTest : public GLTest {
protected:
    static constexpr float kPixelsPerUnit = 64;

    void SetUp() override
    {
        GLTest::SetUp();
        createTessellator();
        GLubyte checker[128];
        for (int row = 0; row < 32; ++row)
            for (int byte = 0; byte < 4; ++byte)
                checker[row * 4 + byte] = (row % 2) ? 0x55 : 0xAA;
        glPolygonStipple(checker);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        projectGrid();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLineWidth(1);
        glPointSize(1);
    }
    void TearDown() override
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
    }

    static PixelRGBA gridPixel(float x, float y)
    {
        return GLTestContext::readPixel(static_cast<int>(32 + kPixelsPerUnit * x),
                                        static_cast<int>(32 + kPixelsPerUnit * y));
    }

    // Two pixels up and right of grid point (x, y): inside a point of size 5
    // but off any line through the point.
    static PixelRGBA pointPixel(float x, float y)
    {
        return GLTestContext::readPixel(static_cast<int>(32 + kPixelsPerUnit * x) + 2,
                                        static_cast<int>(32 + kPixelsPerUnit * y) + 2);
    }

    // The 3 x 3 grid of unit quads in z = 0 facing the viewer, shown on level.
    static void buildGridShape(Shape& shape, int level)
    {
        mesh_fixtures::buildGrid(shape, 3);
        shape.setLevel(level);
    }

    // Grid vertex (column, row) of the 3 x 3 grid.
    static Vertex* gridVertex(Shape& shape, int column, int row) { return shape.vertices[row * 4 + column]; }
    static Edge* gridEdge(Shape& shape, int c1, int r1, int c2, int r2)
    {
        return shape.findEdge(gridVertex(shape, c1, r1), gridVertex(shape, c2, r2));
    }

    SettingsGuard guard;
};

inline bool isBlack(const PixelRGBA& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// Within two steps per channel of the colour given in 0 .. 1.
inline bool hasColour(const PixelRGBA& p, float r, float g, float b)
{
    auto near = [](unsigned char value, float wanted) { return std::abs(int(value) - int(wanted * 255 + 0.5f)) <= 2; };
    return near(p.r, r) && near(p.g, g) && near(p.b, b);
}

inline bool hasColour(const PixelRGBA& p, const float* rgb)
{
    return hasColour(p, rgb[0], rgb[1], rgb[2]);
}

// Lit grey faces under the default material, whatever the exact shade.
inline bool isShadedFace(const PixelRGBA& p)
{
    return p.r > 100 && p.r == p.g && p.g == p.b;
}
