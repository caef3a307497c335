// The lights of each pane: the default lights (the built-in light unless
// the scene's lights were made the default) or the scene's own lights.
#include "core/ObjectPool.h"
#include "display/DisplaySettings.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Light.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"

#include <GL/gl.h>

namespace {

// OpenGL promises at least eight lights, so this many exist everywhere.
constexpr int kMaxGLLights = 8;

void bindAsGLLight(Light& light, int index)
{
    light.bindGLLight(GL_LIGHT0 + index);
    light.updateDirection();
    light.enableGLLight();
}

// The place in the list picks the GL light: the third entry becomes GL_LIGHT0 + 2, and a ninth is
// left out. The cast lets one template serve lists of Light and of Shape, so a Shape list must
// hold nothing but lights.
template <class List> void enableFirstEight(const List& lights)
{
    for (int i = 0; i < lights.count && i < kMaxGLLights; ++i)
        bindAsGLLight(*static_cast<Light*>(lights[i]), i);
}

} // namespace

// Must run before the other light methods, which use the built-in light without checking it. It
// starts as the sole default light.
void SceneDisplayManager::createBuiltInLight()
{
    builtIn = ObjectPool<Light>::create();
    builtIn->makeDirectional();
    builtIn->setTargetOffset(Point3D(-5, -10, -20));
    builtIn->setDiffuse(0.9f, 0.9f, 0.9f, 1);
    builtIn->setAmbient(0.05f, 0.05f, 0.05f, 1);
    builtIn->setSpecular(1, 1, 1, 1);
    defaultLightList.append(builtIn);
}

// The other entries are copies owned by the list and go back to the pool. The built-in light is
// spared because makeSceneLightsDefault falls back on it.
void SceneDisplayManager::releaseDefaultLights()
{
    for (Light* light : defaultLightList)
        if (light != builtIn)
            light->recycle();
    defaultLightList.clear();
}

void SceneDisplayManager::bindBuiltInLight() const
{
    bindAsGLLight(*builtIn, 0);
}

void SceneDisplayManager::enableDefaultLights() const
{
    enableFirstEight(defaultLightList);
}

void SceneDisplayManager::enableSceneLights() const
{
    enableFirstEight(objectManagerOf(*managerTable()).lights());
}

// Applies the pane and enables one set of lights, on one side or the other of that call. A UV pane
// uses the default lights whatever the settings say.
void SceneDisplayManager::setLightsForPane(const Viewport& pane, bool isUV, const DisplaySettings& settings) const
{
    const bool useDefaults = !settings.useCustomLights || isUV;
    // Choosing the method once lets the two calls below differ only in their order. With custom
    // lights on and the lock off, a 3D pane is applied first and the scene's lights follow.
    void (SceneDisplayManager::*enable)() const
        = useDefaults ? &SceneDisplayManager::enableDefaultLights : &SceneDisplayManager::enableSceneLights;
    // Bound before the camera's matrices, a light keeps its place relative
    // to the viewer; after them, its place in the scene.
    const bool eyeSpace = useDefaults ? lockDefaultLights : settings.lockLightsToCamera;
    if (eyeSpace)
        (this->*enable)();
    pane.apply();
    if (!eyeSpace)
        (this->*enable)();
}

// Copies the scene's lights, so later edits to them do not change the defaults. The lock
// preference is read once here, for the copies.
void SceneDisplayManager::makeSceneLightsDefault()
{
    requestRedraw();
    lockDefaultLights = true;
    releaseDefaultLights();
    const Array<Shape*>& sceneLights = objectManagerOf(*managerTable()).lights();
    for (Shape* light : sceneLights)
        defaultLightList.append(ObjectPool<Light>::create(*static_cast<Light*>(light)));
    // A scene without lights gets the built-in light back, locked to the camera as set above, so
    // the panes are not left dark.
    if (defaultLightList.isEmpty())
        defaultLightList.append(builtIn);
    else
        lockDefaultLights
            = applicationManagerOf(*managerTable()).prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
}
