// The lights of each pane: the default lights (the built-in light unless
// the scene's lights were made the default) or the scene's own lights.
#include "display/DefaultLightSet.h"

#include "core/ObjectPool.h"
#include "display/DisplaySettings.h"
#include "display/Viewport.h"
#include "scene/Light.h"

#include <GL/gl.h>

namespace {

constexpr int kMaxGLLights = 8;

void bindAsGLLight(Light& light, int index)
{
    light.bindGLLight(GL_LIGHT0 + index);
    light.updateDirection();
    light.enableGLLight();
}

template <class List> void enableFirstEight(const List& lights)
{
    for (int i = 0; i < lights.count && i < kMaxGLLights; ++i)
        bindAsGLLight(*static_cast<Light*>(lights[i]), i);
}

} // namespace

DefaultLightSet::DefaultLightSet()
    : builtIn(ObjectPool<Light>::create())
{
    builtIn->makeDirectional();
    builtIn->setTargetOffset(Point3D(-5, -10, -20));
    builtIn->setDiffuse(0.9f, 0.9f, 0.9f, 1);
    builtIn->setAmbient(0.05f, 0.05f, 0.05f, 1);
    builtIn->setSpecular(1, 1, 1, 1);
    list.append(builtIn);
}

DefaultLightSet::~DefaultLightSet()
{
    release();
    builtIn->recycle();
}

void DefaultLightSet::release()
{
    for (Light* light : list)
        if (light != builtIn)
            light->recycle();
    list.clear();
}

void DefaultLightSet::bindBuiltIn() const
{
    bindAsGLLight(*builtIn, 0);
}

void DefaultLightSet::bindForPane(
    const Viewport& pane, bool isUV, const DisplaySettings& settings, const Array<Shape*>& sceneLights) const
{
    const bool useDefaults = !settings.useCustomLights || isUV;
    const auto enable = [&] {
        if (useDefaults)
            enableFirstEight(list);
        else
            enableFirstEight(sceneLights);
    };
    // Bound before the camera's matrices, a light keeps its place relative
    // to the viewer; after them, its place in the scene.
    const bool eyeSpace = useDefaults ? locked : settings.lockLightsToCamera;
    if (eyeSpace)
        enable();
    pane.apply();
    if (!eyeSpace)
        enable();
}

void DefaultLightSet::copySceneLights(const Array<Shape*>& sceneLights, bool lockToCamera)
{
    locked = true;
    release();
    for (Shape* light : sceneLights)
        list.append(ObjectPool<Light>::create(*static_cast<Light*>(light)));
    if (list.isEmpty())
        list.append(builtIn);
    else
        locked = lockToCamera;
}
