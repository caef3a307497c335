// The displacement tool's drawing outside the frame: the brush circle drawn
// straight into the front buffer over pixels it saves and puts back, and the
// painted faces redrawn there while a heavy mesh is painted.
#include "core/DrawMaterial.h"
#include "core/ScreenProjection.h"
#include "display/GLMatrixStack.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "shapes/Shape.h"
#include "tools/DisplacementTool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCirclePoints = 30;

// Identity matrices with a pixel projection over the window.
void beginWindowPixels(int width, int height)
{
    pushIdentityMatrices();
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
}

} // namespace

void DisplacementTool::afterFrame()
{
    if (strokeActive)
        return;
    // The new frame replaced the pixels under the old circle.
    forgetCursorBackground();
    int x = 0, y = 0;
    displayManagerOf(*managers).mousePosition(x, y);
    drawBrushCursor(x, y, int(currentBrush()->screenRadius(nullptr, nullptr)), "");
}

void DisplacementTool::forgetCursorBackground()
{
    background.x0 = background.y0 = background.width = background.height = -1;
}

void DisplacementTool::saveCursorBackground(int x, int y, int d)
{
    const int reach = CursorBackground::kMargin + d / 2;
    background.x0 = std::max(0, x - reach);
    background.y0 = std::max(0, y - reach);
    int side = d + 2 * CursorBackground::kMargin;
    side = std::min((side / 8 + 1) * 8, CursorBackground::kMaxSize);
    background.width = background.height = side;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_FRONT);
    glReadPixels(background.x0, background.y0, side, side, GL_RGB, GL_UNSIGNED_BYTE, background.pixels.get());
    glReadBuffer(GL_BACK);
}

void DisplacementTool::restoreCursorBackground()
{
    if (background.x0 < 0 || background.y0 < 0 || background.width < 0 || background.height < 0)
        return;
    const SceneDisplayManager& display = displayManagerOf(*managers);
    glDrawBuffer(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    beginWindowPixels(display.windowWidth(), display.windowHeight());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glRasterPos2i(background.x0, background.y0);
    glDrawPixels(background.width, background.height, GL_RGB, GL_UNSIGNED_BYTE, background.pixels.get());
    popMatrices();
    glEnable(GL_DEPTH_TEST);
    glDrawBuffer(GL_BACK);
    glFlush();
}

void DisplacementTool::drawBrushCursor(int x, int y, int radius, const char* text)
{
    radius = std::min(radius, CursorBackground::kMaxSize / 2);
    restoreCursorBackground();
    saveCursorBackground(x, y, 2 * radius);
    const SceneDisplayManager& display = displayManagerOf(*managers);
    glDrawBuffer(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LIGHTING);
    beginWindowPixels(display.windowWidth(), display.windowHeight());
    glLineWidth(2);
    if (text && *text) {
        glColor3f(1, 1, 1);
        drawBitmapText(x - 20, y, text);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (background.highlighted)
        glColor4f(0.75f, 0, 0, 0.3f);
    else
        glColor4f(0.1f, 0.1f, 0.1f, 0.1f);
    glBegin(GL_LINE_LOOP);
    const double step = 2 * std::acos(-1.0) / kCirclePoints;
    for (int i = 0; i < kCirclePoints; ++i)
        glVertex2f(float(x + radius * std::cos(i * step)), float(y + radius * std::sin(i * step)));
    glEnd();
    popMatrices();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    glDrawBuffer(GL_BACK);
    glFlush();
}

void DisplacementTool::redrawFacesInFrontBuffer(const Array<int>& faces, Viewport* viewport)
{
    if (faces.isEmpty() || !viewport || !painting.isRunning())
        return;
    const DisplacementSurface& surface = painting.surface();
    const LevelView view = surface.view();
    const bool smooth = surface.shape().shadingMode() != kShadeFlat;
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_CULL_FACE);
    glDrawBuffer(GL_FRONT);
    glEnable(GL_LIGHTING);
    pushIdentityMatrices();
    viewport->apply();
    applyMaterial(view.faceMaterial(faces[0]));
    auto drawFaces = [&] {
        for (int i = faces.count - 1; i >= 0; --i) {
            const int f = faces[i];
            glBegin(GL_POLYGON);
            const Point3D faceNormal = view.faceNormal(f);
            for (int k = 0; k < view.faceCornerCount(f); ++k) {
                const int v = view.faceVertex(f, k);
                const Point3D n = smooth ? view.normal(v) : faceNormal;
                const Point3D p = view.position(v);
                glNormal3f(n.x, n.y, n.z);
                glVertex3f(p.x, p.y, p.z);
            }
            glEnd();
        }
    };
    // The painted faces first push their depth to the far plane, so that
    // the second pass draws them over their own old pixels.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1, 1);
    drawFaces();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0, 1);
    drawFaces();
    popMatrices();
    if (!culling)
        glDisable(GL_CULL_FACE);
    glDrawBuffer(GL_BACK);
    glFlush();
}
