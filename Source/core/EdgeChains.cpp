// Orders an edge list into connected chains, open chains from their ends first.
#include "core/Edge.h"
#include "core/Vertex.h"

namespace {

// Turns the edge list into vertex-to-edge index lists, then repeatedly picks a start and walks
// from it until the edges run out. The number fields serve as working storage, an index on
// vertices and a taken mark on edges, so their earlier values are lost. Both ends of each edge
// must be non-null.
constexpr int kNotTaken = -1;
constexpr int kTaken = 1;

class ChainOrdering {
public:
    explicit ChainOrdering(Array<Edge*>& edgeList) : edges(edgeList) {}

    void run()
    {
        numberVertices();
        listEdgesPerVertex();
        Array<Edge*> ordered(edges.count);
        int taken = 0;
        while (taken < edges.count) {
            int start = -1;
            Vertex* from = nullptr;
            findChainStart(start, from);
            // Reached when the same edge is listed twice: it is marked once, so taken stays short
            // of the count.
            if (start < 0)
                break;
            taken += walk(start, from, ordered);
        }
        edges = std::move(ordered);
    }

private:
    void numberVertices()
    {
        // All marks are cleared first, since a stale vertex number would pass for one already
        // given.
        for (Edge* edge : edges) {
            edge->number = kNotTaken;
            edge->vertex1->number = -1;
            edge->vertex2->number = -1;
        }
        for (Edge* edge : edges) {
            for (Vertex* end : {edge->vertex1, edge->vertex2}) {
                if (end->number < 0) {
                    end->number = vertices.count;
                    vertices.append(end);
                }
            }
        }
    }

    void listEdgesPerVertex()
    {
        edgesAt.resize(vertices.count);
        for (int i = 0; i < edges.count; ++i) {
            edgesAt[edges[i]->vertex1->number].append(i);
            // An edge closed on one vertex is listed there once, so it counts as a chain end.
            if (edges[i]->vertex2 != edges[i]->vertex1)
                edgesAt[edges[i]->vertex2->number].append(i);
        }
    }

    // A chain end (a vertex with exactly one listed edge, not yet taken), in
    // numbering order; otherwise the last edge not yet taken, from vertex1.
    void findChainStart(int& start, Vertex*& from) const
    {
        for (int v = 0; v < vertices.count; ++v) {
            // The mark test skips the far end of a chain already walked.
            if (edgesAt[v].count == 1 && edges[edgesAt[v][0]]->number == kNotTaken) {
                start = edgesAt[v][0];
                from = vertices[v];
                return;
            }
        }
        for (int i = edges.count - 1; i >= 0; --i) {
            if (edges[i]->number == kNotTaken) {
                start = i;
                from = edges[i]->vertex1;
                return;
            }
        }
    }

    int walk(int current, Vertex* from, Array<Edge*>& ordered)
    {
        int walked = 0;
        while (current >= 0 && edges[current]->number == kNotTaken) {
            Edge* edge = edges[current];
            ordered.append(edge);
            edge->number = kTaken;
            ++walked;
            Vertex* next = edge->otherVertex(from);
            const Array<int>& around = edgesAt[next->number];
            // Only the current edge meets here, so around[1] would not exist.
            if (around.count == 1)
                break;
            // For A-B, B-C, C-A the walk starts at edge 2 and takes 2, 0, 1, then meets 2 again
            // and stops. Where three or more edges meet, just the first two are considered; the
            // others wait for a later start.
            current = around[0] == current ? around[1] : around[0];
            from = next;
        }
        return walked;
    }

    Array<Edge*>& edges;
    Array<Vertex*> vertices;
    Array<Array<int>> edgesAt;
};

} // namespace

void orderEdgesIntoChains(Array<Edge*>& edges)
{
    ChainOrdering(edges).run();
}
