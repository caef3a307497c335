// One material's values traded between the material and the record.
#include "scenecore/URchangeMaterialValues.h"

#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Compares bits, so 0 and -0 differ and a NaN equals itself.
bool sameColour(const float* a, const float* b)
{
    return std::memcmp(a, b, 4 * sizeof(float)) == 0;
}

} // namespace

URchangeMaterialValues::URchangeMaterialValues(SceneObjectManager& objectManager, Material& target)
    : objects(objectManager)
    , material(target)
    , stored(valuesOf(target))
{
}

URchangeMaterialValues::~URchangeMaterialValues()
{
    // When only other values changed, the stored and the shown texture are the same object, and
    // deleting it would take it from the material.
    if (holdsTexture)
        Material::deleteTextureObject(stored.texture);
}

// Material and Values name their fields alike, so one copy serves both ways.
template <class From, class To> void URchangeMaterialValues::copyValues(const From& from, To& to)
{
    // For the texture only the object's number is copied, so both sides then name one texture
    // object. A field added to Values must be added here too, or undo would leave it behind.
    to.name = from.name;
    std::copy_n(from.diffuse, 4, to.diffuse);
    std::copy_n(from.ambient, 4, to.ambient);
    std::copy_n(from.specular, 4, to.specular);
    std::copy_n(from.emission, 4, to.emission);
    to.shininess = from.shininess;
    to.textureMode = from.textureMode;
    to.texture = from.texture;
    to.texturePath = from.texturePath;
    to.swatchImage = from.swatchImage;
    to.textureAspect = from.textureAspect;
}

URchangeMaterialValues::Values URchangeMaterialValues::valuesOf(const Material& material)
{
    Values values;
    copyValues(material, values);
    return values;
}

// The swatch follows the colours and the texture, so it is not compared.
bool URchangeMaterialValues::sameValues(const Values& a, const Values& b)
{
    return a.name.equals(b.name) && sameColour(a.diffuse, b.diffuse) && sameColour(a.ambient, b.ambient)
        && sameColour(a.specular, b.specular) && sameColour(a.emission, b.emission)
        && std::memcmp(&a.shininess, &b.shininess, sizeof(float)) == 0 && a.textureMode == b.textureMode
        && a.texture == b.texture && a.texturePath.equals(b.texturePath)
        && std::memcmp(&a.textureAspect, &b.textureAspect, sizeof(float)) == 0;
}

bool URchangeMaterialValues::execute()
{
    const Values shown = valuesOf(material);
    if (sameValues(stored, shown))
        return false;
    // Needs setting only once: undo and redo swap the two textures, so they go on differing, and
    // the record holds whichever one the material does not show. An edit without changes returns
    // earlier and leaves this false.
    holdsTexture = stored.texture != shown.texture;
    return true;
}

bool URchangeMaterialValues::undo()
{
    // The live values must be read before copyValues writes over them; they become the stored side
    // for the next step.
    Values shown = valuesOf(material);
    copyValues(stored, material);
    stored = std::move(shown);
    // Comes after the whole trade, so whatever follows the materials finds the restored values.
    objects.materialsChanged();
    return true;
}
