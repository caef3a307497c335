// The material list and default material traded between the scene and the
// record, and the materials only the record holds.
#include "scenecore/URchangeMaterialList.h"

#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"

namespace {

bool sameMaterialOrder(const Array<Material*>& a, const Array<Material*>& b)
{
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

URchangeMaterialList::URchangeMaterialList(SceneObjectManager& objectManager)
    : objects(objectManager)
    , storedList(objectManager.materials())
    , storedDefault(defaultMaterial())
{
}

URchangeMaterialList::~URchangeMaterialList()
{
    SceneObjectManager::deleteMaterials(held);
}

bool URchangeMaterialList::execute()
{
    if (storedDefault == defaultMaterial() && sameMaterialOrder(storedList, objects.materials()))
        return false;
    findHeld();
    return true;
}

bool URchangeMaterialList::undo()
{
    const Array<Material*> shownList = objects.materials();
    Material* shownDefault = defaultMaterial();
    objects.restoreMaterials(storedList, storedDefault);
    storedList = shownList;
    storedDefault = shownDefault;
    findHeld();
    return true;
}

void URchangeMaterialList::findHeld()
{
    held.clear();
    Array<Material*> kept = storedList;
    kept.appendUnique(storedDefault);
    for (Material* material : kept)
        if (material != defaultMaterial() && !objects.materials().contains(material))
            held.append(material);
}
