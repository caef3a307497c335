// Taking the scene's content aside and putting it back, so that a file is
// read into an empty scene while the scene it replaces waits untouched.
#include "scene/Group.h"
#include "scene/Material.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

// The lists are moved out, so the shapes, materials and groups themselves stay where they are. The
// caller then holds them and must pass the content to restoreContent or destroyContent.
SceneObjectManager::Content SceneObjectManager::takeContent()
{
    Content content;
    content.all = std::move(everyShape);
    content.space3D = std::move(objects3D);
    content.lights = std::move(lightList);
    content.proxies = std::move(proxyList);
    content.materials = std::move(materialList);
    content.groups = std::move(groupList);
    // A moved-from list is not bound to be empty in general; clearing makes sure the scene is.
    everyShape.clear();
    objects3D.clear();
    lightList.clear();
    proxyList.clear();
    materialList.clear();
    groupList.clear();
    return content;
}

void SceneObjectManager::restoreContent(Content& content)
{
    // Whatever the scene's lists hold now is replaced without being recycled here.
    everyShape = std::move(content.all);
    objects3D = std::move(content.space3D);
    lightList = std::move(content.lights);
    proxyList = std::move(content.proxies);
    materialList = std::move(content.materials);
    groupList = std::move(content.groups);
    // The emptied content no longer points at the restored shapes, so destroying it later cannot
    // touch them.
    content = Content();
    selectionManagerOf(*managerTable()).selectionChanged(false);
    requestRedraw();
    markSceneChanged();
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    updateSceneBounds();
}

void SceneObjectManager::destroyContent(Content& content)
{
    // Only the full list is walked; a shape held solely in one of the narrower lists would not be
    // recycled.
    for (Shape* shape : content.all)
        shape->recycle();
    for (Group* group : content.groups)
        delete group;
    deleteMaterials(content.materials);
    content = Content();
}
