// What a writer writes from, gathered by its caller.
#pragma once

#include "core/Array.h"

class Group;
class Material;
class Shape;

// The scene's objects and materials as they stand: a writer changes only
// their scratch words. Every object on objects, lights or uvProxies is
// also on everyObject.
struct SceneForExport {
    const Array<Shape*>& everyObject; // in scene order
    const Array<Shape*>& objects; // the 3D space's objects, in scene order
    const Array<Shape*>& lights;
    const Array<Shape*>& uvProxies;
    const Array<Material*>& materials;
    const Array<Group*>& groups;
    bool selectedOnly; // only the selected objects go out
};
