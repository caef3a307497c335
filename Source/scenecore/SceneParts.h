// The parts of a scene that not every file format keeps, found in the scene
// and named for the user.
#pragma once

#include "core/String.h"

class SceneObjectManager;

// One bit each; a format's row in the format table says which it keeps.
enum ScenePart : unsigned {
    kScenePartCreases = 1u << 0,
    kScenePartLevels = 1u << 1, // a shape shown above its base mesh
    kScenePartHoles = 1u << 2, // faces with holes, which others write as several faces
    kScenePartPins = 1u << 3, // UV vertices pinned for unwrapping
    kScenePartObjects = 1u << 4, // more than one object, which others join into one
    kScenePartSharedNames = 1u << 5, // objects of one name, which others join by it
    kScenePartMaterials = 1u << 6, // faces on a material other than the default
    kScenePartLights = 1u << 7,
};
constexpr unsigned kEveryScenePart = (1u << 8) - 1;

// The parts the scene's 3D objects, lights and UV proxies hold.
unsigned scenePartsOf(const SceneObjectManager& objects);

// The parts named in a list for a sentence: "creases and subdivision levels";
// empty for none.
String scenePartNames(unsigned parts);
