// Rendering one frame of every pane of the current layout.
#include "display/DisplaySettings.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"

#include <GL/gl.h>

namespace {

void loadIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

void SceneDisplayManager::renderScene(const Array<SceneManager*>& overlayManagers)
{
    const DisplaySettings settings = readDisplaySettings(applicationManagerOf(*managerTable()));
    // The clear colour lies between the gradient's two ends, nearer the top.
    float clear[3];
    for (int i = 0; i < 3; ++i)
        clear[i] = 0.4f * settings.backgroundBottom[i] + 0.6f * settings.backgroundTop[i];
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDrawBuffer(GL_BACK);
    glClearColor(clear[0], clear[1], clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ViewportLayout& layout = *layouts->current();
    for (int i = 0; i < layout.paneCount(); ++i) {
        const Viewport* pane = layout.pane(i);
        loadIdentityMatrices();
        pane->apply();
        if (pane != layout.currentPane())
            continue;
        for (SceneManager* manager : overlayManagers)
            manager->drawOverlay3D();
        for (SceneManager* manager : overlayManagers)
            manager->drawOverlayOnTop();
    }

    loadIdentityMatrices();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, width, 0, height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    for (SceneManager* manager : overlayManagers)
        manager->drawOverlay2D();
    glEnable(GL_DEPTH_TEST);
    glFlush();
}
