// UV proxy lifetime, its face pairs, and what passes from the proxy's
// positions, edges and materials to the source shape.
#include "scene/TextureProxy.h"

#include "core/ObjectPool.h"

namespace {

// Display bits a proxy never takes from its source: normals and symmetry.
constexpr uint8_t kBitsNotCopied = kShowNormals | kSymmetryOn;

// Both loops' corners positions from the proxy loop's vertices.
void copyLoopUvs(Face& proxyLoop, Face& sourceLoop)
{
    const int n = proxyLoop.corners.count;
    // Corners are matched by position in the loop, so with differing counts neither loop is
    // written, not even the proxy's own corners.
    if (n == 0 || n != sourceLoop.corners.count)
        return;
    for (int i = 0; i < n; ++i) {
        FaceCorner& proxyCorner = proxyLoop.corners[i];
        FaceCorner& sourceCorner = sourceLoop.corners[i];
        const Vertex& position = *proxyCorner.vertex;
        sourceCorner.u = proxyCorner.u = position.x;
        sourceCorner.v = proxyCorner.v = position.y;
        sourceCorner.w = proxyCorner.w = position.z;
    }
}

void takeLoopUvs(Face& loop)
{
    for (FaceCorner& corner : loop.corners) {
        corner.u = corner.vertex->x;
        corner.v = corner.vertex->y;
        corner.w = corner.vertex->z;
    }
}

// Pairs follow the face order, so a face's index finds its pair unless an
// edit has left the indices stale.
int pairIndexOf(const Array<TextureProxy::FacePair>& pairs, const Face* proxyFace)
{
    // The stored index counts only if the pair there names this very face. With index 4 and
    // another face in pairs[4], the scan below decides, and -1 means no pair.
    if (pairs.isValidIndex(proxyFace->index) && pairs[proxyFace->index].proxy == proxyFace)
        return proxyFace->index;
    for (int i = 0; i < pairs.count; ++i)
        if (pairs[i].proxy == proxyFace)
            return i;
    return -1;
}

} // namespace

TextureProxy::TextureProxy() = default;

TextureProxy::TextureProxy(Shape* sourceShape, int mode, const Array<Face*>& sourceFaces)
{
    // Set before anything else, because initFromSource() and the final markChanged() go through
    // this pointer; it must not be null.
    source = sourceShape;
    initFromSource();
    switch (mode) {
    case kUvFromXyz:
        createFromXyz(sourceFaces);
        break;
    case kUvPerFace:
        createPerFace(sourceFaces);
        break;
    case kUvPlanarRegions:
        createPlanarRegions(sourceFaces);
        break;
    case kUvFromNeighbours:
        createFromNeighbours(sourceFaces);
        break;
    case kUvLscm:
        createByUnwrapping(sourceFaces);
        break;
    default:
        rebuildFromSource(sourceFaces, true, false);
        break;
    }
    source->markChanged();
}

TextureProxy::TextureProxy(Shape* sourceShape)
{
    source = sourceShape;
    initFromSource();
    refreshFromSource();
}

TextureProxy::~TextureProxy()
{
    clear();
}

void TextureProxy::initFromSource()
{
    name = source->name;
    name.append(" UV Proxy");
    // Only the low five bits of the mode pass over: 0x25 would arrive as 0x05.
    setShadingMode(source->shadingMode() & 0x1f);
    setDisplayFlag(kWireOverlay, source->hasDisplayFlag(kWireOverlay));
    displayFlags = static_cast<uint8_t>(displayFlags & ~kBitsNotCopied);
    clearFlag(kSelected);
    setShowsTexture(true);
    setMirrorPlane(source->symmetryPlane);
}

void TextureProxy::clear()
{
    Shape::clear();
    // The pairs point at the proxy's own faces, so they have to go whenever the mesh does.
    facePairs.clear();
}

void TextureProxy::emptyMesh()
{
    // A copy rather than a reference, so the name outlasts clear(). The source pointer is left
    // alone, so the emptied proxy still belongs to its shape.
    const String kept = name;
    clear();
    name = kept;
}

void TextureProxy::recycle()
{
    // A second call on a proxy already in the pool does nothing, which keeps it from being
    // released twice.
    if (ObjectPool<TextureProxy>::isResting(this))
        return;
    clear();
    source = nullptr;
    ObjectPool<TextureProxy>::release(this);
}

