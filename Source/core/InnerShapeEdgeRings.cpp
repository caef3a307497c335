// Edge rings: edges on opposite sides of quads, whole or as the shortest
// path across faces between two chosen edges.
#include "core/InnerShape.h"
#include "core/LoopWalk.h"

namespace {

// Marks of the path search kept in each edge's key.
constexpr int kUnreached = -2;
constexpr int kRingStart = -1;

bool sharesEnd(const Edge* a, const Edge* b)
{
    return a->hasVertex(b->vertex1) || a->hasVertex(b->vertex2);
}

// The face's last side in corner order that the search has reached (or
// started from): the one it is crossed from.
Edge* lastReachedSide(const Face* face)
{
    Edge* entry = nullptr;
    for (const FaceCorner& corner : face->corners)
        if (corner.edge && corner.edge->key >= kRingStart)
            entry = corner.edge;
    return entry;
}

// Whole rings: across each quad from an edge (number 1) to its opposite side.
struct WholeRings : LoopWalkRules<Edge*> {
    LoopStep step(Edge* edge, int /*round*/, Array<Edge*>& queue) const
    {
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
            queue.append(opposite);
        }
        return LoopStep::Goes;
    }
};

// The shortest path across faces from the start edge to the target, level by
// level, each level's faces in mesh order. Edges: number = position, key =
// the position of the edge the search crossed from to reach it. Faces:
// number = the level at which they are crossed (-1 once crossed), key =
// position.
class RingPath : public LoopWalkRules<Face*> {
public:
    RingPath(InnerShape& mesh, Edge* start, Edge* target, Array<Edge*>& out)
        : mesh(mesh)
        , start(start)
        , target(target)
        , out(out)
    {
        for (int i = 0; i < mesh.edges.count; ++i) {
            mesh.edges[i]->number = i;
            mesh.edges[i]->key = kUnreached;
        }
        for (int i = 0; i < mesh.faces.count; ++i) {
            mesh.faces[i]->number = 0;
            mesh.faces[i]->key = i;
        }
        start->key = kRingStart;
    }

    // Answers false, appending nothing, when no path joins the two edges.
    bool walk()
    {
        Array<Face*> queue;
        for (Face* face : start->faces) {
            if (face->number == 1)
                continue;
            face->number = 1;
            queue.append(face);
        }
        return walkLoop(*this, queue) >= 0;
    }

    void beginRound(Array<Face*>& queue, int begin, int end)
    {
        level.resize(end - begin);
        for (int i = begin; i < end; ++i)
            level[i - begin] = queue[i];
        level.sortByKey();
        for (int i = begin; i < end; ++i)
            queue[i] = level[i - begin];
    }

    LoopStep step(Face* face, int round, Array<Face*>& queue)
    {
        const int depth = round + 1;
        // Reached again from a later face of this level: crossed at the next one.
        if (face->number != depth)
            return LoopStep::Goes;
        face->number = -1;
        Edge* entry = lastReachedSide(face);
        if (!entry)
            return LoopStep::Goes;
        for (const FaceCorner& corner : face->corners) {
            Edge* across = corner.edge;
            if (!across || sharesEnd(across, entry))
                continue;
            if (across == target) {
                target->key = entry->number;
                appendPath();
                return LoopStep::ReachesTarget;
            }
            if (across->key != kUnreached)
                continue;
            across->key = entry->number;
            Face* beyond = otherFaceOfEdge(face, across);
            if (beyond && beyond->number != depth + 1) {
                beyond->number = depth + 1;
                queue.append(beyond);
            }
        }
        return LoopStep::Goes;
    }

private:
    // The start, then back from the target along the edges crossed from.
    void appendPath()
    {
        out.append(start);
        // Each step goes to an edge reached earlier, ending at the start; the
        // bound only guards against a corrupt chain.
        Edge* step = target;
        for (int guard = 0; step != start && guard < mesh.edges.count; ++guard) {
            out.append(step);
            if (step->key < 0)
                break;
            step = mesh.edges[step->key];
        }
    }

    InnerShape& mesh;
    Edge* start;
    Edge* target;
    Array<Edge*>& out;
    // The level being sorted into mesh order, kept between levels.
    Array<Face*> level;
};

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
    WholeRings rings;
    walkLoop(rings, ring);
    out.appendAll(ring);
}

void InnerShape::edgeRingFromEdges(const Array<Edge*>& list, Array<Edge*>& out, bool whole)
{
    Array<Edge*> own;
    ownEdges(list, own);
    if (whole || own.count < 2 || !RingPath(*this, own[own.count - 1], own[own.count - 2], out).walk())
        wholeEdgeRings(own, out);
}
