// Closes the border loop through one border edge with a single face, along
// the shortest way round over border and loose edges.
#include "core/InnerShape.h"

#include "core/VertexEdgeLists.h"

namespace {

// The shortest way from the edge's first end to its second over edges with
// at most one face (the edge itself left out), breadth first. Where several
// edges reach a vertex in the same wave, the first in the edge array wins.
// loop := the way from the second end back to the first; false when there
// is none or it would take limit steps or more (limit > 0). Writes the edge
// and vertex marks only.
bool findHoleLoop(InnerShape& mesh, Edge* edge, int limit, Array<Vertex*>& loop)
{
    if (!edge || edge->vertex1 == edge->vertex2)
        return false;
    for (int i = 0; i < mesh.edges.count; ++i)
        mesh.edges[i]->number = i;
    const VertexEdgeLists around(mesh.vertices, mesh.edges);
    const int start = around.slotOf(edge->vertex1);
    const int target = around.slotOf(edge->vertex2);
    if (start < 0 || target < 0 || !mesh.edges.isValidIndex(edge->number) || mesh.edges[edge->number] != edge)
        return false;

    constexpr int kUnreached = -1;
    Array<int> reachedBy(mesh.vertices.count);
    Array<int> wave(mesh.vertices.count);
    for (int i = 0; i < mesh.vertices.count; ++i) {
        reachedBy.append(kUnreached);
        wave.append(-1);
    }
    wave[start] = 0;
    reachedBy[start] = edge->number;
    Array<int> front;
    front.append(start);
    for (int w = 1; front.count > 0 && reachedBy[target] == kUnreached; ++w) {
        Array<int> next;
        for (int slot : front) {
            const Vertex* here = mesh.vertices[slot];
            for (int k = 0; k < around.countAt(slot); ++k) {
                const Edge* step = around.edgeAt(slot, k);
                if (step == edge || step->faces.count > 1)
                    continue;
                const int there = around.slotOf(step->otherVertex(here));
                if (there < 0 || (wave[there] >= 0 && wave[there] < w))
                    continue;
                if (wave[there] < 0) {
                    wave[there] = w;
                    reachedBy[there] = step->number;
                    next.append(there);
                } else if (step->number < reachedBy[there]) {
                    reachedBy[there] = step->number;
                }
            }
        }
        front = std::move(next);
    }
    if (reachedBy[target] == kUnreached)
        return false;

    int steps = 0;
    for (int slot = target; slot != start;) {
        Vertex* here = mesh.vertices[slot];
        loop.append(here);
        slot = around.slotOf(mesh.edges[reachedBy[slot]]->otherVertex(here));
        if (limit > 0 && ++steps >= limit)
            return false;
    }
    loop.append(mesh.vertices[start]);
    return true;
}

} // namespace

bool InnerShape::canFillHole(Edge* edge, int limit)
{
    Array<Vertex*> loop;
    return findHoleLoop(*this, edge, limit, loop) && canAppendPolygon(loop);
}

bool InnerShape::fillHole(Edge* edge, int limit, DroppedElements* dropped)
{
    markChanged();
    Array<Vertex*> loop;
    if (!findHoleLoop(*this, edge, limit, loop) || !canAppendPolygon(loop))
        return false;
    appendPolygon(loop, dropped);
    return true;
}
