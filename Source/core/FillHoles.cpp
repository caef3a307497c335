// Closes the border loop through one border edge with a single face, along
// the shortest way round over border and loose edges.
#include "core/FillHoles.h"

#include "core/VertexFaceLookup.h"
#include "core/WorkCounters.h"

#include <algorithm>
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
// end in edge-array order. With a lookup of the faces round each vertex,
// and every edge with a face a side of its faces' outer loops
// (bordersFollowFaces), a vertex's list comes from the sides of its faces,
// so a search is charged for the vertices it reaches; a vertex the faces
// cannot answer for (an edge without faces may end there) falls back to
// one pass over the edges, which lists every vertex, a self-loop twice.
class RimEdges {
public:
    // around: null, or a lookup to trust while bordersFollowFaces holds.
    RimEdges(const InnerShape& mesh, VertexFaceLookup* around)
        : mesh(mesh)
        , around(around)
    {
        if (!this->around)
            listEveryVertex();
    }

    struct Listed {
        int position;
        Edge* edge;
    };
    const Array<Listed>& at(const Vertex* vertex)
    {
        auto found = lists.find(vertex);
        if (found == lists.end() && around) {
            Array<Listed> listed;
            if (listFromFaces(vertex, listed))
                return lists.emplace(vertex, std::move(listed)).first->second;
            listEveryVertex();
            found = lists.find(vertex);
        }
        return found != lists.end() ? found->second : none;
    }
    // The edge no longer runs along a rim (a face was added to it).
    void remove(Edge* edge)
    {
        closed.insert(edge);
        for (const Vertex* end : { edge->vertex1, edge->vertex2 }) {
            const auto found = lists.find(end);
            if (found == lists.end())
                continue;
            Array<Listed> kept;
            for (const Listed& step : found->second)
                if (step.edge != edge)
                    kept.append(step);
            found->second = std::move(kept);
        }
    }

private:
    void listEveryVertex()
    {
        ++workCounters().holeSearchWholePasses;
        around = nullptr;
        lists.clear();
        for (int i = 0; i < mesh.edges.count; ++i) {
            Edge* edge = mesh.edges[i];
            if (edge->faces.count > 1 || isClosed(edge))
                continue;
            for (const Vertex* end : { edge->vertex1, edge->vertex2 })
                if (end)
                    lists[end].append({ i, edge });
        }
    }

    bool isClosed(const Edge* edge) const { return !closed.empty() && closed.count(edge) != 0; }

    // The sides at the vertex of the faces round it; false when they may
    // not be all its rim edges or an edge's position is not its index.
    bool listFromFaces(const Vertex* vertex, Array<Listed>& listed)
    {
        faces.resize(0);
        if (around->mayEndLooseEdge(vertex) || !around->appendFacesAt(vertex, faces))
            return false;
        for (const Face* face : faces) {
            const int n = face->corners.count;
            for (int k = 0; k < n; ++k) {
                if (face->corners[k].vertex != vertex)
                    continue;
                for (Edge* side : { face->corners[k].edge, face->corners[(k + n - 1) % n].edge }) {
                    if (!side || !mesh.edges.isValidIndex(side->index) || mesh.edges[side->index] != side)
                        return false;
                    if (side->faces.count <= 1 && !isClosed(side))
                        listed.append({ side->index, side });
                }
            }
        }
        auto byPosition = [](const Listed& a, const Listed& b) { return a.position < b.position; };
        auto samePosition = [](const Listed& a, const Listed& b) { return a.position == b.position; };
        // A face that passes the vertex twice lists a side twice.
        std::sort(listed.begin(), listed.end(), byPosition);
        listed.resize(int(std::unique(listed.begin(), listed.end(), samePosition) - listed.begin()));
        return true;
    }

    const InnerShape& mesh;
    VertexFaceLookup* around;
    std::unordered_map<const Vertex*, Array<Listed>> lists;
    std::unordered_set<const Edge*> closed;
    Array<Face*> faces;
    Array<Listed> none;
};

// Whether the edge is one of the mesh's: its index answers at once when it
// is current.
bool holdsEdge(const InnerShape& mesh, const Edge* edge)
{
    if (mesh.edges.isValidIndex(edge->index) && mesh.edges[edge->index] == edge)
        return true;
    return mesh.edges.contains(const_cast<Edge*>(edge));
}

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

