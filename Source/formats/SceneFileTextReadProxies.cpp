// Binds the UV proxies of a text scene read to their sources. A proxy's
// source may stand after it in the file, so the links wait for the whole
// file; a proxy whose source came later is an orphan until then, and finds
// its source the way any orphan does: by the faces its pairs name.
#include "formats/SceneFileTextBlocks.h"

#include "formats/SceneFileProxyVertices.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"

namespace {

// Only a shape can be a source, as in the binary file.
Shape* sourceNamed(TextSceneReading& reading, int number)
{
    Shape* named = reading.objects.isValidIndex(number) ? reading.objects[number] : nullptr;
    return named && named->shapeKind() == kShapeKind ? named : nullptr;
}

void addPairs(TextSceneReading& reading, const PendingProxyLink& link, const Shape& source)
{
    TextureProxy& proxy = *link.proxy;
    for (const PendingProxyLink::Pair& pair : link.pairs) {
        if (proxy.faces.isValidIndex(pair.proxyFace) && source.faces.isValidIndex(pair.sourceFace))
            proxy.facePairs.append({ proxy.faces[pair.proxyFace], source.faces[pair.sourceFace] });
        else
            reading.note(TextSceneProblem::BadIndex);
    }
}

// Answers whether the proxy found its source.
bool bind(TextSceneReading& reading, const PendingProxyLink& link, SceneObjectManager& objects)
{
    TextureProxy& proxy = *link.proxy;
    Shape* source = sourceNamed(reading, link.sourceNumber);
    if (!source)
        return false;
    addPairs(reading, link, *source);
    if (link.sourceNumber < link.number)
        proxy.setSource(source);
    else if (!objects.reattachOrphanProxy(proxy))
        return false;
    adoptProxyVertices(proxy);
    proxy.renewNormals();
    proxy.copyUVsToSource();
    return true;
}

} // namespace

void bindProxies(TextSceneReading& reading, const ManagerTable& managers)
{
    SceneObjectManager& objects = objectManagerOf(managers);
    // A proxy cannot be without a source.
    Array<Shape*> unbound;
    for (const PendingProxyLink& link : reading.proxyLinks)
        if (!bind(reading, link, objects))
            unbound.append(link.proxy);
    if (unbound.isEmpty())
        return;
    reading.note(TextSceneProblem::BadIndex);
    objects.removeShapes(unbound, true);
}
