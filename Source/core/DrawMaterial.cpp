// Materials reached through the installed drawing hooks, and the material
// cache of the face-drawing loops.
#include "core/DrawMaterial.h"

#include "core/Face.h"

namespace {

// Keeps one installed drawing object and one process-wide current material, so a face loop pays
// for an apply only where neighbouring faces differ.
const MaterialDrawing* installedDrawing = nullptr;

} // namespace

void installMaterialDrawing(const MaterialDrawing& drawing)
{
    // Only the address is kept, so the object must outlive every later draw.
    installedDrawing = &drawing;
}

Material* defaultFaceMaterial()
{
    return installedDrawing ? installedDrawing->faceDefault() : nullptr;
}

void applyMaterial(const Material* material)
{
    if (installedDrawing && material)
        installedDrawing->apply(*material);
}

Material*& currentDrawMaterial()
{
    // Initialised once, on the first call: if that comes before installation the slot starts null,
    // and installing later does not fill it.
    static Material* current = installedDrawing ? installedDrawing->drawingStart() : nullptr;
    return current;
}

void reapplyCurrentDrawMaterial()
{
    applyMaterial(currentDrawMaterial());
}

bool needsMaterialSwitch(const Face& face)
{
    return face.material != currentDrawMaterial();
}

void switchToFaceMaterial(Face& face)
{
    if (!face.material)
        face.material = defaultFaceMaterial();
    applyMaterial(face.material);
    currentDrawMaterial() = face.material;
}
