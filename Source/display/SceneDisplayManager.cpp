// The display manager's construction, window size, layouts and panes.
#include "display/SceneDisplayManager.h"

#include "core/ObjectPool.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/ColorPickBuffer.h"
#include "display/GLMatrixStack.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/Primitives.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPickBufferWidth = 500;
constexpr int kPickBufferHeight = 300;
constexpr int kFirstSelectBufferSize = 100000;

} // namespace

SceneDisplayManager::SceneDisplayManager()
    : cameras(new CameraSet)
    , layouts(new ViewLayouts(*cameras))
    , pickBuffer(new ColorPickBuffer(kPickBufferWidth, kPickBufferHeight))
{
    createUvBackground();
    selectBuffer.resize(kFirstSelectBufferSize);
}

SceneDisplayManager::~SceneDisplayManager()
{
    // The square goes before its material because its face points to that material. The layouts
    // were built on a reference to the cameras, so they are deleted while the cameras still exist.
    uvBackground->recycle();
    delete uvBackgroundMaterial;
    delete pickBuffer;
    delete layouts;
    delete cameras;
}

void SceneDisplayManager::createUvBackground()
{
    GridOptions options;
    options.width = 1;
    options.height = 1;
    options.widthSections = 1;
    options.heightSections = 1;
    uvBackground = ObjectPool<Shape>::createAs<Grid>(options);
    // The unit square of texture space, each corner at its own coordinates.
    const float corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    // With one section each way the square is a single face. Position and texture coordinates come
    // from the same pair, so corner 2 lies at (1, 1) and also samples the texture at (1, 1). The
    // loop stops at the face's own corner count if that is below four.
    Face* face = uvBackground->faces[0];
    for (int i = 0; i < 4 && i < face->corners.count; ++i) {
        FaceCorner& corner = face->corners[i];
        corner.vertex->setCoordinates(corners[i][0], corners[i][1], 0);
        corner.u = corners[i][0];
        corner.v = corners[i][1];
    }
    uvBackground->setShowsTexture(true);
    uvBackground->setShadingMode(kShadeFlat);
    uvBackgroundMaterial = new Material(1, 1, 1, 1);
    face->material = uvBackgroundMaterial;
    // The normals are renewed last because the corners were moved after the grid was built.
    uvBackground->renewNormals();
}

void SceneDisplayManager::resizeWindow(int newWidth, int newHeight)
{
    // The size is stored first because later layout switches read it again. Only the current
    // layout is resized here; the other layouts get the new size when they are selected.
    width = newWidth;
    height = newHeight;
    layouts->current()->resize(width, height);
    pickBuffer->setDrawableSize(width, height);
    buttons.updateHitGrid();
    markSceneChanged();
}

void SceneDisplayManager::setPixelRatio(float ratio)
{
    // Zero, negative and NaN ratios fail this test and leave the previous ratio in force.
    if (ratio > 0)
        framebufferRatio = ratio;
}

int SceneDisplayManager::scaledPixels(int pixels) const
{
    // At a ratio of 1.5, 3 pixels give 4.5 and round to 5. At 0.25, 1 pixel rounds to 0 and is
    // raised to 1, so a small positive size does not vanish. Zero and negative counts are only
    // rounded.
    const int scaled = int(std::lround(pixels * framebufferRatio));
    return pixels > 0 ? std::max(scaled, 1) : scaled;
}

Viewport* SceneDisplayManager::activeViewport() const
{
    return layouts->current()->currentPane();
}

bool SceneDisplayManager::anyPaneShowsUV() const
{
    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i)
        if (layout.pane(i)->camera && layout.pane(i)->camera->isUvCamera())
            return true;
    return false;
}

void SceneDisplayManager::followActivePaneSpace(bool wasUV)
{
    // Callers pass the UV state they read before changing the pane or its camera, and this
    // compares it with the state now. A pane or camera that is null counts as 3-D. The space is
    // switched only on a real change, while the redraw is requested either way.
    const Viewport* pane = activeViewport();
    const bool isUV = pane && pane->camera && pane->camera->isUvCamera();
    if (isUV != wasUV && managerTable()) {
        const int space = isUV ? SceneObjectManager::kUvSpace : SceneObjectManager::k3DSpace;
        SceneSelectionManager& selection = selectionManagerOf(*managerTable());
        selection.switchSpace(space);
        // The hover and the pick buffer still hold the other space's
        // elements, which a click must not select.
        selection.hover().clear();
        markSceneChanged();
    }
    requestRedraw();
}

