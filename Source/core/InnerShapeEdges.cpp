// Deriving a mesh's edges from its faces: filling gaps, merging duplicates,
// face lists and border flags.
#include "core/InnerShape.h"

#include "core/EdgeLookup.h"
#include "core/ObjectPool.h"
#include "core/WorkCounters.h"

#include <algorithm>

namespace {

// Calls visit(index, face, loop) for the outer loop and every hole of
// every face from the first one given on.
template <class Visit> void forEachLoop(Array<Face*>& faces, int first, Visit visit)
{
    for (int index = first; index < faces.count; ++index) {
        Face* face = faces[index];
        visit(index, face, *face);
        for (Face& hole : face->holes)
            visit(index, face, hole);
    }
}

// Where listing faces on the way stopped: the face, and the corner within it
// counted over its loops, outer loop first. At the face count when it ran to the end.
struct ListingStop {
    int face = 0;
    int corner = 0;
};

// The edges one derivation keeps, in the order it meets them, and the
// lookup that finds them by their ends.
class EdgeDerivation {
public:
    // lookup: sized for expectedEdges(mesh) among the mesh's vertices.
    EdgeDerivation(const InnerShape& mesh, EdgeLookup& lookup, int keptMark)
        : lookup(lookup)
        , mark(keptMark)
    {
        ++workCounters().edgeDerivations;
        kept.reserveUninitialized(expectedEdges(mesh));
    }

    static int expectedEdges(const InnerShape& mesh);

    // The kept edge joining the edge's ends; when there is none, the edge
    // itself, now kept with its face list emptied. One probe.
    Edge* keptOrKeep(Edge* edge)
    {
        Edge* kept = lookup.findOrAdd(edge->vertex1, edge->vertex2, [edge] { return edge; });
        if (kept == edge) {
            edge->faces.clear();
            adopt(edge);
        }
        return kept;
    }

    bool isKept(const Edge* edge) const { return edge->number == mark; }

    // The corners whose edge replaceOwn(edge) declines keep it; every other
    // corner gets the kept edge of its ends, or a new edge from its vertex
    // that is kept. A side shared by two new faces so gets one edge, not one
    // per face. Until the first corner that keeps an edge of its own, the
    // edges given here are final, so each face is listed on them on the way,
    // in face and corner order, while the edges are still in cache. Every
    // face takes its index.
    template <class ReplaceOwn> ListingStop linkCorners(Array<Face*>& faces, ReplaceOwn replaceOwn);

    Array<Edge*> kept;
    // Whether linkCorners met a hole loop.
    bool metHoles = false;

private:
    void adopt(Edge* edge)
    {
        edge->number = mark;
        kept.append(edge);
    }

    EdgeLookup& lookup;
    int mark;
};

// A closed mesh of genus 0 has vertices + faces - 2 edges (Euler), and
// open or less tidy meshes come close; a mesh that has its edges holds
// about that many. The guess needs no pass over the faces, and the lookup
// grows when it falls short.
int EdgeDerivation::expectedEdges(const InnerShape& mesh)
{
    return std::max(mesh.edges.count, mesh.vertices.count + mesh.faces.count);
}

template <class ReplaceOwn> ListingStop EdgeDerivation::linkCorners(Array<Face*>& faces, ReplaceOwn replaceOwn)
{
    ListingStop stop { faces.count, 0 };
    bool listing = true;
    int lastFace = -1;
    int cornerOfFace = 0;
    forEachLoop(faces, 0, [&](int index, Face* owner, Face& loop) {
        metHoles = metHoles || &loop != owner;
        if (index != lastFace) {
            lastFace = index;
            cornerOfFace = 0;
            owner->index = index;
        }
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i, ++cornerOfFace) {
            FaceCorner& corner = loop.corners[i];
            if (corner.edge && !replaceOwn(corner.edge)) {
                if (listing) {
                    listing = false;
                    stop = { index, cornerOfFace };
                }
                continue;
            }
            Vertex* next = loop.corners[(i + 1) % n].vertex;
            corner.edge = lookup.findOrAdd(corner.vertex, next, [&] {
                Edge* edge = ObjectPool<Edge>::create(corner.vertex, next);
                adopt(edge);
                return edge;
            });
            if (listing)
                corner.edge->faces.append(owner);
        }
    });
    return stop;
}

