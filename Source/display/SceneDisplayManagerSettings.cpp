// The display manager's start-up and shut-down, its stored views and
// lights, the field of view and the shading cycle.
#include "core/CoreSettings.h"
#include "display/CameraSet.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

namespace {
// Loads the stored layouts, lights and field of view at start-up, writes layouts and lights back
// at shut-down, and steps the shading of the command targets. Layouts and lights pass through the
// application's preferences in both directions, whereas the field of view is only read here.
// Reading can change which layout is current, so sizing and fitting the clip planes come after it.
constexpr int kShadingModeCount = 5;

// One step of the cycle through the modes, each of flat .. ghosted without
// and then with the edges drawn over it, then wireframe.
void stepShading(int& mode, bool& edges, int direction)
{
    // Wireframe ignores the edge flag and leaves by a fixed door: forward to flat without edges,
    // backward to ghosted with edges, because the backward cycle meets the edged variant first. A
    // direction of 0 counts as backward.
    if (mode == kShadeWireframe) {
        mode = direction > 0 ? kShadeFlat : kShadeGhosted;
        edges = direction <= 0;
    } else if (direction > 0) {
        if (!edges) {
            edges = true;
        } else {
            mode = (mode + 1) % kShadingModeCount;
            edges = false;
        }
    } else if (edges) {
        edges = false;
    } else {
        // Adding the count less one steps back without a negative remainder: mode 3 gives 7 % 5 =
        // 2, and mode 0 gives 4 % 5 = 4.
        mode = (mode + kShadingModeCount - 1) % kShadingModeCount;
        edges = true;
    }
}

} // namespace

void SceneDisplayManager::initialize()
{
    applyFieldOfViewSetting();
    readSettings();
    // The first frame already sees the scene and grid inside its planes.
    fitClipPlanesToScene();
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    // The preference is switched off in place at each start, whatever was stored, and is left
    // alone if it has no address.
    if (bool* customLights
        = application.preferences().prefBoolAddress(SettingsGroup::LightOptions, "Use Custom Lights"))
        *customLights = false;
}

void SceneDisplayManager::shutdown()
{
    writeSettings();
}

void SceneDisplayManager::writeSettings()
{
    layouts->writeSettings(applicationManagerOf(*managerTable()));
    lights.write(*applicationManagerOf(*managerTable()).preferences().preferenceGroup(SettingsGroup::DefaultLights));
}

void SceneDisplayManager::readSettings()
{
    layouts->readSettings(applicationManagerOf(*managerTable()), *cameras);
    lights.read(*applicationManagerOf(*managerTable()).preferences().preferenceGroup(SettingsGroup::DefaultLights));
    // Must follow the layouts' reading, which may have made another layout current; that one has
    // to get the window's size.
    layouts->current()->resize(width, height);
    markSceneChanged();
    requestRedraw();
}

void SceneDisplayManager::applyFieldOfViewSetting()
{
    cameras->applyFieldOfView(applicationManagerOf(*managerTable())
                                  .preferences()
                                  .prefFloat(SettingsGroup::DisplaySettings, "Camera Field Of View"));
}

void SceneDisplayManager::cycleShadingMode(int direction)
{
    Array<Shape*> objects;
    selectionManagerOf(*managerTable()).commandTargets(objects);
    if (objects.isEmpty())
        return;
    // The first target alone decides the step, and the others take its result. A mixed selection
    // therefore has one common mode and edge setting after a single step.
    int mode = objects[0]->shadingMode();
    bool edges = objects[0]->hasDisplayFlag(kWireOverlay);
    stepShading(mode, edges, direction);
    for (Shape* shape : objects) {
        shape->setShadingMode(mode);
        shape->setDisplayFlag(kWireOverlay, edges);
    }
    requestRedraw();
}

void SceneDisplayManager::makeSceneLightsDefault()
{
    requestRedraw();
    lights.copySceneLights(objectManagerOf(*managerTable()).lights(),
        applicationManagerOf(*managerTable())
            .preferences()
            .prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera"));
}
