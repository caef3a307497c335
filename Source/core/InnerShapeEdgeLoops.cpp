// Edge loops: straight runs of edges through four-edge vertices, whole or
// between two chosen edges, following the border along open edges.
#include "core/InnerShape.h"
#include "core/LoopWalk.h"

#include <climits>

namespace {

// A border walk may bounce back and forth along an open chain; it gives up
// after this many rounds.
constexpr int kBorderWalkRounds = 10000;

// The first edge at the vertex, other than skip and alsoSkip, with fewer than two faces.
Edge* nextBorderEdge(const Array<Edge*>& around, const Edge* skip, const Edge* alsoSkip)
{
    for (Edge* edge : around)
        if (edge != skip && edge != alsoSkip && edge->faces.count < 2)
            return edge;
    return nullptr;
}

// Whole loops: from each edge straight on through four-edge vertices (and
// three-edge ones for a loop started between two of them), each edge once.
class WholeLoops : public LoopWalkRules<Edge*> {
public:
    explicit WholeLoops(const InnerShape& mesh)
        : mesh(mesh)
    {
    }

    void startAt(const Edge* start)
    {
        threeWayStart = start->vertex1->number == 3 && start->vertex2->number == 3;
    }

    LoopStep step(Edge* walked, int /*round*/, Array<Edge*>& queue) const
    {
        for (Vertex* end : {walked->vertex1, walked->vertex2}) {
            if (end->number != 4 && !(threeWayStart && end->number <= 4))
                continue;
            Edge* next = mesh.oppositeEdgeAtVertex(walked, end);
            if (next && next->number == 0) {
                next->number = 1;
                queue.append(next);
            }
        }
        return LoopStep::Goes;
    }

private:
    const InnerShape& mesh;
    bool threeWayStart = false;
};

// One of the two walks that leave the start edge in opposite directions.
struct LoopSide {
    int id = 0;
    Edge* edge = nullptr;
    Vertex* vertex = nullptr;
};

// The loop from the start edge to the target, walked both ways at once;
// border edges follow the border instead, turning back at its ends.
// Edge marks: number, the side that last took the edge (what the result
// reads); key, a bit per side that ever took it, so a walk caught in a cycle
// that misses the start edge ends instead of running forever.
class LoopPath : public LoopWalkRules<LoopSide> {
public:
    LoopPath(InnerShape& mesh, Edge* start, Edge* target)
        : mesh(mesh)
        , start(start)
        , target(target)
        , border(start->faces.count < 2)
    {
        listEdgesAroundVertices();
        mesh.setEdgeMarks(-1);
        mesh.setEdgeLinks(0);
    }

    // Answers false, appending nothing, when no side reaches the target.
    bool walk(Array<Edge*>& out)
    {
        Array<LoopSide> sides;
        for (const LoopSide& side : firstSides()) {
            if (!side.edge)
                continue;
            if (side.edge != start)
                take(side);
            sides.append(side);
        }
        const int reached = walkLoop(*this, sides);
        if (reached < 0)
            return false;
        // Where both sides reach the target in one round the later one's
        // mark is on it, so the target is taken whatever its mark.
        for (Edge* edge : mesh.edges)
            if ((edge->number == sides[reached].id || edge == target) && edge != start)
                out.append(edge);
        return true;
    }

    int roundLimit() const { return border ? kBorderWalkRounds : INT_MAX; }
    bool standsOnTarget(const LoopSide& side) const { return side.edge == target; }

    LoopStep step(const LoopSide& side, int /*round*/, Array<LoopSide>& queue) const
    {
        Vertex* vertex = side.edge->otherVertex(side.vertex);
        Edge* next = border ? nextBorderEdge(around[vertex->key], side.edge, nullptr)
                            : InnerShape::nextLoopEdge(around, side.edge, vertex->key);
        if (!next) {
            // A border walk turns back along its edge; a loop walk ends.
            if (border)
                queue.append({side.id, side.edge, vertex});
            return LoopStep::Goes;
        }
        // A loop walk ends where it took the edge before, or round a closed loop at the start.
        if (!border && ((next->key & side.id) != 0 || next == start))
            return LoopStep::Goes;
        const LoopSide taken{side.id, next, vertex};
        take(taken);
        queue.append(taken);
        return LoopStep::Goes;
    }

private:
    // Each vertex's key is its position, which indexes its incident edges.
    void listEdgesAroundVertices()
    {
        for (int i = 0; i < mesh.vertices.count; ++i)
            mesh.vertices[i]->key = i;
        around.resize(mesh.vertices.count);
        for (Edge* edge : mesh.edges) {
            around[edge->vertex1->key].append(edge);
            if (edge->vertex2 != edge->vertex1)
                around[edge->vertex2->key].append(edge);
        }
    }

    Array<LoopSide> firstSides() const
    {
        Array<LoopSide> sides;
        sides.append({1, nullptr, start->vertex1});
        sides.append({2, nullptr, start->vertex2});
        if (!border) {
            sides[0].edge = InnerShape::nextLoopEdge(around, start, start->vertex1->key);
            sides[1].edge = InnerShape::nextLoopEdge(around, start, start->vertex2->key);
            return sides;
        }
        // With no border edge to follow, side 1 walks along the start edge
        // itself and leaves from its other end.
        sides[0].edge = nextBorderEdge(around[start->vertex1->key], start, nullptr);
        if (!sides[0].edge)
            sides[0].edge = start;
        sides[1].edge = nextBorderEdge(around[start->vertex2->key], start, target);
        return sides;
    }

    static void take(const LoopSide& side)
    {
        side.edge->number = side.id;
        side.edge->key |= side.id;
    }

    InnerShape& mesh;
    Edge* start;
    Edge* target;
    bool border;
    Array<Array<Edge*>> around;
};

// The loop from start (left out) to target, or false with nothing appended
// when the edges touch or neither side reaches the target.
bool appendLoopBetween(InnerShape& mesh, Edge* start, Edge* target, Array<Edge*>& out)
{
    if (target->hasVertex(start->vertex1) || target->hasVertex(start->vertex2))
        return false;
    return LoopPath(mesh, start, target).walk(out);
}

} // namespace

void InnerShape::wholeEdgeLoops(const Array<Edge*>& list, Array<Edge*>& out)
{
    Array<Edge*> own;
    ownEdges(list, own);
    setEdgeMarks(0);
    countValenceMarks();
    WholeLoops loops(*this);
    // The collection is the walk's own queue: it grows while it is read.
    Array<Edge*> collected;
    for (Edge* start : own) {
        start->number = 1;
        loops.startAt(start);
        const int firstWalked = collected.count;
        collected.append(start);
        walkLoop(loops, collected, firstWalked);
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
    if (whole || own.count < 2 || !appendLoopBetween(*this, own[own.count - 2], own[own.count - 1], out))
        wholeEdgeLoops(own, out);
}