Face* TextureProxy::sourceFaceAt(int i) const
{
    // An index out of range gives null; sourceFaceOf() relies on this when pairIndexOf() returns
    // -1.
    return facePairs.isValidIndex(i) ? facePairs[i].source : nullptr;
}

Face* TextureProxy::sourceFaceOf(const Face* proxyFace) const
{
    return sourceFaceAt(pairIndexOf(facePairs, proxyFace));
}

Edge* TextureProxy::sourceEdgeOf(int edgeIndex) const
{
    // An edge is traced through a face that uses it, so one without faces has no counterpart.
    if (!edges.isValidIndex(edgeIndex) || edges[edgeIndex]->faces.isEmpty())
        return nullptr;
    const Edge* edge = edges[edgeIndex];
    const Face* proxyFace = edge->faces[0];
    const Face* sourceFace = sourceFaceOf(proxyFace);
    if (!sourceFace)
        return nullptr;
    // Paired faces are taken to list their corners in the same order: an edge at corner 2 of the
    // proxy face maps to the edge at corner 2 of the source face.
    const int corner = proxyFace->cornerIndexOfEdge(edge);
    return sourceFace->corners.isValidIndex(corner) ? sourceFace->corners[corner].edge : nullptr;
}

void TextureProxy::copyUVsToSource()
{
    for (FacePair& pair : facePairs) {
        copyLoopUvs(*pair.proxy, *pair.source);
        // The outer loop is already copied here; differing hole counts skip the holes alone.
        if (pair.proxy->holes.count != pair.source->holes.count)
            continue;
        for (int h = 0; h < pair.proxy->holes.count; ++h)
            copyLoopUvs(pair.proxy->holes[h], pair.source->holes[h]);
    }
    refreshSourceLevelUvs();
}

void TextureProxy::refreshSourceLevelUvs()
{
    if (source && source->showsTexture() && source->shapeKind() == 1)
        source->updateLevelUvs();
}

void TextureProxy::takeCornerUvsFromVertices()
{
    // Works on the proxy's faces alone and needs no pairs; the source's corners stay as they are.
    for (Face* face : faces) {
        takeLoopUvs(*face);
        for (Face& hole : face->holes)
            takeLoopUvs(hole);
    }
}

bool TextureProxy::markBorderSeams()
{
    bool any = false;
    // A proxy's seams are its borders; the border flag keeps the mesh's own
    // bookkeeping in step with them.
    for (Edge* edge : edges) {
        const bool seam = edge->faces.count < 2;
        edge->setFlag(kSeam, seam);
        edge->setFlag(kBorder, seam);
        any = any || seam;
    }
    return any;
}

void TextureProxy::markSeams()
{
    // Starting from the proxy's own result, the source shape is flagged even if the only borders
    // lie on pairs skipped below.
    bool any = markBorderSeams();
    for (const FacePair& pair : facePairs) {
        const Array<FaceCorner>& proxyCorners = pair.proxy->corners;
        const Array<FaceCorner>& sourceCorners = pair.source->corners;
        if (proxyCorners.count != sourceCorners.count)
            continue;
        for (int i = 0; i < proxyCorners.count; ++i) {
            Edge* sourceEdge = sourceCorners[i].edge;
            if (!sourceEdge || !proxyCorners[i].edge)
                continue;
            // Where two neighbouring source faces lie apart in the proxy, each has its own edge
            // with one face, so the shared source edge becomes a seam. Joined in the proxy, the
            // edge has two faces and the flag is cleared.
            const bool seam = proxyCorners[i].edge->faces.count < 2;
            sourceEdge->setFlag(kSeam, seam);
            any = any || seam;
        }
    }
    if (source)
        source->setFlag(kSeam, any);
}

void TextureProxy::copyFaceMaterialsToSource()
{
    // Source faces without a pair keep their material.
    for (FacePair& pair : facePairs)
        pair.source->material = pair.proxy->material;
}

void TextureProxy::copyFaceMaterialsFromSource()
{
    // The opposite direction: materials set on the proxy but not yet copied to the source are
    // overwritten.
    for (FacePair& pair : facePairs)
        pair.proxy->material = pair.source->material;
}
