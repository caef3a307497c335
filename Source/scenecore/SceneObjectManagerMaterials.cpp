// The scene's materials.
#include "scenecore/SceneObjectManager.h"

#include "scene/Material.h"

namespace {

bool nameTaken(const Array<Material*>& list, const String& name)
{
    for (const Material* material : list)
        if (material->name.equals(name))
            return true;
    return false;
}

} // namespace

void SceneObjectManager::addMaterial(Material* material, bool rename)
{
    materialList.append(material);
    if (!rename)
        return;
    constexpr int kLastNumber = 999;
    String name;
    // The new material's own name counts as taken too.
    for (int n = 1; n <= kLastNumber; ++n) {
        name = String("Material").concat(n);
        if (!nameTaken(materialList, name))
            break;
    }
    material->name = name;
}

void SceneObjectManager::addMaterials(const Array<Material*>& list)
{
    materialList.appendAll(list);
}
