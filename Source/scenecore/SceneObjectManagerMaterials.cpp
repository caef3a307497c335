// The scene's materials: the list, the default material, and keeping faces,
// levels and UV proxies in step when materials change hands.
#include "scenecore/SceneObjectManager.h"

#include "core/Face.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "shapes/Shape.h"

namespace {

bool nameTaken(const Array<Material*>& list, const String& name)
{
    for (const Material* material : list)
        if (material->name.equals(name))
            return true;
    return false;
}

} // namespace

// The material joins the end of the list in either case; with rename it then takes the first free
// name from Material1 upwards. Nothing is announced here, so a caller that needs the tool windows
// to follow calls materialsChanged itself.
void SceneObjectManager::addMaterial(Material* material, bool rename)
{
    materialList.append(material);
    if (!rename)
        return;
    constexpr int kLastNumber = 999;
    String name;
    // The new material's own name counts as taken too.
    for (int n = 1; n <= kLastNumber; ++n) {
        // With Material1 and Material3 listed, n = 2 gives the first free name. If all 999 are
        // taken, the last one tried stays.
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

// Faces that wore the material fall back to the default. The default itself and a material not on
// the list are refused before anything changes. The object is only unlisted, not freed.
void SceneObjectManager::deleteMaterial(Material* material)
{
    const int place = materialList.indexOf(material);
    if (material == defaultMaterial() || place < 0)
        return;
    materialList.removeAt(place);
    Material* replacement = defaultMaterial();
    for (Shape* shape : everyShape) {
        bool changed = false;
        for (Face* face : shape->faces) {
            if (face->material != material)
                continue;
            face->material = replacement;
            changed = true;
        }
        // Once per shape, after its last face, however many faces changed.
        if (changed)
            shape->updateLevelUvs();
    }
    materialsChanged();
}

void SceneObjectManager::setDefaultMaterial(Material* material)
{
    Material* former = defaultMaterial();
    if (material == former)
        return;
    // Listed under a name the files read as the default's, its faces would
    // come back with the new default: it takes a free name instead.
    if (!materialList.contains(former))
        addMaterial(former, isDefaultMaterialName(former->name));
    // The new default leaves the list as the former one enters it: with A and B listed and D the
    // default, choosing B leaves A and D listed.
    const int place = materialList.indexOf(material);
    if (place >= 0)
        materialList.removeAt(place);
    makeDefaultMaterial(material);
    materialsChanged();
}

// Replaces the list whole and touches no face, so a caller that needs other face materials sets
// them itself.
void SceneObjectManager::restoreMaterials(const Array<Material*>& list, Material* defaultOne)
{
    materialList = list;
    makeDefaultMaterial(defaultOne);
    materialsChanged();
}

void SceneObjectManager::refreshUvProxiesOf(Shape& shape)
{
    for (Shape* proxy : proxyList) {
        auto* uvProxy = static_cast<TextureProxy*>(proxy);
        if (uvProxy->source == &shape)
            uvProxy->copyFaceMaterialsFromSource();
    }
}

// Carries changed face materials to everything paired with the shape. From a source they go to its
// proxies; from a proxy they go to the source first, whose levels must follow before all its
// proxies copy back. A proxy without a source stops after its own levels.
void SceneObjectManager::followFaceMaterials(Shape& shape)
{
    shape.updateLevelUvs();
    Shape* source = &shape;
    if (shape.shapeKind() == kUvProxyKind) {
        auto& proxy = static_cast<TextureProxy&>(shape);
        if (!proxy.source)
            return;
        proxy.copyFaceMaterialsToSource();
        source = proxy.source;
        source->updateLevelUvs();
    }
    refreshUvProxiesOf(*source);
}

void SceneObjectManager::materialsChanged()
{
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    requestRedraw();
    markSceneChanged();
}

// Frees the objects but clears no list entry and no face, so nothing may still use them, and no
// material may be listed twice.
void SceneObjectManager::deleteMaterials(const Array<Material*>& list)
{
    for (Material* material : list)
        if (!isBuiltInMaterial(material))
            delete material;
}
