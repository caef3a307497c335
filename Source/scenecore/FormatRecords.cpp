// Filling the formats' records from the managers.
#include "scenecore/FormatRecords.h"

#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/PrefItem.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"

// Gathers what the writers in FileDispatch.cpp need into two independent records, built afresh for
// each export: the scene's lists, and the view for the formats that render. The selection flag is
// only passed along, so the lists still hold unselected objects.
SceneForExport sceneForExport(const SceneObjectManager& objects, bool selectedOnly)
{
    // These values are matched by position, so their order must follow SceneForExport.
    return { objects.allShapesList(), objects.shapes3D(), objects.lights(), objects.uvProxies(), objects.materials(),
        objects.groups(), selectedOnly };
}

RenderView renderViewOf(const ManagerTable& managers)
{
    RenderView view;
    // Found without making the group, which a missing setting must not add.
    PrefItem* background = applicationManagerOf(managers).preferences().findPrefItem(
        SettingsGroup::ColorSettings, "Viewport Background");
    // A missing setting leaves rgb null, and all three channels then become 0, black.
    const float* rgb = background ? background->colorValuePtr() : nullptr;
    for (int i = 0; i < 3; ++i)
        view.background[i] = rgb ? rgb[i] : 0;
    const Viewport* viewport = displayManagerOf(managers).activeViewport();
    // Without an active viewport or its camera, the camera fields keep RenderView's initial
    // values.
    if (viewport && viewport->camera) {
        const Camera& camera = *viewport->camera;
        view.hasCamera = true;
        view.camera.eye = camera.eyePosition();
        view.camera.viewDirection = camera.viewDirection();
        view.camera.fieldOfView = camera.fieldOfView();
    }
    return view;
}
