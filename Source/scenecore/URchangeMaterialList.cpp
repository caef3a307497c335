// The material list and default material traded between the scene and the
// record, and the materials only the record holds.
#include "scenecore/URchangeMaterialList.h"

#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"

#include <algorithm>

URchangeMaterialList::URchangeMaterialList(SceneObjectManager& objectManager)
    : objects(objectManager)
    , storedList(objectManager.materials())
    , storedDefault(defaultMaterial())
{
}

URchangeMaterialList::~URchangeMaterialList()
{
    // Materials on the scene's list, or serving as its default, are not in held and so outlive the
    // record.
    SceneObjectManager::deleteMaterials(held);
}

bool URchangeMaterialList::execute()
{
    // Lists of different length or order count as changed. On false, held stays empty and the
    // record deletes nothing when it dies.
    if (storedDefault == defaultMaterial()
        && std::equal(storedList.begin(), storedList.end(), objects.materials().begin(), objects.materials().end()))
        return false;
    findHeld();
    return true;
}

bool URchangeMaterialList::undo()
{
    // A copy, not a reference: restoreMaterials replaces the scene's list, and the old one is
    // still needed afterwards.
    const Array<Material*> shownList = objects.materials();
    Material* shownDefault = defaultMaterial();
    objects.restoreMaterials(storedList, storedDefault);
    storedList = shownList;
    storedDefault = shownDefault;
    findHeld();
    return true;
}

// Runs after every trade, as ownership moves with it: a newly added material is the scene's after
// execute and the record's after undo. The default may not be on the list, so it is added, but
// uniquely, or it would be deleted twice.
void URchangeMaterialList::findHeld()
{
    held.clear();
    Array<Material*> kept = storedList;
    kept.appendUnique(storedDefault);
    for (Material* material : kept)
        if (material != defaultMaterial() && !objects.materials().contains(material))
            held.append(material);
}
