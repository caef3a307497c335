// What a scene file reader made, handed to its caller to add to a scene.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "formats/SceneFileReferenceImages.h"

class Group;
class Material;
class Shape;

// The receiver owns everything listed.
struct ReadScene {
    // In file order; null where an entry of the file made no object.
    Array<Shape*> objects;
    Array<Material*> materials;
    Array<Group*> groups;
    // Proxies on objects that found no source: they leave the scene, and
    // their groups, as soon as they join it.
    Array<Shape*> unboundProxies;
    // For the views; a relative path is resolved against folder.
    Array<StoredReferenceImage> referenceImages;
    String folder;
    // The file was written by a newer version of the program.
    bool newerVersion = false;
    // The objects join one at a time, each leaving the selection in object
    // mode with nothing selected.
    bool joinsOneByOne = false;
};
