// Turns the plain vertices a scene file gave a UV proxy into proxy vertices
// of its source.
#include "formats/SceneFileProxyVertices.h"

#include "core/ObjectPool.h"
#include "formats/ModelStream.h"
#include "scene/TextureProxy.h"

void adoptProxyVertices(TextureProxy& proxy)
{
    // A proxy has no subdivision levels; any a file built would refer to the
    // vertices replaced here.
    proxy.forgetLevels();
    proxy.renumberElements();
    Array<Vertex*> adopted(proxy.vertices.count);
    for (Vertex* vertex : proxy.vertices) {
        ProxyVertex* proxyVertex = ObjectPool<ProxyVertex>::create(proxyPositionToUV(*vertex));
        proxyVertex->setFlag(static_cast<uint16_t>(vertex->flags & ~kPooled));
        adopted.append(proxyVertex);
    }
    auto adoptedOf = [&adopted](Vertex* vertex) { return adopted[vertex->index]; };
    for (int i = 0; i < adopted.count; ++i)
        if (Vertex* partner = proxy.vertices[i]->mirrorPartner)
            adopted[i]->mirrorPartner = adoptedOf(partner);
    for (Edge* edge : proxy.edges) {
        edge->vertex1 = adoptedOf(edge->vertex1);
        edge->vertex2 = adoptedOf(edge->vertex2);
    }
    auto adoptLoop = [&adoptedOf](Face& loop) {
        for (FaceCorner& corner : loop.corners)
            corner.vertex = adoptedOf(corner.vertex);
    };
    for (Face* face : proxy.faces) {
        adoptLoop(*face);
        for (Face& hole : face->holes)
            adoptLoop(hole);
    }
    for (const TextureProxy::FacePair& pair : proxy.facePairs) {
        if (pair.proxy->corners.count != pair.source->corners.count)
            continue;
        for (int i = 0; i < pair.proxy->corners.count; ++i)
            static_cast<ProxyVertex*>(pair.proxy->corners[i].vertex)->source = pair.source->corners[i].vertex;
    }
    for (Vertex* vertex : proxy.vertices)
        vertex->recycle();
    proxy.vertices = std::move(adopted);
}