// The end of both derivations: border flags, and the indices the corner
// pass has not given (faces took theirs there).
void finishDerivation(InnerShape& mesh)
{
    for (int i = 0; i < mesh.edges.count; ++i) {
        Edge* edge = mesh.edges[i];
        edge->index = i;
        edge->setFlag(kBorder, edge->faces.count < 2);
    }
    for (int i = 0; i < mesh.vertices.count; ++i)
        mesh.vertices[i]->index = i;
}

// Each edge once (first sight wins), through the edge marks; all are
// picked before the first is recycled.
void dropDistinct(const Array<Edge*>& list, DroppedElements* dropped)
{
    for (Edge* edge : list)
        edge->number = 0;
    Array<Edge*> distinct;
    for (Edge* edge : list) {
        if (edge->number == 0) {
            edge->number = 1;
            distinct.append(edge);
        }
    }
    for (Edge* edge : distinct)
        dropElement(edge, dropped);
}

} // namespace

void InnerShape::buildEdgesFromFaces(DroppedElements* dropped)
{
    buildEdgesKeepingLookup(dropped);
}

std::unique_ptr<EdgeLookup> InnerShape::buildEdgesKeepingLookup(DroppedElements* dropped)
{
    markChanged();
    auto lookup = std::make_unique<EdgeLookup>(EdgeDerivation::expectedEdges(*this), vertices.count);
    EdgeDerivation derivation(*this, *lookup, takeFreshMarks());
    Array<Edge*> duplicates;

    // The first edge of the array joining a pair of vertices (either way) is
    // kept; every edge of the array starts with no faces listed.
    for (Edge* edge : edges) {
        if (derivation.keptOrKeep(edge) != edge) {
            edge->faces.clear();
            duplicates.append(edge);
        }
    }
    const ListingStop stop = derivation.linkCorners(faces, [](Edge*) { return false; });
    // The rest of the face lists, in face and corner order. A corner edge
    // that is not kept gives way to the kept edge of its ends, or joins the
    // mesh when there is none.
    int listed = stop.corner;
    forEachLoop(faces, stop.face, [&](int, Face* owner, Face& loop) {
        for (FaceCorner& corner : loop.corners) {
            if (listed > 0) {
                --listed;
                continue;
            }
            Edge* own = corner.edge;
            Edge* edge = derivation.isKept(own) ? own : derivation.keptOrKeep(own);
            if (edge != own) {
                corner.edge = edge;
                duplicates.append(own);
            }
            edge->faces.append(owner);
        }
    });
    edges = std::move(derivation.kept);

    finishDerivation(*this);
    dropDistinct(duplicates, dropped);
    derivedOverHoles = derivation.metHoles;
    keepDerivedEdges();
    return lookup;
}

void InnerShape::rebuildEdges(DroppedElements* dropped)
{
    markChanged();
    if (faces.count == 0)
        return;
    // An edge stays marked 1 (loose) until a corner shows that a face uses it.
    for (Edge* edge : edges)
        edge->number = 1;
    // Loose edges are not looked up: a face running along one gets an edge of its own.
    EdgeLookup lookup(EdgeDerivation::expectedEdges(*this), vertices.count);
    EdgeDerivation derivation(*this, lookup, takeFreshMarks());
    derivation.linkCorners(faces, [](Edge* own) {
        own->number = 0;
        return true;
    });

    // Loose edges come first, in their old order; the face edges are done with.
    Array<Edge*> loose;
    for (Edge* edge : edges) {
        if (edge->number == 1) {
            // Whatever faces a loose edge listed before, no face uses it now.
            edge->faces.clear();
            loose.append(edge);
        } else {
            dropElement(edge, dropped);
        }
    }
    if (loose.isEmpty()) {
        edges = std::move(derivation.kept);
    } else {
        edges = std::move(loose);
        edges.appendAll(derivation.kept);
    }
    finishDerivation(*this);
}
