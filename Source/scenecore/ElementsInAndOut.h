// The mesh elements an edit or a history step put into the scene and took
// out of it, so that what follows the step reads those and not the meshes.
#pragma once

#include "core/Array.h"

class Geometry;

struct ElementsInAndOut {
    Array<Geometry*> in;
    Array<Geometry*> out;
};
