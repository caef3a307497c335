// Edge rings: edges on opposite sides of quads, whole or as the shortest
// path across faces between two chosen edges.
#include "core/InnerShape.h"

#include "core/WorkCounters.h"

namespace {

// Marks of the path search kept in each edge's key.
constexpr int kUnreached = -2;
constexpr int kRingStart = -1;

bool sharesEnd(const Edge* a, const Edge* b)
{
    return a->hasVertex(b->vertex1) || a->hasVertex(b->vertex2);
}

} // namespace

void InnerShape::wholeEdgeRings(const Array<Edge*>& list, Array<Edge*>& out)
{
    Array<Edge*> own;
    ownEdges(list, own);
    setEdgeMarks(0);
    for (Edge* edge : own)
        edge->number = 1;
    Array<Edge*> ring;
    for (Edge* edge : edges)
        if (edge->number == 1)
            ring.append(edge);
    for (int i = 0; i < ring.count; ++i) {
        Edge* edge = ring[i];
        ++workCounters().walkSteps;
        for (const Face* face : edge->faces) {
            if (face->corners.count != 4)
                continue;
            int marked = 0;
            for (const FaceCorner& corner : face->corners)
                marked += corner.edge && corner.edge->number == 1 ? 1 : 0;
            Edge* opposite = face->edgeAtOffset(edge, 2);
            // A quad with another marked side is crossed already (or is
            // where two rings meet): crossing it again would fork the ring.
            if (marked != 1 || !opposite || opposite == edge)
                continue;
            opposite->number = 1;
            ring.append(opposite);
        }
    }
    out.appendAll(ring);
}

void InnerShape::edgeRingFromEdges(const Array<Edge*>& list, Array<Edge*>& out, bool whole)
{
    Array<Edge*> own;
    ownEdges(list, own);
    if (own.count < 2 || whole) {
        wholeEdgeRings(own, out);
        return;
    }
    Edge* start = own[own.count - 1];
    Edge* target = own[own.count - 2];

    // Edges: number = position, key = the position of the edge the search
    // crossed from to reach it. Faces: number = the level at which they are
    // crossed (-1 once crossed), key = position, to keep each level in mesh order.
    for (int i = 0; i < edges.count; ++i) {
        edges[i]->number = i;
        edges[i]->key = kUnreached;
    }
    for (int i = 0; i < faces.count; ++i) {
        faces[i]->number = 0;
        faces[i]->key = i;
    }
    start->key = kRingStart;
    Array<Face*> level;
    for (Face* face : start->faces) {
        if (face->number == 1)
            continue;
        face->number = 1;
        level.append(face);
    }

    for (int depth = 1; level.count > 0; ++depth) {
        level.sortByKey();
        Array<Face*> nextLevel;
        for (Face* face : level) {
            ++workCounters().walkSteps;
            // Reached again from a later face of this level: crossed at the next one.
            if (face->number != depth)
                continue;
            face->number = -1;
            Edge* entry = nullptr;
            for (const FaceCorner& corner : face->corners)
                if (corner.edge && corner.edge->key >= kRingStart)
                    entry = corner.edge;
            if (!entry)
                continue;
            for (const FaceCorner& corner : face->corners) {
                Edge* across = corner.edge;
                if (!across || sharesEnd(across, entry))
                    continue;
                if (across == target) {
                    target->key = entry->number;
                    out.append(start);
                    // Each step goes to an edge reached earlier, ending at
                    // the start; the bound only guards against a corrupt chain.
                    Edge* step = target;
                    for (int guard = 0; step != start && guard < edges.count; ++guard) {
                        out.append(step);
                        if (step->key < 0)
                            break;
                        step = edges[step->key];
                    }
                    return;
                }
                if (across->key != kUnreached)
                    continue;
                across->key = entry->number;
                Face* beyond = otherFaceOfEdge(face, across);
                if (beyond && beyond->number != depth + 1) {
                    beyond->number = depth + 1;
                    nextLevel.append(beyond);
                }
            }
        }
        level = std::move(nextLevel);
    }
    wholeEdgeRings(own, out);
}
