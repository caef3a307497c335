// Rendering one frame: every pane of the current layout with its camera,
// lights, background, grid and shapes, then labels, frames and the 2-D overlays.
#include "core/CoreSettings.h"
#include "display/Camera.h"
#include "display/DisplaySettings.h"
#include "display/GLMatrixStack.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scene/Material.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

namespace {

// Draws a frame into the back buffer pane by pane, then changes to a pixel projection for the
// labels, frames, buttons and 2-D overlays. Each pane sets the object manager's space before
// gathering its shapes, and the active pane's space is set again once the last pane is done. Much
// of the state is shared between steps: depth writes, lighting, shading modes, the global edge
// alpha and a lent material's alpha are changed for one step and put back after it. The order of
// drawing matters, because backgrounds leave no depth for the shapes to fail against.
constexpr int kFixedPipelineLights = 8;

// Lights are GL state that outlives a pane, so they are all switched off before another set is
// bound; otherwise a light the new set does not use would keep shining.
void disableGLLights()
{
    for (int i = 0; i < kFixedPipelineLights; ++i)
        glDisable(GL_LIGHT0 + i);
}

// The checker the ghosted shading mode draws its faces through.
void installGhostStipple()
{
    GLubyte checker[128];
    // The pattern is 32 by 32 bits, four bytes to a row. Even rows hold 10101010 and odd rows
    // 01010101, so set bits never touch along a row or a column.
    for (int row = 0; row < 32; ++row)
        for (int byte = 0; byte < 4; ++byte)
            checker[row * 4 + byte] = (row % 2) ? 0x55 : 0xAA;
    glPolygonStipple(checker);
    glLineStipple(1, 0xAAAA);
}

void drawInSelectionMode(const Shape& shape, int mode)
{
    switch (mode) {
    case kVertexMode:
        shape.drawVertexMode();
        break;
    case kEdgeMode:
        shape.drawEdgeMode();
        break;
    case kFaceMode:
        shape.drawFaceMode();
        break;
    case kMultiMode:
        shape.drawMultiMode();
        break;
    // Object mode and any mode without a case of its own are drawn as whole objects.
    default:
        shape.drawObjectMode();
        break;
    }
}

// The first UV proxy among the shapes whose first face has a material.
Shape* proxyWithMaterial(const Array<Shape*>& shapes)
{
    for (Shape* shape : shapes)
        if (shape->shapeKind() == kUvProxyKind && !shape->faces.isEmpty() && shape->faces[0]->material)
            return shape;
    return nullptr;
}

} // namespace

void SceneDisplayManager::renderScene(const Array<SceneManager*>& overlayManagers)
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const DisplaySettings settings = readDisplaySettings(application);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    installGhostStipple();
    if (settings.backfaceCulling) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }
    // The clear colour lies between the gradient's two ends, nearer the top.
    float clear[3];
    // With 0.5 at the bottom and 1.0 at the top, a channel becomes 0.2 + 0.6 = 0.8.
    for (int i = 0; i < 3; ++i)
        clear[i] = 0.4f * settings.backgroundBottom[i] + 0.6f * settings.backgroundTop[i];
    glDrawBuffer(GL_BACK);
    glClearColor(clear[0], clear[1], clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width, height);
    loadIdentityMatrices();
    pushMatrices();

    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i)
        renderPane(*layout.pane(i), layout.pane(i) == layout.currentPane(), settings, overlayManagers);

    const Viewport* active = activeViewport();
    // The panes have each set the space in turn, so without this it would stay at that of the last
    // pane drawn and not the one the user works in.
    if (active && active->camera)
        objectManagerOf(*managerTable()).setSpace(active->camera->isUvCamera() ? 1 : 0);
    loadIdentityMatrices();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // One unit is now one pixel, with the origin at the lower left of the window. glOrtho
    // multiplies onto the current matrix, so it relies on the identity loaded just before.
    glOrtho(0, width, 0, height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    drawLabelsAndFrames(settings);
    buttons.draw();
    for (SceneManager* manager : overlayManagers)
        manager->drawOverlay2D();
    popMatrices();
    // Culling was enabled only if the settings asked for it, and is switched off here either way
    // so that it does not reach later drawing in this context.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFlush();
}

