// Moving and sewing UV islands: an island across a border edge is brought
// over onto that edge and welded to it.
#include "core/PointTransforms.h"
#include "scene/OwnElements.h"
#include "scene/TextureProxy.h"

namespace {

// The island of every proxy face, by face index, and the faces of every
// island; an island taken in by another is emptied.
class Islands {
public:
    explicit Islands(const TextureProxy& proxy)
    {
        splitFacesIntoIslands(proxy.faces, faces);
        islandOfFace.resize(proxy.faces.count);
        for (int i = 0; i < faces.count; ++i)
            for (const Face* face : faces[i])
                islandOfFace[face->index] = i;
    }

    int islandOf(const Face* face) const { return islandOfFace[face->index]; }
    const Array<Face*>& facesOf(int island) const { return faces[island]; }

    void absorb(int into, int from)
    {
        for (Face* face : faces[from]) {
            islandOfFace[face->index] = into;
            faces[into].append(face);
        }
        faces[from].clear();
    }

private:
    Array<Array<Face*>> faces;
    Array<int> islandOfFace;
};

// For each source edge (by index), the first two proxy edges with faces
// that stand on it, so that a border edge finds its counterpart at once.
class CounterpartEdges {
public:
    CounterpartEdges(const TextureProxy& proxy, int sourceEdgeCount)
    {
        first.resize(sourceEdgeCount);
        second.resize(sourceEdgeCount);
        for (int i = 0; i < proxy.edges.count; ++i) {
            const Edge* sourceEdge = proxy.sourceEdgeOf(i);
            if (!sourceEdge || !first.isValidIndex(sourceEdge->index))
                continue;
            Edge*& slot = first[sourceEdge->index] ? second[sourceEdge->index] : first[sourceEdge->index];
            if (!slot)
                slot = proxy.edges[i];
        }
    }

    // The first proxy edge on the source edge other than edge, or null.
    Edge* otherThan(const Edge* sourceEdge, const Edge* edge) const
    {
        Edge* candidate = first[sourceEdge->index];
        return candidate != edge ? candidate : second[sourceEdge->index];
    }

private:
    Array<Edge*> first;
    Array<Edge*> second;
};

// The source edges under the proxy's borders become seams, so that the weld
// after sewing joins the sewn edges alone: islands that lie apart with no
// seam between them on the source (as a file may bring them) stay apart.
void markBordersOnSource(const TextureProxy& proxy)
{
    for (const TextureProxy::FacePair& pair : proxy.facePairs) {
        const Array<FaceCorner>& proxyCorners = pair.proxy->corners;
        const Array<FaceCorner>& sourceCorners = pair.source->corners;
        if (proxyCorners.count != sourceCorners.count)
            continue;
        for (int i = 0; i < proxyCorners.count; ++i)
            if (sourceCorners[i].edge && proxyCorners[i].edge && proxyCorners[i].edge->faces.count < 2)
                sourceCorners[i].edge->setFlag(kSeam);
    }
}

Point3D inUvPlane(const Point3D& direction) { return Point3D(direction.x, direction.y, 0); }

// Which way round the face runs in the UV plane, as a normal along w.
Point3D windingOf(const Face& face) { return Point3D(0, 0, face.polygonNormal().z < 0 ? -1.0f : 1.0f); }

Vertex* sourceVertexOf(const Vertex* vertex)
{
    return vertex->vertexKind() == 1 ? static_cast<const ProxyVertex*>(vertex)->source : nullptr;
}

} // namespace

void TextureProxy::moveAndSewBorder(const Array<Edge*>& list)
{
    if (!source)
        return;
    renumberElements();
    source->renumberElements();
    const Array<Edge*> own = ownElements(edges, list);
    Islands islands(*this);
    const CounterpartEdges counterparts(*this, source->edges.count);
    markBordersOnSource(*this);
    for (Edge* p : own) {
        Edge* s = p->faces.isEmpty() ? nullptr : sourceEdgeOf(p->index);
        if (!s || p->faces.count >= s->faces.count)
            continue;
        s->clearFlag(kSeam);
        Edge* q = counterparts.otherThan(s, p);
        if (!q)
            continue;
        const int target = islands.islandOf(p->faces[0]);
        const int moving = islands.islandOf(q->faces[0]);
        if (target == moving)
            continue;
        alignIslandToEdge(islands.facesOf(moving), q, q->faces[0], p, p->faces[0]);
        p->clearFlag(kSeam);
        q->clearFlag(kSeam);
        islands.absorb(target, moving);
    }
    copyUVsToSource();
    rebuildFromSource(Array<Face*>(), true, true);
}

void TextureProxy::alignIslandToEdge(
    const Array<Face*>& island, const Edge* q, const Face* fq, const Edge* p, const Face* fp)
{
    Array<Vertex*> points;
    verticesOfFaces(island, points);
    // The island turns and moves in the UV plane alone, each vertex keeping
    // its w: turned in depth, a planar mapping's w would tilt into u and v.
    Array<float> depths;
    for (Vertex* point : points) {
        depths.append(point->z);
        point->setCoordinates(point->x, point->y, 0);
    }
    rotatePointsOntoDirection(points, windingOf(*fq), windingOf(*fp));
    const Point3D towards = inUvPlane(q->vertex2->minus(*q->vertex1)).normalized();
    Point3D along = inUvPlane(p->vertex2->minus(*p->vertex1)).normalized();
    const Vertex* anchor = p->vertex2;
    const Vertex* sourceOfQ = sourceVertexOf(q->vertex2);
    const Vertex* sourceOfP = sourceVertexOf(p->vertex2);
    // The edges may run opposite ways: then q's second end belongs at p's first.
    if (sourceOfQ && sourceOfP && sourceOfQ != sourceOfP) {
        anchor = p->vertex1;
        along = along.scaled(-1);
    }
    rotatePointsOntoDirection(points, towards, along);
    const Point3D offset = inUvPlane(anchor->minus(*q->vertex2));
    for (int i = 0; i < points.count; ++i)
        points[i]->setCoordinates(points[i]->x + offset.x, points[i]->y + offset.y, depths[i]);
}
