// Builds the proxy mesh from the source's corner UVs: shared vertices where
// faces around a source vertex agree on its UVs, split at seams, welded
// across ordinary edges, pins carried over.
#include "scene/TextureProxy.h"

#include "core/ObjectPool.h"

#include <unordered_map>

namespace {

// Marks proxy vertices made for the loop being built; they are never
// matched to a candidate edge until the loop is done.
constexpr int kNewVertex = 1;
// Marks source vertices whose corners never share a proxy vertex (seam ends).
constexpr int kSeamEnd = 1;

struct RememberedPin {
    const Face* sourceFace; // compared, never read: it may be gone
    int corner;
};

bool samePosition(const Vertex& a, const Vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Whether a build writes its UVs and seams back into the source.
enum class SourceWrites { kWriteBack, kReadOnly };

class ProxyBuilder {
public:
    ProxyBuilder(TextureProxy& target, SourceWrites sourceWrites)
        : proxy(target)
        , source(*target.source)
        , writes(sourceWrites)
    {
    }

    void build(const Array<Face*>& sourceFaces, bool honourSeams, bool weldAll)
    {
        rememberPins();
        proxy.clear();
        source.InnerShape::freeVertexLists();
        source.buildVertexFaceLists();
        for (int i = 0; i < source.faces.count; ++i)
            source.faces[i]->number = i;
        proxyOf.resize(source.faces.count);
        for (Face*& face : proxyOf)
            face = nullptr;
        const Array<Face*>& listed = sourceFaces.isEmpty() ? source.faces : sourceFaces;
        markSeamEnds(honourSeams);
        for (Face* sourceFace : listed)
            buildFace(sourceFace);
        if (honourSeams)
            weldAcrossEdges(listed, weldAll);
        if (writes == SourceWrites::kWriteBack) {
            proxy.markSeams();
            proxy.renumberElements();
            proxy.copyUVsToSource();
        } else {
            proxy.markBorderSeams();
            proxy.renumberElements();
            proxy.takeCornerUvsFromVertices();
            proxy.refreshSourceLevelUvs();
        }
        proxy.renewNormals();
        source.InnerShape::freeVertexLists();
        proxy.centerAxisOnBounds();
        restorePins();
    }

private:
    void rememberPins()
    {
        for (const TextureProxy::FacePair& pair : proxy.facePairs)
            for (int i = 0; i < pair.proxy->corners.count; ++i)
                if (pair.proxy->corners[i].vertex->hasFlag(kPinned))
                    pins.append({ pair.source, i });
    }

    void restorePins()
    {
        if (pins.isEmpty())
            return;
        std::unordered_map<const Face*, Face*> proxyFaceOf;
        for (const TextureProxy::FacePair& pair : proxy.facePairs)
            proxyFaceOf[pair.source] = pair.proxy;
        for (const RememberedPin& pin : pins) {
            const auto found = proxyFaceOf.find(pin.sourceFace);
            if (found != proxyFaceOf.end() && found->second->corners.isValidIndex(pin.corner))
                found->second->corners[pin.corner].vertex->setFlag(kPinned);
        }
    }

    void markSeamEnds(bool honourSeams)
    {
        source.setVertexMarks(0);
        if (!honourSeams)
            return;
        for (Edge* edge : source.edges) {
            if (edge->hasFlag(kSeam)) {
                edge->vertex1->number = kSeamEnd;
                edge->vertex2->number = kSeamEnd;
            }
        }
    }

    Face* proxyFaceOf(const Face* sourceFace) const
    {
        return proxyOf.isValidIndex(sourceFace->number) ? proxyOf[sourceFace->number] : nullptr;
    }

    // The outer loop becomes the proxy face; each hole loop a hole of it.
    void buildFace(Face* sourceFace)
    {
        // A face of another mesh, or one listed twice, is left out.
        const int number = sourceFace->number;
        if (!source.faces.isValidIndex(number) || source.faces[number] != sourceFace || proxyOf[number])
            return;
        if (!buildLoop(*sourceFace))
            return;
        Face* face = ObjectPool<Face>::create();
        face->material = sourceFace->material;
        fillLoop(*face, face);
        proxy.addFace(face);
        proxyOf[sourceFace->number] = face;
        proxy.facePairs.append({ face, sourceFace });
        for (const Face& sourceHole : sourceFace->holes) {
            if (!buildLoop(sourceHole))
                continue;
            face->holes.append(Face());
            fillLoop(face->holes[face->holes.count - 1], face);
        }
    }

    // The proxy vertices and edges of one source loop; answers whether they
    // make a face (three vertices or more).
    bool buildLoop(const Face& sourceLoop)
    {
        loopVertices.resize(0);
        loopEdges.resize(0);
        for (const FaceCorner& corner : sourceLoop.corners) {
            candidates.resize(0);
            Vertex* vertex = corner.vertex->number == kSeamEnd ? nullptr : sharedVertex(corner);
            if (!vertex) {
                vertex = ObjectPool<ProxyVertex>::create(corner.vertex);
                vertex->setCoordinates(corner.u, corner.v, corner.w);
                vertex->number = kNewVertex;
                proxy.addVertex(vertex);
            }
            if (!loopVertices.isEmpty())
                loopEdges.append(join(loopVertices.last(), vertex));
            loopVertices.append(vertex);
        }
        const bool makesFace = loopVertices.count > 2;
        // A loop of one or two vertices would close onto itself or double its edge.
        if (makesFace)
            loopEdges.append(join(loopVertices[0], loopVertices.last()));
        for (Vertex* vertex : loopVertices)
            vertex->number = 0;
        return makesFace;
    }

    // Looks round the corner's source vertex at the faces already built:
    // their edges there become candidates for reuse, and their vertex there
    // is shared when it sits exactly at the corner's UVs.
    Vertex* sharedVertex(const FaceCorner& corner)
    {
        Vertex* shared = nullptr;
        for (const Face* around : corner.vertex->faces) {
            const Face* built = proxyFaceOf(around);
            const int i = around->cornerIndexOfVertex(corner.vertex);
            if (!built || !built->corners.isValidIndex(i))
                continue;
            const int n = built->corners.count;
            candidates.append(built->corners[i].edge);
            candidates.append(built->corners[(i + n - 1) % n].edge);
            Vertex* vertex = built->corners[i].vertex;
            if (!shared && vertex->x == corner.u && vertex->y == corner.v && vertex->z == corner.w)
                shared = vertex;
        }
        return shared;
    }

    Edge* join(Vertex* from, Vertex* to)
    {
        if (from->number != kNewVertex && to->number != kNewVertex)
            for (Edge* edge : candidates)
                if (edge->hasVertex(from) && edge->hasVertex(to))
                    return edge;
        Edge* edge = ObjectPool<Edge>::create(from, to);
        proxy.addEdge(edge);
        return edge;
    }

    // Corner i of the loop: vertex i and the edge on to vertex i + 1. The
    // edges list the face that owns the loop.
    void fillLoop(Face& loop, Face* owner)
    {
        loop.corners.reserve(loopVertices.count);
        for (int i = 0; i < loopVertices.count; ++i) {
            loop.addVertexWithEdge(loopVertices[i], loopEdges[i]);
            loopEdges[i]->faces.appendUnique(owner);
        }
    }

    // Corners on the two sides of an ordinary source edge may still hold
    // different proxy vertices (seam ends, or UVs that differ); those at
    // the same place, or all with weldAll, become one.
    void weldAcrossEdges(const Array<Face*>& listed, bool weldAll)
    {
        deadMark = takeFreshMarks();
        for (Face* sourceFace : listed) {
            Face* face = proxyFaceOf(sourceFace);
            if (!face)
                continue;
            for (int k = 0; k < sourceFace->corners.count; ++k) {
                const Edge* edge = sourceFace->corners[k].edge;
                if (!edge || edge->faces.count < 2 || edge->hasFlag(kSeam))
                    continue;
                for (Face* other : edge->faces)
                    if (other != sourceFace)
                        weldAcross(*sourceFace, *face, k, *other, weldAll);
            }
        }
        removeDead();
    }

    void weldAcross(const Face& sourceFace, Face& face, int k, const Face& otherSource, bool weldAll)
    {
        Face* other = proxyFaceOf(&otherSource);
        const int m = otherSource.cornerIndexOfEdge(sourceFace.corners[k].edge);
        if (!other || m < 0 || other->corners.count != otherSource.corners.count)
            return;
        const int n = face.corners.count;
        const int nOther = other->corners.count;
        // Neighbours usually run the shared edge the other way round.
        const bool reversed = otherSource.corners[m].vertex == sourceFace.corners[(k + 1) % n].vertex;
        const int near = reversed ? (m + 1) % nOther : m;
        const int far = reversed ? m : (m + 1) % nOther;
        weldVertex(face.corners[k].vertex, other->corners[near].vertex, weldAll);
        weldVertex(face.corners[(k + 1) % n].vertex, other->corners[far].vertex, weldAll);
        Edge* kept = face.corners[k].edge;
        Edge* replaced = other->corners[m].edge;
        if (kept != replaced && replaced->hasVertex(kept->vertex1) && replaced->hasVertex(kept->vertex2))
            mergeEdge(replaced, kept);
    }

    void weldVertex(Vertex* kept, Vertex* replaced, bool weldAll)
    {
        if (kept == replaced || !(weldAll || samePosition(*kept, *replaced)))
            return;
        const Vertex* sourceVertex = static_cast<ProxyVertex*>(replaced)->source;
        for (const Face* around : sourceVertex->faces)
            if (Face* built = proxyFaceOf(around))
                built->replaceVertex(replaced, kept);
        replaced->key = deadMark;
        dead.append(replaced);
    }

    void mergeEdge(Edge* replaced, Edge* kept)
    {
        for (Face* face : replaced->faces) {
            face->replaceCornerEdge(replaced, kept);
            kept->faces.appendUnique(face);
        }
        replaced->faces.clear();
        replaced->key = deadMark;
        dead.append(replaced);
    }

    // One pass over the lists rather than a removal per weld.
    template <class Element> void compact(Array<Element*>& list)
    {
        int kept = 0;
        for (Element* element : list)
            if (element->key != deadMark)
                list[kept++] = element;
        list.resize(kept);
    }

    void removeDead()
    {
        if (dead.isEmpty())
            return;
        compact(proxy.vertices);
        compact(proxy.edges);
        for (Geometry* element : dead)
            element->recycle();
    }

    TextureProxy& proxy;
    Shape& source;
    const SourceWrites writes;
    Array<Face*> proxyOf; // by source face number
    Array<RememberedPin> pins;
    Array<Vertex*> loopVertices;
    Array<Edge*> loopEdges;
    Array<Edge*> candidates;
    Array<Geometry*> dead;
    int deadMark = 0;
};

} // namespace

void TextureProxy::rebuildFromSource(const Array<Face*>& sourceFaces, bool honourSeams, bool weldAll)
{
    if (!source)
        return;
    const String kept = name;
    ProxyBuilder(*this, SourceWrites::kWriteBack).build(sourceFaces, honourSeams, weldAll);
    name = kept;
}

void TextureProxy::refreshFromSource()
{
    if (!source)
        return;
    const String kept = name;
    ProxyBuilder(*this, SourceWrites::kReadOnly).build(Array<Face*>(), true, false);
    name = kept;
}
