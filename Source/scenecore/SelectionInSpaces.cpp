// The present selection in the terms of 3-D or UV space, for the commands
// that work on UVs from either space. Proxies and sources are paired by
// face (facePairs), by edge (sourceEdgeOf) and by vertex (ProxyVertex).
#include "scenecore/SceneSelectionManager.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"

namespace {

bool inUvSpace(const ManagerTable& managers)
{
    return objectManagerOf(managers).space() == SceneObjectManager::kUvSpace;
}

// Every UV proxy, hidden and locked ones included; those of selected
// sources only when asked.
Array<TextureProxy*> proxiesOf(const ManagerTable& managers, bool ofSelectedSources)
{
    Array<TextureProxy*> proxies;
    for (Shape* shape : objectManagerOf(managers).uvProxies()) {
        // The kind must be checked before the static_cast, which does no check of its own.
        if (shape->shapeKind() != TextureProxy::kKind)
            continue;
        TextureProxy* proxy = static_cast<TextureProxy*>(shape);
        // A proxy without a source is dropped when selected sources are asked for, but is returned
        // otherwise, so callers passing false must expect a null source.
        if (!ofSelectedSources || (proxy->source && proxy->source->isSelected()))
            proxies.append(proxy);
    }
    return proxies;
}

template <class T> int markAll(const Array<T*>& list)
{
    // Membership is later tested by comparing keys, which costs one comparison per element instead
    // of a search through the list. The mark holds until something else writes the same keys. For
    // an empty list the fresh mark is on no item, so nothing matches.
    const int mark = takeFreshMarks();
    for (T* item : list)
        item->key = mark;
    return mark;
}

// Several proxy elements may lead to one source element (a seam edge has a
// proxy edge on each island), yet a selection names each element once.
template <class T> class UniqueList {
public:
    void append(T* item)
    {
        // Null is ignored, so callers may pass a missing partner directly. For a seam edge with
        // two selected proxy edges, the first append writes taken into the source edge's key, and
        // the second finds it there and adds nothing.
        if (item && item->key != taken) {
            item->key = taken;
            list.append(item);
        }
    }
    Array<T*> list;

private:
    // Each list has a mark of its own, separate from the one markAll returns. Appending overwrites
    // the key, so an element must not need its earlier mark afterwards; in the callers here the
    // marks sit on the proxy side and the appended items on the source side.
    int taken = takeFreshMarks();
};

ProxyVertex* asProxyVertex(Vertex* vertex)
{
    // The kind test makes the cast valid; a vertex of any other kind gives null.
    return vertex->vertexKind() == 1 ? static_cast<ProxyVertex*>(vertex) : nullptr;
}

Vertex* sourceVertexOf(Vertex* vertex)
{
    ProxyVertex* proxyVertex = asProxyVertex(vertex);
    return proxyVertex ? proxyVertex->source : nullptr;
}

// The proxy's first element paired with the vertex, else with the edge,
// else with the face; null when none is.
Geometry* firstPairedElement(const TextureProxy& proxy, const Vertex* vertex, const Edge* edge, const Face* face)
{
    // The first non-null argument settles the kind to search. A vertex without a partner in this
    // proxy gives null, and edge and face are not tried in its place.
    if (vertex) {
        for (Vertex* proxyVertex : proxy.vertices)
            if (sourceVertexOf(proxyVertex) == vertex)
                return proxyVertex;
    } else if (edge) {
        for (int i = 0; i < proxy.edges.count; ++i)
            if (proxy.sourceEdgeOf(i) == edge)
                return proxy.edges[i];
    } else if (face) {
        for (const TextureProxy::FacePair& pair : proxy.facePairs)
            if (pair.source == face)
                return pair.proxy;
    }
    return nullptr;
}

} // namespace

Array<Face*> SceneSelectionManager::selectedFacesInUV() const
{
    if (inUvSpace(*managerTable()))
        return faces;
    // The selection is on source faces here, so their keys are marked and each proxy pair is
    // tested through its source. No duplicates are filtered: a source face paired in two proxies
    // yields both proxy faces.
    const int selected = markAll(faces);
    Array<Face*> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), true))
        for (const TextureProxy::FacePair& pair : proxy->facePairs)
            if (pair.source->key == selected)
                result.append(pair.proxy);
    return result;
}

Array<Face*> SceneSelectionManager::selectedFacesIn3D() const
{
    if (!inUvSpace(*managerTable()))
        return faces;
    const int selected = markAll(faces);
    UniqueList<Face> result;
    // All proxies are searched, because in UV space the selection lies on the proxies and says
    // nothing about whether their sources are selected.
    for (TextureProxy* proxy : proxiesOf(*managerTable(), false))
        for (const TextureProxy::FacePair& pair : proxy->facePairs)
            if (pair.proxy->key == selected)
                result.append(pair.source);
    return result.list;
}

