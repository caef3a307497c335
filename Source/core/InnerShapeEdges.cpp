// Deriving a mesh's edges from its faces: filling gaps, merging duplicates,
// face lists and border flags.
#include "core/InnerShape.h"

#include "core/EdgeLookup.h"
#include "core/ObjectPool.h"

namespace {

// Calls visit(face, loop) for the outer loop and every hole of every face.
template <class Visit>
void forEachLoop(Array<Face*>& faces, Visit visit)
{
    for (Face* face : faces) {
        visit(face, *face);
        for (Face& hole : face->holes)
            visit(face, hole);
    }
}

void setBorderFlags(Array<Edge*>& edges)
{
    for (Edge* edge : edges)
        edge->setFlag(kBorder, edge->faces.count < 2);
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
    markChanged();
    const int keptMark = takeFreshMarks();
    int corners = 0;
    for (const Face* face : faces)
        corners += face->corners.count;
    EdgeLookup lookup(edges.count + corners / 2);
    Array<Edge*> kept(edges.count + corners / 2);
    Array<Edge*> duplicates;
    auto keep = [&](Edge* edge) {
        edge->number = keptMark;
        lookup.add(edge);
        kept.append(edge);
    };

    // The first edge of the array joining a pair of vertices (either way) is kept.
    for (Edge* edge : edges) {
        edge->faces.clear();
        if (lookup.find(edge->vertex1, edge->vertex2))
            duplicates.append(edge);
        else
            keep(edge);
    }
    // Corners without an edge take the kept edge of their pair or a new
    // one. A side shared by two new faces so gets one edge, not one per face.
    forEachLoop(faces, [&](Face*, Face& loop) {
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i) {
            FaceCorner& corner = loop.corners[i];
            if (corner.edge)
                continue;
            Vertex* next = loop.corners[(i + 1) % n].vertex;
            corner.edge = lookup.find(corner.vertex, next);
            if (!corner.edge) {
                corner.edge = ObjectPool<Edge>::create(corner.vertex, next);
                keep(corner.edge);
            }
        }
    });
    // Face lists, in face and corner order. A corner edge that is not kept
    // gives way to the kept edge of its ends, or joins the mesh when there is none.
    forEachLoop(faces, [&](Face* owner, Face& loop) {
        for (FaceCorner& corner : loop.corners) {
            Edge* own = corner.edge;
            Edge* edge = own->number == keptMark ? own : lookup.find(own->vertex1, own->vertex2);
            if (!edge) {
                edge = own;
                edge->faces.clear();
                keep(edge);
            } else if (edge != own) {
                corner.edge = edge;
                duplicates.append(own);
            }
            edge->faces.append(owner);
        }
    });
    edges = std::move(kept);

    setBorderFlags(edges);
    dropDistinct(duplicates, dropped);
    renumberElements();
}

void InnerShape::rebuildEdges(DroppedElements* dropped)
{
    markChanged();
    if (faces.count == 0)
        return;
    for (Edge* edge : edges)
        edge->number = 1;
    forEachLoop(faces, [](Face*, Face& loop) {
        for (FaceCorner& corner : loop.corners)
            if (corner.edge)
                corner.edge->number = 0;
    });
    Array<Edge*> loose;
    Array<Edge*> faceEdges;
    for (Edge* edge : edges)
        (edge->number == 1 ? loose : faceEdges).append(edge);
    // A loose edge has no face, so it is a border whatever it was made as.
    setBorderFlags(loose);
    edges = std::move(loose);

    // Loose edges are not looked up: a face running along one gets an edge of its own.
    EdgeLookup lookup(faceEdges.count);
    forEachLoop(faces, [&](Face* owner, Face& loop) {
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i) {
            FaceCorner& corner = loop.corners[i];
            Vertex* next = loop.corners[(i + 1) % n].vertex;
            Edge* edge = lookup.find(corner.vertex, next);
            if (edge) {
                edge->clearFlag(kBorder);
            } else {
                edge = ObjectPool<Edge>::create(corner.vertex, next);
                edge->setFlag(kBorder);
                lookup.add(edge);
                edges.append(edge);
            }
            edge->faces.append(owner);
            corner.edge = edge;
        }
    });

    for (Edge* edge : faceEdges)
        dropElement(edge, dropped);
    renumberElements();
}