// The way round a hole: its vertices, and the edge from each to the next
// (the last back to the first).
struct HoleLoop {
    Array<Vertex*> vertices;
    Array<Edge*> sides;
};

// The shortest way from the edge's first end to its second over edges with
// at most one face (the edge itself left out), breadth first. Where several
// edges reach a vertex in the same wave, the first in the edge array wins.
// loop := the way from the second end back to the first, closed by the
// edge; false when there is none or it would take limit steps or more
// (limit > 0). Reads only the edges' face counts and ends, and the vertices
// it reaches.
bool findHoleLoop(const InnerShape& mesh, RimEdges& rim, Edge* edge, int limit, HoleLoop& loop)
{
    if (!edge || edge->vertex1 == edge->vertex2 || !holdsEdge(mesh, edge))
        return false;
    VertexMembership members(mesh);
    Vertex* start = edge->vertex1;
    Vertex* target = edge->vertex2;
    if (!members.holds(start) || !members.holds(target))
        return false;

    std::unordered_map<const Vertex*, Reach> reached;
    reached[start] = { 0, -1, edge };
    Array<Vertex*> front;
    front.append(start);
    for (int w = 1; front.count > 0 && reached.find(target) == reached.end(); ++w) {
        Array<Vertex*> next;
        for (const Vertex* here : front) {
            for (const RimEdges::Listed& step : rim.at(here)) {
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
        Edge* back = reached[here].edge;
        loop.vertices.append(here);
        loop.sides.append(back);
        here = back->otherVertex(here);
        if (limit > 0 && ++steps >= limit)
            return false;
    }
    loop.vertices.append(start);
    loop.sides.append(edge);
    return true;
}

// The lookup a search may read instead of the whole mesh's edges, asked
// before the edit marks its change.
VertexFaceLookup* trustedLookup(const InnerShape& mesh, VertexFaceLookup* around)
{
    return mesh.bordersFollowFaces() ? around : nullptr;
}

} // namespace

bool canFillHole(InnerShape& mesh, Edge* edge, const FillHoleOptions& options)
{
    HoleLoop loop;
    RimEdges rim(mesh, nullptr);
    return findHoleLoop(mesh, rim, edge, options.maxSides, loop) && mesh.canAppendPolygon(loop.vertices);
}

bool holeSidesInTurn(InnerShape& mesh, const Array<Edge*>& edges, Array<Edge*>& sides, const FillHoleOptions& options)
{
    VertexFaceLookup* around = trustedLookup(mesh, options.around);
    RimEdges rim(mesh, around);
    std::unordered_set<const Vertex*> filled;
    for (int i = 0; i < edges.count; ++i) {
        HoleLoop loop;
        if (!findHoleLoop(mesh, rim, edges[i], options.maxSides, loop))
            continue;
        // A face of an earlier way could cover this one, and a refused way
        // stays open for the searches after it (so the covering faces are
        // looked for only where one follows).
        for (const Vertex* vertex : loop.vertices)
            if (!filled.insert(vertex).second)
                return false;
        if (i + 1 < edges.count && !mesh.canAppendPolygon(loop.vertices, around))
            return false;
        for (Edge* side : loop.sides) {
            sides.append(side);
            if (side->faces.count == 1)
                rim.remove(side);
        }
    }
    return true;
}

bool fillHole(InnerShape& mesh, Edge* edge, const FillHoleOptions& options)
{
    // Read before this edit marks its change.
    const bool derived = mesh.hasDerivedEdges();
    VertexFaceLookup* around = trustedLookup(mesh, options.around);
    mesh.markChanged();
    HoleLoop loop;
    RimEdges rim(mesh, around);
    if (!findHoleLoop(mesh, rim, edge, options.maxSides, loop)) {
        if (derived)
            mesh.keepDerivedEdges();
        return false;
    }
    // With the edges derived the way round names every side of the new
    // face: joining them costs the hole, where a derivation costs the mesh.
    // A mirror image's sides are not known.
    if (derived && !mesh.isSymmetryOn())
        return mesh.appendPolygonAlong(loop.vertices, loop.sides, around);
    // appendPolygon refuses what canAppendPolygon would, changing nothing;
    // asking both would look for a covering face twice over the whole mesh.
    const int before = mesh.faces.count;
    mesh.appendPolygon(loop.vertices, options.dropped);
    return mesh.faces.count > before;
}
