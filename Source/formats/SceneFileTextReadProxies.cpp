// Binds the UV proxies of a text scene read to their sources. A proxy's
// source may stand after it in the file, so the links wait for the whole
// file; a proxy whose source came later is an orphan until then, and finds
// its source among the file's objects the way any orphan does: by the faces
// its pairs name.
#include "formats/SceneFileTextBlocks.h"

#include "core/ShapeKind.h"
#include "formats/SceneFileProxyVertices.h"
#include "scene/OrphanProxySource.h"
#include "scene/TextureProxy.h"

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
bool bind(TextSceneReading& reading, const PendingProxyLink& link)
{
    TextureProxy& proxy = *link.proxy;
    Shape* source = sourceNamed(reading, link.sourceNumber);
    if (!source)
        return false;
    addPairs(reading, link, *source);
    if (link.sourceNumber < link.number)
        proxy.setSource(source);
    else if (!reattachOrphanProxy(proxy, reading.objects))
        return false;
    adoptProxyVertices(proxy);
    proxy.renewNormals();
    proxy.copyUVsToSource();
    return true;
}

} // namespace

void bindProxies(TextSceneReading& reading, Array<Shape*>& unbound)
{
    // A proxy cannot be without a source.
    for (const PendingProxyLink& link : reading.proxyLinks)
        if (!bind(reading, link))
            unbound.append(link.proxy);
    if (!unbound.isEmpty())
        reading.note(TextSceneProblem::BadIndex);
}
