// Selection passing between a UV proxy and its source when the user
// switches between UV and 3-D space. Hidden or locked objects and elements
// are never selected by a transfer.
#include "scene/TextureProxy.h"

namespace {

// Callers ask this of the receiving element, so a hidden or locked target is refused whatever the
// state of the giving side.
bool maySelect(const Geometry& element)
{
    return !element.hasFlag(kHidden) && !element.hasFlag(kLocked);
}

// An object can also be locked through its display flags, which the element test does not read, so
// both are checked.
bool maySelectObject(const Shape& object)
{
    return maySelect(object) && !object.hasDisplayFlag(kShapeLocked);
}

// Overwrites the target's state both ways: an unselected giver, or a target that may not be
// selected, leaves the target unselected.
void passObjectSelection(const Shape& from, Shape& to)
{
    to.setFlag(kSelected, from.isSelected() && maySelectObject(to));
}

// A selected object selects its counterpart before its elements pass.
void selectObjectFrom(const Shape& from, Shape& to)
{
    // Only ever sets the flag; an unselected giver leaves the counterpart's selection as it was.
    if (from.isSelected() && maySelectObject(to))
        to.setFlag(kSelected);
}

void passElementSelection(const Geometry& from, Geometry& to)
{
    to.setFlag(kSelected, from.isSelected() && maySelect(to));
}

// The kind is tested before the cast; for other kinds the result is null and the callers skip the
// vertex.
ProxyVertex* asProxyVertex(Vertex* vertex)
{
    return vertex->vertexKind() == 1 ? static_cast<ProxyVertex*>(vertex) : nullptr;
}

} // namespace

void TextureProxy::copySelectionToSource()
{
    if (source)
        passObjectSelection(*this, *source);
}

void TextureProxy::copySelectionFromSource()
{
    if (source)
        passObjectSelection(*source, *this);
}

void TextureProxy::copyVertexSelectionToSource()
{
    if (!source)
        return;
    selectObjectFrom(*this, *source);
    for (Vertex* vertex : vertices) {
        ProxyVertex* proxyVertex = asProxyVertex(vertex);
        if (proxyVertex && proxyVertex->source)
            passElementSelection(*proxyVertex, *proxyVertex->source);
    }
}

void TextureProxy::copyVertexSelectionFromSource()
{
    if (!source)
        return;
    selectObjectFrom(*source, *this);
    // Walking the proxy's vertices lets one source vertex pass its state to each proxy vertex that
    // stands for it.
    for (Vertex* vertex : vertices) {
        ProxyVertex* proxyVertex = asProxyVertex(vertex);
        if (proxyVertex && proxyVertex->source)
            passElementSelection(*proxyVertex->source, *proxyVertex);
    }
}

void TextureProxy::copyFaceSelectionToSource()
{
    if (!source)
        return;
    selectObjectFrom(*this, *source);
    // Both faces of a pair are dereferenced untested, so a pair must hold two live faces.
    for (FacePair& pair : facePairs)
        passElementSelection(*pair.proxy, *pair.source);
}

void TextureProxy::copyFaceSelectionFromSource()
{
    if (!source)
        return;
    selectObjectFrom(*source, *this);
    for (FacePair& pair : facePairs)
        passElementSelection(*pair.source, *pair.proxy);
}

void TextureProxy::copyEdgeSelectionToSource()
{
    if (!source)
        return;
    selectObjectFrom(*this, *source);
    // Selection is only added here, because two proxy edges can stand on one source edge: with one
    // selected and the other not, the source edge ends up selected in either order.
    for (int i = 0; i < edges.count; ++i) {
        if (!edges[i]->isSelected())
            continue;
        Edge* sourceEdge = sourceEdgeOf(i);
        if (sourceEdge && maySelect(*sourceEdge))
            sourceEdge->setFlag(kSelected);
    }
}

void TextureProxy::copyEdgeSelectionFromSource()
{
    if (!source)
        return;
    selectObjectFrom(*source, *this);
    for (FacePair& pair : facePairs) {
        const Array<FaceCorner>& sourceCorners = pair.source->corners;
        const Array<FaceCorner>& proxyCorners = pair.proxy->corners;
        // Corner i of the proxy face answers to corner i of its source face, and the shorter loop
        // bounds the walk. Going by faces reaches the proxy edges on both sides of a seam.
        for (int i = 0; i < sourceCorners.count && i < proxyCorners.count; ++i) {
            Edge* proxyEdge = proxyCorners[i].edge;
            if (sourceCorners[i].edge && sourceCorners[i].edge->isSelected() && proxyEdge && maySelect(*proxyEdge))
                proxyEdge->setFlag(kSelected);
        }
    }
}
