// The material cache of the face-drawing loops.
#include "core/DrawMaterial.h"

#include "core/Face.h"
#include "scene/Material.h"

Material*& currentDrawMaterial()
{
    static Material* current = blackMaterial();
    return current;
}

void reapplyCurrentDrawMaterial()
{
    currentDrawMaterial()->apply();
}

bool needsMaterialSwitch(const Face& face)
{
    return face.material != currentDrawMaterial();
}

void switchToFaceMaterial(Face& face)
{
    if (!face.material)
        face.material = defaultMaterial();
    face.material->apply();
    currentDrawMaterial() = face.material;
}
