// The lights the views use when the scene's own are not wanted: the
// built-in light until the scene's lights are made the default, kept
// between runs in group 51 (DefaultLightSettings.cpp). The display manager
// owns the set.
#pragma once

#include "core/Array.h"

class Light;
class PrefGroup;
class Shape;
class Viewport;
struct DisplaySettings;

class DefaultLightSet {
public:
    // The built-in light alone, locked to the camera: a directional light
    // from above, right and in front of the viewer when it moves with the
    // camera.
    DefaultLightSet();
    ~DefaultLightSet();
    DefaultLightSet(const DefaultLightSet&) = delete;
    DefaultLightSet& operator=(const DefaultLightSet&) = delete;

    // Binds the pane's lights to GL lights 0-7 around the pane's camera
    // projection, which this applies: these lights unless "Use Custom
    // Lights" is on in a 3-D pane, else the scene's lights. Lights locked to
    // the camera are bound in eye space before it, others in world space
    // after it.
    void bindForPane(const Viewport& pane, bool isUV, const DisplaySettings& settings,
        const Array<Shape*>& sceneLights) const;
    // The built-in light alone as GL light 0 in the current matrices.
    void bindBuiltIn() const;
    // Copies of the scene's lights (hidden and locked ones too) become the
    // default lights, locked to the camera as lockToCamera says; a scene
    // without lights leaves the built-in light alone, locked.
    void copySceneLights(const Array<Shape*>& sceneLights, bool lockToCamera);
    // Nothing but an emptied group while the built-in light is the only
    // default light. On reading, items before the first "NewLight" have no
    // light and are ignored; a group that makes no light restores the
    // built-in light, locked to the camera.
    void write(PrefGroup& group) const;
    void read(const PrefGroup& group);

    const Array<Light*>& lights() const { return list; }
    const Light* builtInLight() const { return builtIn; }
    bool lockedToCamera() const { return locked; }

private:
    // Returns every light but the built-in one to the light pool and
    // empties the list.
    void release();

    Light* builtIn;
    Array<Light*> list;
    bool locked = true;
};
