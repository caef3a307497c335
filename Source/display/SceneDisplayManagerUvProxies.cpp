// Which UV proxies a UV pane shows while the user works in 3-D: those of
// the selected objects, selected so that UV commands reach them at once.
#include "display/SceneDisplayManager.h"

#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"

namespace {

bool sourceOrProxySelected(const Shape& proxy)
{
    if (proxy.isSelected())
        return true;
    const TextureProxy* textureProxy
        = proxy.shapeKind() == TextureProxy::kKind ? static_cast<const TextureProxy*>(&proxy) : nullptr;
    return textureProxy && textureProxy->source && textureProxy->source->isSelected();
}

} // namespace

void SceneDisplayManager::commandExecuted(int /*commandId*/, int /*phase*/)
{
    syncUvProxyVisibility();
}

void SceneDisplayManager::syncUvProxyVisibility()
{
    const SceneObjectManager& scene = objectManagerOf(*managerTable());
    const Array<Shape*>& proxies = scene.uvProxies();
    if (proxies.isEmpty() || !anyPaneShowsUV() || scene.space() != SceneObjectManager::k3DSpace)
        return;
    Shape* lastShownBefore = nullptr;
    bool anyShown = false;
    for (Shape* proxy : proxies) {
        if (!proxy->isHidden())
            lastShownBefore = proxy;
        const bool shown = sourceOrProxySelected(*proxy);
        proxy->setFlag(kHidden, !shown);
        if (shown && !proxy->hasFlag(kLocked))
            proxy->setFlag(kSelected);
        anyShown = anyShown || shown;
    }
    // An empty UV pane would give the user nothing to start from.
    if (!anyShown) {
        Shape* shown = lastShownBefore ? lastShownBefore : proxies[0];
        shown->clearFlag(kHidden);
        shown->clearFlag(kSelected);
    }
}
