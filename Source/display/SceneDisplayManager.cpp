// The display manager's cameras, layouts and window size.
#include "display/SceneDisplayManager.h"

#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"

SceneDisplayManager::SceneDisplayManager()
    : cameras(new CameraSet)
    , layouts(new ViewLayouts(*cameras))
{
}

SceneDisplayManager::~SceneDisplayManager()
{
    delete layouts;
    delete cameras;
}

void SceneDisplayManager::resizeWindow(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    layouts->current()->resize(width, height);
    markSceneChanged();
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
