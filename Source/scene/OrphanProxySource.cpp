// Finding the source of a UV proxy that has none, by the faces its pairs name.
#include "scene/OrphanProxySource.h"

#include "core/ShapeKind.h"
#include "scene/TextureProxy.h"

#include <algorithm>
#include <vector>

bool reattachOrphanProxy(TextureProxy& proxy, const Array<Shape*>& candidates)
{
    // The named faces as a sorted list rather than a mark in their scratch
    // keys, which any other pass may have left holding the same number.
    std::vector<const Face*> named;
    for (const TextureProxy::FacePair& pair : proxy.facePairs)
        if (pair.source)
            named.push_back(pair.source);
    std::sort(named.begin(), named.end());
    for (Shape* shape : candidates) {
        if (!shape || shape->shapeKind() != kShapeKind)
            continue;
        for (const Face* face : shape->faces) {
            if (std::binary_search(named.begin(), named.end(), face)) {
                proxy.setSource(shape);
                return true;
            }
        }
    }
    return false;
}
