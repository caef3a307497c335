// Breaking UVs apart: the source edges under the chosen proxy edges become
// texture seams and the proxy is rebuilt split along them.
#include "scene/TextureProxy.h"

namespace {

constexpr int kChosen = 1;

// The source loop's edges under the proxy loop's chosen edges become seams.
void markLoopSeams(const Face& proxyLoop, const Face& sourceLoop)
{
    if (proxyLoop.corners.count != sourceLoop.corners.count)
        return;
    for (int i = 0; i < proxyLoop.corners.count; ++i) {
        const Edge* edge = proxyLoop.corners[i].edge;
        Edge* sourceEdge = sourceLoop.corners[i].edge;
        if (edge && sourceEdge && edge->number == kChosen)
            sourceEdge->setFlag(kSeam);
    }
}

} // namespace

void TextureProxy::breakEdges(const Array<Edge*>& list)
{
    renumberElements();
    setEdgeMarks(0);
    for (Edge* edge : list)
        if (edges.isValidIndex(edge->index) && edges[edge->index] == edge)
            edge->number = kChosen;
    for (const FacePair& pair : facePairs) {
        markLoopSeams(*pair.proxy, *pair.source);
        if (pair.proxy->holes.count != pair.source->holes.count)
            continue;
        for (int h = 0; h < pair.proxy->holes.count; ++h)
            markLoopSeams(pair.proxy->holes[h], pair.source->holes[h]);
    }
    rebuildFromSource(Array<Face*>(), true, false);
}

void TextureProxy::breakFaces(const Array<Face*>& list)
{
    Array<Edge*> border;
    borderEdgesOfFaces(border, list);
    breakEdges(border);
}

void TextureProxy::breakVertices(const Array<Vertex*>& list)
{
    Array<Edge*> touching;
    edgesTouchingVertices(touching, list);
    breakEdges(touching);
}
