// Drawing of a pane's label, frames, grid, background gradient and
// reference image.
#include "core/Face.h"
#include "core/ScreenProjection.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/DisplaySettings.h"
#include "display/ReferenceGrid.h"
#include "display/Viewport.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

#include <cmath>

void Viewport::drawLabel(const float* textColor) const
{
    // The label is the camera's name, so a pane without a camera has nothing to write.
    if (!camera)
        return;
    // Bitmap text takes the colour that is current when its raster position is set, so the colour
    // has to come first.
    glColor3fv(textColor);
    drawBitmapText(labelX, labelY, camera->name().c_str());
}

namespace {

// Four lines (x0, y0, x1, y1 each) and a dot in each corner, in window pixels.
void drawRing(const float lines[4][4], const float dots[4][2])
{
    // Callers pass coordinates on half pixels, which are pixel centres, so each one-pixel line or
    // dot falls on one definite pixel and not on the boundary between two.
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        glVertex2f(lines[i][0], lines[i][1]);
        glVertex2f(lines[i][2], lines[i][3]);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int i = 0; i < 4; ++i)
        glVertex2f(dots[i][0], dots[i][1]);
    glEnd();
}

} // namespace

void Viewport::drawFrame(const unsigned char* rgb) const
{
    // Without a colour the frame is still drawn, in whatever colour is current; drawInnerFrame
    // instead draws nothing.
    if (rgb)
        glColor3ubv(rgb);
    // Line width and point size are GL state left over from earlier drawing. drawInnerFrame sets
    // neither and draws with the sizes current when it is called.
    glLineWidth(1);
    glPointSize(1);
    const float l = float(x), b = float(y), r = float(x + width), t = float(y + height);
    // GL leaves out the last pixel of a line, so the ends run one pixel past the pane. With x = 0
    // and width = 100 the bottom line goes from 0.5 to 100.5 and fills pixels 0 to 99, and the
    // right line stands on pixel 99.
    const float lines[4][4] = {
        { l + 0.5f, b + 0.5f, r + 0.5f, b + 0.5f },
        { r - 0.5f, b + 0.5f, r - 0.5f, t + 0.5f },
        { r + 0.5f, t - 0.5f, l + 0.5f, t - 0.5f },
        { l + 0.5f, t + 0.5f, l + 0.5f, b + 0.5f },
    };
    // The dots sit one pixel in from the corners on both axes, on the ring that drawInnerFrame
    // draws.
    const float dots[4][2]
        = { { l + 1.5f, b + 1.5f }, { r - 1.5f, b + 1.5f }, { l + 1.5f, t - 1.5f }, { r - 1.5f, t - 1.5f } };
    drawRing(lines, dots);
}

void Viewport::drawInnerFrame(const unsigned char* rgb) const
{
    if (!rgb)
        return;
    glColor3ubv(rgb);
    const float l = float(x), b = float(y), r = float(x + width), t = float(y + height);
    // Each line stops short of the ring's corners, because GL drops the end pixel. With x = 0 and
    // width = 100 the bottom line fills pixels 2 to 97 and leaves 1 and 98 free, which is where
    // drawFrame put its corner dots.
    const float lines[4][4] = {
        { l + 2.5f, b + 1.5f, r - 1.5f, b + 1.5f },
        { r - 1.5f, b + 2.5f, r - 1.5f, t - 1.5f },
        { r - 2.5f, t - 1.5f, l + 1.5f, t - 1.5f },
        { l + 1.5f, t - 2.5f, l + 1.5f, b + 1.5f },
    };
    // One pixel further in than the frame's dots, so the inner ring's corners look rounded in the
    // same way.
    const float dots[4][2]
        = { { l + 2.5f, b + 2.5f }, { r - 2.5f, b + 2.5f }, { l + 2.5f, t - 2.5f }, { r - 2.5f, t - 2.5f } };
    drawRing(lines, dots);
}

void Viewport::drawGrid(bool show, const GridSettings& settings) const
{
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The state changes stand outside this test, so lighting and blending end up the same whether
    // or not a grid was drawn.
    if (show && camera && camera->grid)
        camera->grid->draw(settings);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

void Viewport::drawBackgroundGradient(const DisplaySettings& settings) const
{
    if (!settings.drawGradient)
        return;
    const float l = float(x), b = float(y), r = float(x + width), t = float(y + height);
    // Round the pane from the bottom left. The first two corners are the bottom ones, which the
    // colour choice below relies on.
    const float window[4][2] = { { l, b }, { r, b }, { r, t }, { l, t } };
    Point3D corners[4];
    // Depth 0.5 lies between the near and far planes, so the quad is not clipped. All corners are
    // mapped before glBegin, because unproject changes matrices, which GL does not allow inside a
    // begin/end pair, and because a failed corner then leaves no half-drawn quad.
    for (int i = 0; i < 4; ++i)
        if (!unproject(window[i][0], window[i][1], 0.5f, corners[i]))
            return;
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        // One colour for both bottom corners and one for both top corners; GL blends between them
        // up the pane under smooth shading.
        glColor3fv(i < 2 ? settings.backgroundBottom : settings.backgroundTop);
        glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    glEnd();
}

void Viewport::drawReferenceImage() const
{
    Shape* plane = camera ? camera->imagePlane() : nullptr;
    if (!plane)
        return;
    // Only here are the corners computed anew; in any other case the plane is drawn from the
    // coordinates it already has.
    if (camera->viewId == kPerspectiveView && camera->hasFourCornerImagePlane()) {
        const float aspect = camera->referenceMaterial()->textureAspect;
        // Half the width left over beside the picture. A pane of 800 x 400 with aspect 1.5 shows a
        // picture 600 wide, so the margin is 100. With aspect 2.5 the picture is 1000 wide and the
        // margin is -100: it overhangs the pane equally on both sides.
        const int margin = int((std::abs(width) - aspect * std::abs(height)) * 0.5f);
        const float l = float(x + margin), r = float(x + width - margin), b = float(y), t = float(y + height);
        // In the face's corner order, as the camera built the plane.
        const float window[4][2] = { { r, b }, { r, t }, { l, t }, { l, b } };
        Face& face = *plane->faces[0];
        for (int i = 0; i < 4; ++i) {
            Point3D world;
            if (!unprojectAtPointDepth(Point3D(0, 0, 0), window[i][0], window[i][1], world))
                return;
            // This moves the shape's own vertices, not a copy, so the corners are computed again
            // from the present view at each draw.
            face.corners[i].vertex->setCoordinates(world.x, world.y, world.z);
        }
        // The corners have just moved, so normals from their old positions no longer fit.
        plane->renewNormals();
    }
    plane->drawObjectMode();
}