void SceneDisplayManager::setLayout(int number)
{
    // The UV state is read before select, because afterwards activeViewport answers from the new
    // layout.
    const Viewport* before = activeViewport();
    const bool wasUV = before && before->camera && before->camera->isUvCamera();
    // The single pane shows the camera under the mouse, or the active one.
    const Viewport* underMouse = layouts->current()->paneAt(mouseX, mouseY);
    Camera* paneCamera = underMouse ? underMouse->camera : (before ? before->camera : nullptr);
    if (!layouts->select(number, paneCamera))
        return;
    // The layout may have missed window size changes while another one was current, so it takes
    // the stored size now. followActivePaneSpace comes last, once the new active pane is settled.
    layouts->current()->resize(width, height);
    markSceneChanged();
    followActivePaneSpace(wasUV);
}

void SceneDisplayManager::showUVViews()
{
    // If a UV camera is already visible, the layout and its cameras stay as they are and only the
    // resize and the change mark below take effect.
    if (!anyPaneShowsUV()) {
        const Viewport* before = activeViewport();
        const bool wasUV = before && before->camera && before->camera->isUvCamera();
        // The active camera is remembered before the switch so that pane 0 can go on showing it
        // beside the two UV views.
        Camera* remembered = before ? before->camera : nullptr;
        layouts->select(4, nullptr);
        ViewportLayout& layout = *layouts->current();
        if (layout.paneCount() == 3) {
            layout.pane(0)->camera = remembered;
            layout.pane(1)->camera = cameras->cameraForView(kUv2DView);
            layout.pane(2)->camera = cameras->cameraForView(kUv3DView);
        }
        followActivePaneSpace(wasUV);
    }
    layouts->current()->resize(width, height);
    markSceneChanged();
}

void SceneDisplayManager::setActiveViewCamera(int viewId)
{
    Viewport* pane = activeViewport();
    if (!pane)
        return;
    // This is read before the camera is replaced; read later, it would match the new state and the
    // space would never switch.
    const bool wasUV = pane->camera && pane->camera->isUvCamera();
    pane->camera = cameras->cameraForView(viewId);
    layouts->current()->resize(width, height);
    followActivePaneSpace(wasUV);
}

void SceneDisplayManager::setupPixelProjection(bool inPane) const
{
    // glOrtho multiplies into the current matrix, so the matrices must be identity first. Within a
    // pane the projection spans the pane's own bounds, so callers keep using window coordinates:
    // if x0 is 400, a point at x = 400 lands on the pane's left edge. The modelview matrix is left
    // current for the drawing that follows.
    loadIdentityMatrices();
    const Viewport* pane = activeViewport();
    glMatrixMode(GL_PROJECTION);
    if (inPane && pane) {
        const PaneBounds b = pane->bounds();
        glViewport(b.x0, b.y0, pane->width, pane->height);
        glOrtho(b.x0, b.x1, b.y0, b.y1, -1, 1);
    } else {
        glViewport(0, 0, width, height);
        glOrtho(0, width, 0, height, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
}

void SceneDisplayManager::applyFirstPaneView() const
{
    loadIdentityMatrices();
    layouts->current()->applyPane(0);
}

bool SceneDisplayManager::unprojectInActiveViewport(Point3D& out, const Point3D& point, int x, int y) const
{
    const Viewport* pane = activeViewport();
    // Without an active pane this returns false before anything is written to out.
    return pane && pane->unprojectAtPointDepth(point, float(x), float(y), out);
}

bool SceneDisplayManager::unprojectAtPointDepth(Point3D& out, const Point3D& point, int x, int y)
{
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    // Projecting the point is done only for its window depth wz; the cursor position is then taken
    // back to the world at that depth. Under a whole-window pixel projection, the point (100, 100,
    // 0) has depth 0.5, and the cursor at (200, 50) gives (200, 50, 0). As GLU counts window
    // positions, y runs upward from the bottom. If either call fails, for instance on a matrix
    // that cannot be inverted, out keeps its old value.
    if (gluProject(point.x, point.y, point.z, model, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return false;
    GLdouble ox = 0, oy = 0, oz = 0;
    if (gluUnProject(x, y, wz, model, projection, viewport, &ox, &oy, &oz) != GL_TRUE)
        return false;
    out = Point3D(float(ox), float(oy), float(oz));
    return true;
}

void SceneDisplayManager::currentShapes(Array<Shape*>& out) const
{
    // The manager table is dereferenced unchecked, so this may be called only once the table is
    // set.
    objectManagerOf(*managerTable()).currentShapes(out, false, true);
}
