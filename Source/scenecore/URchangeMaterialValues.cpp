// One material's values traded between the material and the record.
#include "scenecore/URchangeMaterialValues.h"

#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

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
    if (holdsTexture)
        Material::deleteTextureObject(stored.texture);
}

URchangeMaterialValues::Values URchangeMaterialValues::valuesOf(const Material& material)
{
    Values values;
    values.name = material.name;
    std::copy_n(material.diffuse, 4, values.diffuse);
    std::copy_n(material.ambient, 4, values.ambient);
    std::copy_n(material.specular, 4, values.specular);
    std::copy_n(material.emission, 4, values.emission);
    values.shininess = material.shininess;
    values.textureMode = material.textureMode;
    values.texture = material.texture;
    values.texturePath = material.texturePath;
    values.swatch = material.swatchImage;
    values.textureAspect = material.textureAspect;
    return values;
}

void URchangeMaterialValues::writeInto(const Values& values, Material& material)
{
    material.name = values.name;
    material.setDiffuse(values.diffuse);
    material.setAmbient(values.ambient);
    material.setSpecular(values.specular);
    material.setEmission(values.emission);
    material.shininess = values.shininess;
    material.textureMode = values.textureMode;
    material.texture = values.texture;
    material.texturePath = values.texturePath;
    material.swatchImage = values.swatch;
    material.textureAspect = values.textureAspect;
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
    holdsTexture = stored.texture != shown.texture;
    return true;
}

bool URchangeMaterialValues::undo()
{
    Values shown = valuesOf(material);
    writeInto(stored, material);
    stored = std::move(shown);
    objects.materialsChanged();
    return true;
}
