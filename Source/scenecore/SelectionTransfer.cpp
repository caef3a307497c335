// Mirroring the selection between 3-D and UV space through the UV proxies,
// so that a selection made in either space is present in the other too.
#include "scenecore/SceneSelectionManager.h"

#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"

namespace {

using ProxyCopy = void (TextureProxy::*)();

// Multi mode has no elements selected, so like object mode it passes only
// the objects' bits.
ProxyCopy copyForMode(int mode, bool toSource)
{
    switch (mode) {
    case kFaceMode:
        return toSource ? &TextureProxy::copyFaceSelectionToSource : &TextureProxy::copyFaceSelectionFromSource;
    case kVertexMode:
        return toSource ? &TextureProxy::copyVertexSelectionToSource : &TextureProxy::copyVertexSelectionFromSource;
    case kEdgeMode:
        return toSource ? &TextureProxy::copyEdgeSelectionToSource : &TextureProxy::copyEdgeSelectionFromSource;
    default:
        return toSource ? &TextureProxy::copySelectionToSource : &TextureProxy::copySelectionFromSource;
    }
}

void copyThroughProxies(const Array<Shape*>& shapes, ProxyCopy copy)
{
    for (Shape* shape : shapes)
        if (shape->shapeKind() == TextureProxy::kKind)
            (static_cast<TextureProxy*>(shape)->*copy)();
}

int otherSpace(int space)
{
    return space == SceneObjectManager::kUvSpace ? SceneObjectManager::k3DSpace : SceneObjectManager::kUvSpace;
}

} // namespace

int SceneSelectionManager::currentSpace() const
{
    return objectManagerOf(*managerTable()).space();
}

void SceneSelectionManager::transferSelectionBetweenSpaces()
{
    SceneObjectManager& scene = objectManagerOf(*managerTable());
    if (scene.uvProxies().isEmpty())
        return;
    transferring = true;
    const int present = scene.space();
    const int presentMode = mode;
    Array<Shape*> presentShapes;
    scene.currentShapes(presentShapes, false, false);

    switchSpace(otherSpace(present));
    // The rebuild after the copy below stands for clearSelection's own.
    clearSelectionFlags();
    mode = presentMode;
    Array<Shape*> otherShapes;
    scene.currentShapes(otherShapes, false, false);
    // The proxies are the present shapes in UV space and the other ones in 3-D space.
    const bool fromUV = present == SceneObjectManager::kUvSpace;
    copyThroughProxies(fromUV ? presentShapes : otherShapes, copyForMode(presentMode, fromUV));
    selectionChanged(false);
    switchSpace(present);
    transferring = false;
}

void SceneSelectionManager::pullSelectionFromSources()
{
    const Array<Shape*>& proxies = objectManagerOf(*managerTable()).uvProxies();
    copyThroughProxies(proxies, &TextureProxy::copySelectionFromSource);
    if (mode != kObjectMode && mode != kMultiMode)
        copyThroughProxies(proxies, copyForMode(mode, false));
    selectionChanged(true);
}
