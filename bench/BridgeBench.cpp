// Bridging the border loops of two big grids. The band adds one quad per
// loop edge; its cost must be those quads plus one pass over the mesh, not
// a pass over the mesh per quad.
#include "BenchGrid.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <benchmark/benchmark.h>

namespace {

// Two n x n grids one apart in z, the lower one turned to face down: their
// border loops have 4n edges each, and the mesh 2n^2 faces.
void buildStackedGrids(InnerShape& mesh, int n)
{
    addGrid(mesh, n);
    for (Face* face : mesh.faces)
        face->reverse();
    InnerShape upper;
    addGrid(upper, n);
    for (Vertex* vertex : upper.vertices)
        vertex->z = 1;
    mesh.vertices.appendAll(upper.vertices);
    mesh.faces.appendAll(upper.faces);
    upper.vertices.clear();
    upper.faces.clear();
}

void BM_BridgeLoops(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        buildStackedGrids(*mesh, n);
        mesh->buildEdgesFromFaces();
        mesh->renewNormals();
        Array<Edge*> border;
        for (Edge* edge : mesh->edges)
            if (edge->faces.count == 1)
                border.append(edge);
        state.ResumeTiming();
        const bool bridged = mesh->bridgeEdges(border);
        benchmark::DoNotOptimize(bridged);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
    state.counters["loopEdges"] = 4 * n;
    state.counters["faces"] = 2.0 * n * n;
}

} // namespace

// Loops of 200 and 800 edges; the second in a mesh of 80k faces.
BENCHMARK(BM_BridgeLoops)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
