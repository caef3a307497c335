// Closes the border loop through one border edge with a single face, along
// the shortest way round over border and loose edges.
#include "core/InnerShape.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// Where the search stands at a vertex: the wave that reached it and the
// edge it came by (the first in the edge array among the wave's edges).
struct Reach {
    int wave = -1;
    int position = -1; // of the edge in the edge array
    Edge* edge = nullptr;
};

// The edges a hole's rim can run along (at most one face), listed at each
// end in edge-array order, a self-loop twice at its vertex: one pass over
// the edges that reads nothing else of the mesh, so a small hole in a large
// mesh is not charged for building the lists of every vertex.
class RimEdges {
public:
    RimEdges(const InnerShape& mesh, const Edge* wanted)
    {
        for (int i = 0; i < mesh.edges.count; ++i) {
            Edge* edge = mesh.edges[i];
            holdsWanted = holdsWanted || edge == wanted;
            if (edge->faces.count > 1)
                continue;
            for (const Vertex* end : { edge->vertex1, edge->vertex2 })
                if (end)
                    at[end].append({ i, edge });
        }
    }

    struct Listed {
        int position;
        Edge* edge;
    };
    const Array<Listed>& around(const Vertex* vertex) const
    {
        const auto found = at.find(vertex);
        return found != at.end() ? found->second : none;
    }
    bool holdsWanted = false;

private:
    std::unordered_map<const Vertex*, Array<Listed>> at;
    Array<Listed> none;
};

// Whether the vertex is one of the mesh's: its index answers at once when it
// is current, otherwise one pass over the vertices (once per search).
class VertexMembership {
public:
    explicit VertexMembership(const InnerShape& mesh)
        : mesh(mesh)
    {
    }

    bool holds(const Vertex* vertex)
    {
        if (!vertex)
            return false;
        if (mesh.vertices.isValidIndex(vertex->index) && mesh.vertices[vertex->index] == vertex)
            return true;
        if (!listed) {
            listed = std::make_unique<std::unordered_set<const Vertex*>>(mesh.vertices.begin(), mesh.vertices.end());
        }
        return listed->count(vertex) != 0;
    }

private:
    const InnerShape& mesh;
    std::unique_ptr<std::unordered_set<const Vertex*>> listed;
};

// The shortest way from the edge's first end to its second over edges with
// at most one face (the edge itself left out), breadth first. Where several
// edges reach a vertex in the same wave, the first in the edge array wins.
// loop := the way from the second end back to the first; false when there
// is none or it would take limit steps or more (limit > 0). Reads only the
// edges' face counts and ends, and the vertices it reaches.
bool findHoleLoop(InnerShape& mesh, Edge* edge, int limit, Array<Vertex*>& loop)
{
    if (!edge || edge->vertex1 == edge->vertex2)
        return false;
    VertexMembership members(mesh);
    Vertex* start = edge->vertex1;
    Vertex* target = edge->vertex2;
    if (!members.holds(start) || !members.holds(target))
        return false;
    const RimEdges rim(mesh, edge);
    if (!rim.holdsWanted)
        return false;

    std::unordered_map<const Vertex*, Reach> reached;
    reached[start] = { 0, -1, edge };
    Array<Vertex*> front;
    front.append(start);
    for (int w = 1; front.count > 0 && reached.find(target) == reached.end(); ++w) {
        Array<Vertex*> next;
        for (const Vertex* here : front) {
            for (const RimEdges::Listed& step : rim.around(here)) {
                if (step.edge == edge)
                    continue;
                Vertex* there = step.edge->otherVertex(here);
                if (!members.holds(there))
                    continue;
                const auto found = reached.find(there);
                if (found == reached.end()) {
                    reached[there] = { w, step.position, step.edge };
                    next.append(there);
                } else if (found->second.wave == w && step.position < found->second.position) {
                    found->second.position = step.position;
                    found->second.edge = step.edge;
                }
            }
        }
        front = std::move(next);
    }
    if (reached.find(target) == reached.end())
        return false;

    int steps = 0;
    for (Vertex* here = target; here != start;) {
        loop.append(here);
        here = reached[here].edge->otherVertex(here);
        if (limit > 0 && ++steps >= limit)
            return false;
    }
    loop.append(start);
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
    if (!findHoleLoop(*this, edge, limit, loop))
        return false;
    // appendPolygon refuses what canAppendPolygon would, changing nothing;
    // asking both would look for a covering face twice over the whole mesh.
    const int before = faces.count;
    appendPolygon(loop, dropped);
    return faces.count > before;
}
