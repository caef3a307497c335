// What a model reader made, handed to its caller to add to a scene.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class Material;
class Shape;

// The new shapes and materials, in file order; the receiver owns them.
struct ReadModel {
    Array<Shape*> shapes;
    Array<Material*> materials;
    // What the reader knowingly passed over, for the user; empty for nothing.
    String leftOut;
};
