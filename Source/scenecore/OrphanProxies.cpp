// Finding the source of a UV proxy that has none among the scene's objects.
#include "scene/OrphanProxySource.h"
#include "scenecore/SceneObjectManager.h"

bool SceneObjectManager::reattachOrphanProxy(TextureProxy& proxy)
{
    return ::reattachOrphanProxy(proxy, objects3D);
}
