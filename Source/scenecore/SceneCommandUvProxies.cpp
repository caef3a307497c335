// The upkeep that gives every mesh shape its UV proxy and keeps the proxies
// in step with their sources after each command. It runs outside any undo
// step, so it only reads the sources.
#include "core/ObjectPool.h"
#include "display/SceneDisplayManager.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The stamp a source takes each time its proxy matches it.
constexpr int kProxyStamp = 0;

} // namespace

void SceneCommandManager::commandExecuted(int, int)
{
    updateUvProxies(false);
}

void SceneCommandManager::updateUvProxies(bool force)
{
    retiredProxies.release(std::min(edits.oldestSerial(), selections.oldestSerial()));
    const ManagerTable& table = *managerTable();
    if (!force && !displayManagerOf(table).anyPaneShowsUV())
        return;
    SceneObjectManager& objects = objectManagerOf(table);
    Array<Shape*> visibleProxies, everyProxy, everyMesh;
    objects.shapesOfKind(visibleProxies, kUvProxyKind, false, true);
    objects.shapesOfKind(everyProxy, kUvProxyKind, true, true);
    objects.shapesOfKind(everyMesh, kShapeKind, true, true);

    std::unordered_set<const Shape*> withProxy;
    for (Shape* proxy : everyProxy)
        withProxy.insert(static_cast<TextureProxy*>(proxy)->source);
    Array<Shape*> created;
    for (Shape* shape : everyMesh) {
        if (withProxy.count(shape))
            continue;
        created.append(ObjectPool<TextureProxy>::create(shape));
        shape->setChangeStamp(kProxyStamp);
    }

    const std::unordered_set<const Shape*> inScene(objects.allShapesList().begin(), objects.allShapesList().end());
    std::unordered_set<const Shape*> paired;
    Array<Shape*> stale;
    Array<TextureProxy*> kept;
    for (Shape* shape : visibleProxies) {
        TextureProxy* proxy = static_cast<TextureProxy*>(shape);
        if (!inScene.count(proxy->source) || !paired.insert(proxy->source).second)
            stale.append(proxy);
        else
            kept.append(proxy);
    }
    // An undo record may still reach a stale proxy, so it goes back to its
    // pool only once those records are gone.
    if (stale.count) {
        objects.removeShapes(stale, false);
        retiredProxies.retire(stale);
    }

    bool rebuilt = false;
    for (TextureProxy* proxy : kept) {
        if (!proxy->source->changedSinceStamp(kProxyStamp))
            continue;
        proxy->refreshFromSource();
        proxy->source->setChangeStamp(kProxyStamp);
        rebuilt = true;
    }

    if (created.count)
        objects.addShapes(created);
    if (created.count || rebuilt)
        selectionManagerOf(table).pullSelectionFromSources();
}
