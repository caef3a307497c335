// Edge loops: straight runs of edges through four-edge vertices, whole or
// between two chosen edges, following the border along open edges.
#include "core/InnerShape.h"

#include "core/WorkCounters.h"

namespace {

// A border walk may bounce back and forth along an open chain; it gives up
// after this many rounds.
constexpr int kBorderWalkRounds = 10000;

// One of the two walks that leave the start edge in opposite directions.
struct LoopSide {
    int id = 0;
    Edge* edge = nullptr;
    Vertex* vertex = nullptr;
};

// The first edge at the vertex, other than skip and alsoSkip, with fewer than two faces.
Edge* nextBorderEdge(const Array<Edge*>& around, const Edge* skip, const Edge* alsoSkip)
{
    for (Edge* edge : around)
        if (edge != skip && edge != alsoSkip && edge->faces.count < 2)
            return edge;
    return nullptr;
}

} // namespace

void InnerShape::wholeEdgeLoops(const Array<Edge*>& list, Array<Edge*>& out)
{
    Array<Edge*> own;
    ownEdges(list, own);
    setEdgeMarks(0);
    countValenceMarks();
    Array<Edge*> collected;
    for (Edge* start : own) {
        start->number = 1;
        const bool threeWayStart = start->vertex1->number == 3 && start->vertex2->number == 3;
        const int firstWalked = collected.count;
        collected.append(start);
        // The collection is the walk's own queue: it grows while it is read.
        for (int i = firstWalked; i < collected.count; ++i) {
            Edge* walked = collected[i];
            ++workCounters().walkSteps;
            for (Vertex* end : {walked->vertex1, walked->vertex2}) {
                if (end->number != 4 && !(threeWayStart && end->number <= 4))
                    continue;
                Edge* next = oppositeEdgeAtVertex(walked, end);
                if (next && next->number == 0) {
                    next->number = 1;
                    collected.append(next);
                }
            }
        }
    }
    setEdgeLinks(0);
    for (Edge* edge : collected) {
        if (edge->key == 1)
            continue;
        edge->key = 1;
        out.append(edge);
    }
}

void InnerShape::edgeLoopFromEdges(const Array<Edge*>& list, Array<Edge*>& out, bool whole)
{
    Array<Edge*> own;
    ownEdges(list, own);
    if (own.count < 2 || whole) {
        wholeEdgeLoops(own, out);
        return;
    }
    Edge* target = own[own.count - 1];
    Edge* start = own[own.count - 2];
    const bool border = start->faces.count < 2;
    if (target->hasVertex(start->vertex1) || target->hasVertex(start->vertex2)) {
        wholeEdgeLoops(own, out);
        return;
    }

    // Each vertex's key is its position, which indexes its incident edges.
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->key = i;
    Array<Array<Edge*>> around;
    around.resize(vertices.count);
    for (Edge* edge : edges) {
        around[edge->vertex1->key].append(edge);
        if (edge->vertex2 != edge->vertex1)
            around[edge->vertex2->key].append(edge);
    }

    // number: the side that last took the edge (what the result reads);
    // key: a bit per side that ever took it, so a walk caught in a cycle
    // that misses the start edge ends instead of running forever.
    setEdgeMarks(-1);
    setEdgeLinks(0);
    LoopSide sides[2] = {{1, nullptr, start->vertex1}, {2, nullptr, start->vertex2}};
    if (!border) {
        sides[0].edge = nextLoopEdge(around, start, start->vertex1->key);
        sides[1].edge = nextLoopEdge(around, start, start->vertex2->key);
    } else {
        sides[0].edge = nextBorderEdge(around[start->vertex1->key], start, nullptr);
        // With no border edge to follow, side 1 walks along the start edge
        // itself and leaves from its other end.
        if (!sides[0].edge)
            sides[0].edge = start;
        sides[1].edge = nextBorderEdge(around[start->vertex2->key], start, target);
    }
    for (LoopSide& side : sides) {
        if (side.edge && side.edge != start) {
            side.edge->number = side.id;
            side.edge->key |= side.id;
        }
    }

    int found = 0;
    for (int round = 0; found == 0; ++round) {
        if (!sides[0].edge && !sides[1].edge)
            break;
        if (border && round >= kBorderWalkRounds)
            break;
        for (LoopSide& side : sides)
            if (!border && side.edge == start)
                side.edge = nullptr;  // went round a closed loop
        for (const LoopSide& side : sides) {
            if (side.edge == target) {
                found = side.id;
                break;
            }
        }
        if (found)
            break;
        for (LoopSide& side : sides) {
            if (!side.edge)
                continue;
            ++workCounters().walkSteps;
            side.vertex = side.edge->otherVertex(side.vertex);
            const Array<Edge*>& here = around[side.vertex->key];
            Edge* next = border ? nextBorderEdge(here, side.edge, nullptr) : nextLoopEdge(around, side.edge, side.vertex->key);
            if (!next) {
                // A border walk turns back along its edge; a loop walk ends.
                if (!border)
                    side.edge = nullptr;
                continue;
            }
            if (!border && (next->key & side.id) != 0) {
                side.edge = nullptr;
                continue;
            }
            side.edge = next;
            next->number = side.id;
            next->key |= side.id;
        }
    }
    if (!found) {
        wholeEdgeLoops(own, out);
        return;
    }
    for (Edge* edge : edges)
        if (edge->number == found && edge != start)
            out.append(edge);
}
