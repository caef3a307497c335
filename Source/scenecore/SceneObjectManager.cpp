// The object lists of the scene: filters, adding, removing and clearing.
#include "scenecore/SceneObjectManager.h"

#include "display/SceneDisplayManager.h"
#include "scene/Group.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <unordered_set>

namespace {

// An object already on the list keeps its position, whatever index is given.
void enterAt(Array<Shape*>& list, Shape* shape, int index)
{
    if (list.contains(shape))
        return;
    // On a list of five, -1 and 6 append, while 5 is still a valid insertion point at the end.
    if (index < 0 || index > list.count)
        list.append(shape);
    else
        list.insert(index, shape);
}

// The two conditions are independent: an object both hidden and locked passes only when both are
// included.
bool passesFilter(const Shape* shape, bool includeHidden, bool includeLocked)
{
    if (!includeHidden && shape->isHidden())
        return false;
    return includeLocked || !shape->hasDisplayFlag(kShapeLocked);
}

// Appends to out without emptying it, so whatever the caller already gathered there is kept.
void copyFiltered(const Array<Shape*>& list, Array<Shape*>& out, bool includeHidden, bool includeLocked)
{
    for (Shape* shape : list)
        if (passesFilter(shape, includeHidden, includeLocked))
            out.append(shape);
}

} // namespace

SceneObjectManager::SceneObjectManager() = default;

// Only everyShape is walked, because each object on the other lists is on it too; walking those as
// well would recycle objects twice.
SceneObjectManager::~SceneObjectManager()
{
    for (Group* group : groupList)
        delete group;
    for (Shape* shape : everyShape)
        shape->recycle();
    deleteMaterials(materialList);
    // A default chosen from the list belongs to the scene too; the next
    // scene starts from the built-in one.
    Material* chosen = defaultMaterial();
    // The default has to be read before this call replaces it. As it is never on materialList, the
    // delete below does not repeat one made by deleteMaterials.
    makeDefaultMaterial(nullptr);
    if (!isBuiltInMaterial(chosen))
        delete chosen;
}

void SceneObjectManager::allShapes(Array<Shape*>& out, bool includeHidden, bool includeLocked) const
{
    copyFiltered(everyShape, out, includeHidden, includeLocked);
}

void SceneObjectManager::shapesOfKind(Array<Shape*>& out, int kind, bool includeHidden, bool includeLocked) const
{
    for (Shape* shape : everyShape)
        if (shape->shapeKind() == kind && passesFilter(shape, includeHidden, includeLocked))
            out.append(shape);
}

void SceneObjectManager::currentShapes(Array<Shape*>& out, bool includeHidden, bool includeLocked) const
{
    copyFiltered(currentSpaceList(), out, includeHidden, includeLocked);
}

// Read this before the object is removed; afterwards its indices are gone. The third object of 3-D
// space that is not a light gets space 2 and light -1.
SceneObjectManager::ShapePlace SceneObjectManager::placeOf(const Shape* shape) const
{
    Shape* key = const_cast<Shape*>(shape);
    return { everyShape.indexOf(key), (shape->shapeKind() == kUvProxyKind ? proxyList : objects3D).indexOf(key),
        lightList.indexOf(key) };
}

// The space list is filled first, since the place on the whole list is worked out from it.
// place.all is not used.
void SceneObjectManager::enterLists(Shape* shape, const ShapePlace& place)
{
    Array<Shape*>& space = shape->shapeKind() == kUvProxyKind ? proxyList : objects3D;
    enterAt(space, shape, place.space);
    // A light is entered here in addition to objects3D, so it stands on three lists.
    if (shape->shapeKind() == kLightKind)
        enterAt(lightList, shape, place.light);
    // The other space's objects come and go on their own (UV proxies are
    // remade), so an index on the whole list goes stale: the object goes
    // back before the one that follows it in its own space.
    const int at = space.indexOf(shape);
    // If B returns between A and C in its space, it goes before C on the whole list. If nothing
    // follows it, -1 makes enterAt append.
    enterAt(everyShape, shape, at + 1 < space.count ? everyShape.indexOf(space[at + 1]) : -1);
}

