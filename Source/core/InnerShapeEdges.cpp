// Deriving a mesh's edges from its faces: filling gaps, merging duplicates,
// face lists and border flags.
#include "core/InnerShape.h"

#include "core/EdgeLookup.h"
#include "core/ObjectPool.h"

namespace {

// Calls visit(index, face, loop) for the outer loop and every hole of
// every face from the first one given on.
template <class Visit>
void forEachLoop(Array<Face*>& faces, int first, Visit visit)
{
    for (int index = first; index < faces.count; ++index) {
        Face* face = faces[index];
        visit(index, face, *face);
        for (Face& hole : face->holes)
            visit(index, face, hole);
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
    EdgeLookup lookup(edges.count + corners / 2, vertices.count);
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
    // Up to the first corner that comes with an edge of its own, the edges
    // found here are final, so their face lists are filled on the way, in
    // the order the face-list pass would give them, while the edges are
    // still in cache; that pass then starts at that corner.
    bool listing = true;
    int resumeFace = faces.count;
    int resumeCorner = 0; // counted over the face's loops, outer loop first
    int lastFace = -1;
    int cornerOfFace = 0;
    forEachLoop(faces, 0, [&](int index, Face* owner, Face& loop) {
        if (index != lastFace) {
            lastFace = index;
            cornerOfFace = 0;
        }
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i, ++cornerOfFace) {
            FaceCorner& corner = loop.corners[i];
            if (corner.edge) {
                if (listing) {
                    listing = false;
                    resumeFace = index;
                    resumeCorner = cornerOfFace;
                }
                continue;
            }
            Vertex* next = loop.corners[(i + 1) % n].vertex;
            corner.edge = lookup.find(corner.vertex, next);
            if (!corner.edge) {
                corner.edge = ObjectPool<Edge>::create(corner.vertex, next);
                keep(corner.edge);
            }
            if (listing)
                corner.edge->faces.append(owner);
        }
    });
    // The rest of the face lists, in face and corner order. A corner edge
    // that is not kept gives way to the kept edge of its ends, or joins the
    // mesh when there is none.
    int listed = resumeCorner;
    forEachLoop(faces, resumeFace, [&](int, Face* owner, Face& loop) {
        for (FaceCorner& corner : loop.corners) {
            if (listed > 0) {
                --listed;
                continue;
            }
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
    forEachLoop(faces, 0, [](int, Face*, Face& loop) {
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
    EdgeLookup lookup(faceEdges.count, vertices.count);
    forEachLoop(faces, 0, [&](int, Face* owner, Face& loop) {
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
