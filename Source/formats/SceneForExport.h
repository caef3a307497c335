// What a model writer writes from, gathered by its caller.
#pragma once

#include "core/Array.h"

class Material;
class Shape;

// The scene's objects and materials as they stand: a writer changes only
// their scratch words.
struct SceneForExport {
    const Array<Shape*>& objects; // the 3D space's objects, in scene order
    const Array<Shape*>& uvProxies;
    const Array<Material*>& materials;
    bool selectedOnly; // only the selected shapes and instances go out
};