void SceneObjectManager::addShape(Shape* shape)
{
    addShape(shape, ShapePlace());
}

void SceneObjectManager::addShape(Shape* shape, const ShapePlace& place)
{
    enterLists(shape, place);
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    requestRedraw();
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    updateSceneBounds();
}

// All objects are entered before the bounds are computed, so a batch costs one update and not one
// for each object.
void SceneObjectManager::addShapes(const Array<Shape*>& list)
{
    for (Shape* shape : list)
        enterLists(shape, ShapePlace());
    requestRedraw();
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    updateSceneBounds();
}

// Membership is tested against the original list, so a proxy already on it is not added twice.
// With A listed, a proxy made from A joins and one made from B does not.
Array<Shape*> SceneObjectManager::withTheirProxies(const Array<Shape*>& list) const
{
    Array<Shape*> out = list;
    if (proxyList.isEmpty())
        return out;
    // The set replaces a search through the list for every proxy.
    const std::unordered_set<const Shape*> listed(list.begin(), list.end());
    // The cast relies on enterLists, which puts only objects of the proxy kind on this list.
    for (Shape* shape : proxyList)
        if (listed.count(static_cast<const TextureProxy*>(shape)->source) && !listed.count(shape))
            out.append(shape);
    return out;
}

void SceneObjectManager::removeShapes(const Array<Shape*>& list, bool recycle)
{
    // Worked out before anything is removed, and as a copy, so the caller may even pass one of the
    // manager's own lists.
    const Array<Shape*> leaving = withTheirProxies(list);
    toolManagerOf(*managerTable()).shapesLeavingScene(leaving);
    // Must precede the recycling below, or groups would go on naming objects that have been given
    // back.
    dropShapesFromGroups(leaving);
    // Each object is tried on all four lists, with no sorting by kind; one removal from each is
    // enough because no list holds duplicates.
    for (Shape* shape : leaving) {
        everyShape.removeFirst(shape);
        objects3D.removeFirst(shape);
        proxyList.removeFirst(shape);
        lightList.removeFirst(shape);
        if (recycle)
            shape->recycle();
    }
    selectionManagerOf(*managerTable()).selectionChanged(true);
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    updateSceneBounds();
}

void SceneObjectManager::clearScene()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // The selection must not walk objects that are about to be recycled.
    selection.forgetScene();
    // The lists overlap: a light stands on three of them. Gathering each object once keeps it from
    // being recycled more than once.
    Array<Shape*> doomed;
    for (const Array<Shape*>* list : { &proxyList, &objects3D, &everyShape, &lightList })
        for (Shape* shape : *list)
            doomed.appendUnique(shape);
    // Emptied before the recycling starts, so that no list names a recycled object.
    proxyList.clear();
    objects3D.clear();
    everyShape.clear();
    lightList.clear();
    for (Shape* shape : doomed)
        shape->recycle();
    deleteGroups();

    selection.setSelectionMode(kObjectMode);
    selection.selectionChanged(true);
    commandManagerOf(*managerTable()).clearHistories();
    commandManagerOf(*managerTable()).clipboard().clear();
    displayManagerOf(*managerTable()).referenceImages().clearReferenceImages();
    // Nothing refers to the scene's materials any more: their faces went
    // with the objects and the undo steps with the histories.
    deleteMaterials(materialList);
    // deleteMaterials takes the list as const and leaves its pointers in place, so it has to be
    // emptied here. Unlike the destructor, this leaves the default material as it is.
    materialList.clear();
    requestRedraw();
    markSceneChanged();
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    applicationManagerOf(*managerTable()).sceneDocument().updateWindowTitle();
    updateSceneBounds();
}