Array<Edge*> SceneSelectionManager::selectedEdgesInUV() const
{
    if (inUvSpace(*managerTable()))
        return edges;
    const int selected = markAll(edges);
    Array<Edge*> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), true)) {
        for (int i = 0; i < proxy->edges.count; ++i) {
            const Edge* sourceEdge = proxy->sourceEdgeOf(i);
            // A proxy edge may have no source edge, hence the null test. A seam edge adds each of
            // its proxy edges, so the result can be longer than the selection.
            if (sourceEdge && sourceEdge->key == selected)
                result.append(proxy->edges[i]);
        }
    }
    return result;
}

Array<Edge*> SceneSelectionManager::selectedEdgesIn3D() const
{
    if (!inUvSpace(*managerTable()))
        return edges;
    const int selected = markAll(edges);
    UniqueList<Edge> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), false))
        for (int i = 0; i < proxy->edges.count; ++i)
            if (proxy->edges[i]->key == selected)
                result.append(proxy->sourceEdgeOf(i));
    return result.list;
}

Array<Vertex*> SceneSelectionManager::selectionVerticesInUV() const
{
    if (inUvSpace(*managerTable()))
        return vertices;
    // Face and edge mode take the corners of their proxy elements, so that a
    // source vertex on a seam brings only the proxy vertices those touch.
    const bool byProxyElements = mode == kFaceMode || mode == kEdgeMode;
    Array<Vertex*> covered;
    if (mode == kFaceMode) {
        // These selections are made of proxy elements already, so covered receives proxy vertices
        // in face and edge mode but source vertices in the remaining modes.
        for (Face* face : selectedFacesInUV())
            face->collectVertices(covered, true);
    } else if (mode == kEdgeMode) {
        for (Edge* edge : selectedEdgesInUV()) {
            covered.append(edge->vertex1);
            covered.append(edge->vertex2);
        }
    } else {
        covered = vertices;
    }
    // Taken once covered is complete. Vertices shared by neighbouring elements occur in it several
    // times, which only writes the same mark again.
    const int mark = markAll(covered);
    Array<Vertex*> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), true)) {
        for (Vertex* vertex : proxy->vertices) {
            // The test must look at the side that was marked. Take a seam vertex with two proxy
            // vertices, of which a selected face touches one: face mode returns that one, while
            // vertex mode tests the common source and returns both.
            const Vertex* tested = byProxyElements ? vertex : sourceVertexOf(vertex);
            if (tested && tested->key == mark)
                result.append(vertex);
        }
    }
    return result;
}

Array<Shape*> SceneSelectionManager::selectedObjectsInUV() const
{
    if (inUvSpace(*managerTable()))
        return objects;
    Array<Shape*> result;
    // One entry per proxy, so an object with several proxies appears as several shapes.
    for (TextureProxy* proxy : proxiesOf(*managerTable(), true))
        result.append(proxy);
    return result;
}

Array<Shape*> SceneSelectionManager::activeShapesInUV() const
{
    if (inUvSpace(*managerTable()))
        return active;
    // Being active is judged by membership in the active list, not by isSelected, so all proxies
    // are asked for and compared by their source's key.
    const int isActive = markAll(active);
    Array<Shape*> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), false))
        if (proxy->source && proxy->source->key == isActive)
            result.append(proxy);
    return result;
}

Array<Shape*> SceneSelectionManager::activeShapesIn3D() const
{
    if (!inUvSpace(*managerTable()))
        return active;
    const int isActive = markAll(active);
    // Several active proxies of one source give that source once, and a proxy without a source
    // adds nothing.
    UniqueList<Shape> result;
    for (TextureProxy* proxy : proxiesOf(*managerTable(), false))
        if (proxy->key == isActive)
            result.append(proxy->source);
    return result.list;
}

Array<Shape*> SceneSelectionManager::objectSelectionIfObjectMode() const
{
    return mode == kObjectMode ? objects : Array<Shape*>();
}

Array<Shape*> SceneSelectionManager::objectSelectionInUV() const
{
    // Outside object mode the answer is an empty list in either space, as the helper returns
    // objects for that mode alone.
    if (inUvSpace(*managerTable()) || mode != kObjectMode)
        return objectSelectionIfObjectMode();
    return selectedObjectsInUV();
}

void SceneSelectionManager::hoveredElementInUV(Geometry*& element, Shape*& shape) const
{
    element = nullptr;
    shape = nullptr;
    if (inUvSpace(*managerTable())) {
        // The shape is filled in only along with an element, so a remembered shape without a
        // hovered element is not reported.
        element = hoverState.element();
        if (element)
            shape = hoverState.anyShape();
        return;
    }
    for (TextureProxy* proxy : proxiesOf(*managerTable(), false)) {
        // Each proxy that has no partner sets element back to null, so a search without success
        // ends with both outputs null. On a seam the first match in proxy order wins and further
        // partners are not reported.
        element = firstPairedElement(*proxy, hoverState.vertex(), hoverState.edge(), hoverState.face());
        if (element) {
            shape = proxy;
            return;
        }
    }
}