void SceneDisplayManager::renderPane(const Viewport& pane, bool active, const DisplaySettings& settings,
                                     const Array<SceneManager*>& overlayManagers)
{
    const Camera* camera = pane.camera;
    if (!camera)
        return;
    const bool isUV = camera->isUvCamera();
    const bool fixedOrtho = camera->isFixedOrthographic();
    const bool uv2D = camera->viewId == kUv2DView;
    objectManagerOf(*managerTable()).setSpace(isUV ? 1 : 0);
    loadIdentityMatrices();
    disableGLLights();
    lights.bindForPane(pane, isUV, settings, objectManagerOf(*managerTable()).lights());

    // The gradient is drawn without depth test or depth writes, so the shapes that follow cover it
    // at any distance. Fixed orthographic and UV panes keep the plain clear colour.
    if (!fixedOrtho && !isUV) {
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
        pane.drawBackgroundGradient(settings);
        glEnable(GL_LIGHTING);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    Array<Shape*> shapes;
    currentShapes(shapes);
    CoreSettings& core = coreSettings();
    const float edgeAlpha = core.edgeAlpha;
    if (isUV) {
        // Must come before the shapes are forced to wireframe: the background fills only faces of
        // shapes whose own mode is not wireframe, and would fill none afterwards.
        drawUvPaneBackground(pane, shapes, settings);
        if (uv2D) {
            for (Shape* shape : shapes)
                shape->setShadingMode(kShadeWireframe);
            core.edgeAlpha = 0.8f;
        }
    } else if (settings.showViewportImages && camera->imagePlane()) {
        // The image writes no depth, so shapes cannot be hidden behind it. Lighting is off and the
        // colour white so that neither tints the picture.
        glDepthMask(GL_FALSE);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        pane.drawReferenceImage();
        glEnable(GL_LIGHTING);
        glDepthMask(GL_TRUE);
    }
    if (fixedOrtho) {
        // The grid lies behind everything in these views.
        glDepthMask(GL_FALSE);
        pane.drawGrid(settings.showGrids, settings.grid);
        glDepthMask(GL_TRUE);
    }

    const int mode = selectionManagerOf(*managerTable()).selectionMode();
    for (const Shape* shape : shapes)
        drawInSelectionMode(*shape, mode);

    // Undoes the forced wireframe and edge alpha of the UV 2-D pane. The same shapes may be drawn
    // by another pane of this frame, and the edge alpha is a global setting, so both must be back
    // before this method returns.
    if (uv2D) {
        for (Shape* shape : shapes)
            shape->setShadingMode(shape->previousShadingMode());
        core.edgeAlpha = edgeAlpha;
    } else if (!isUV && settings.showUvSeams) {
        // In object mode the selected shapes are left out; in the other modes every shape draws
        // its seams.
        for (const Shape* shape : shapes)
            if (!(mode == kObjectMode && shape->isSelected()))
                shape->drawUvSeams(true);
    }
    if (active)
        for (SceneManager* manager : overlayManagers)
            manager->drawOverlay3D();

    loadIdentityMatrices();
    pushMatrices();
    disableGLLights();
    // GL transforms a light position by the modelview matrix current when it is set. Binding while
    // that matrix is the identity, before the pane's view is applied, ties such positions to the
    // eye and not to the scene.
    lights.bindBuiltIn();
    pane.apply();
    if (active)
        for (SceneManager* manager : overlayManagers)
            manager->drawOverlayOnTop();
    // Views that are not fixed orthographic get their grid only now, after the shapes have written
    // their depth.
    if (!fixedOrtho)
        pane.drawGrid(settings.showGrids, settings.grid);
    popMatrices();
    disableGLLights();
    lights.bindForPane(pane, isUV, settings, objectManagerOf(*managerTable()).lights());
}

void SceneDisplayManager::drawUvPaneBackground(
    const Viewport& pane, const Array<Shape*>& shapes, const DisplaySettings& settings)
{
    const bool uv2D = pane.camera->viewId == kUv2DView;
    if (uv2D) {
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        for (const Shape* shape : shapes)
            if (shape->shadingMode() != kShadeWireframe)
                shape->drawFacesFlat(settings.uvFaces[0], settings.uvFaces[1], settings.uvFaces[2], 0.6f);
        glDepthMask(GL_TRUE);
        glEnable(GL_LIGHTING);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The square shows the texture of the UV proxy being edited.
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // The active shapes are asked first. The selected objects are tried only if there are active
    // shapes but none of them is a proxy with a material; with no active shapes nothing is lent.
    Shape* lender = proxyWithMaterial(selection.activeShapes());
    if (!lender && !selection.activeShapes().isEmpty())
        lender = proxyWithMaterial(selection.selectedObjects());
    // Without a lender the square returns to its own material: a lent one
    // may be freed with the scene it came from.
    uvBackground->faces[0]->material = lender ? lender->faces[0]->material : uvBackgroundMaterial;
    uvBackground->setShowsTexture(lender ? lender->showsTexture() : true);

    // A lent material is the scene's: its own alpha comes back after the square.
    Material* material = uvBackground->faces[0]->material;
    // The alpha is changed in the material itself, which scene shapes may share, so the old value
    // is kept until the square is drawn.
    const float ownAlpha = material->diffuse[3];
    material->diffuse[3] = settings.uvGridTextureAlpha;
    glDisable(GL_DEPTH_TEST);
    // Only the 2-D UV view fills the square with its texture. In the other UV view, or without a
    // texture, just its outline is drawn.
    const bool textured = uv2D && material->hasTexture();
    uvBackground->setShadingMode(textured ? kShadeFlat : kShadeWireframe);
    uvBackground->drawObjectMode();
    material->diffuse[3] = ownAlpha;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void SceneDisplayManager::drawLabelsAndFrames(const DisplaySettings& settings) const
{
    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport* pane = layout.pane(i);
        pane->drawLabel(settings.viewportText);
        pane->drawFrame(frameColors.frame);
        // A single pane is not highlighted, as there is no other to tell it from.
        const bool highlighted = pane == layout.currentPane() && layout.paneCount() > 1;
        pane->drawInnerFrame(highlighted ? frameColors.activePane : frameColors.inactivePane);
    }
}

bool SceneDisplayManager::exceedsFastDrawThreshold() const
{
    Array<Shape*> shapes;
    currentShapes(shapes);
    // Faces are counted at each shape's current level, in 64 bits so that a large scene cannot
    // overflow the sum. The limit itself still passes: with a limit of 1000, 1000 faces give false
    // and 1001 give true.
    long long faces = 0;
    for (const Shape* shape : shapes)
        faces += shape->levelView(shape->currentLevel()).faceCount();
    return faces > coreSettings().optimizedFaceDrawLimit;
}

void SceneDisplayManager::clearFastDraw()
{
    // Goes through the list of all shapes, not just the current ones, so shapes outside the
    // current space lose the flag too. A redraw is requested only if some shape had it.
    for (Shape* shape : objectManagerOf(*managerTable()).allShapesList())
        if (shape->fastDraw) {
            shape->setFastDraw(false);
            requestRedraw();
        }
}
