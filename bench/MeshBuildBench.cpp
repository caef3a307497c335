// Edge building followed by a whole normal update on n x n quad grids: the
// time per face must stay flat from 100k to 1M faces. Run one size per
// process (--benchmark_filter) to read its peak memory: the counters give
// the resident-set high-water mark before the grid, after the grid's
// vertices and faces, and after the edges and normals.
#include "BenchGrid.h"
#include "PeakMemory.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <benchmark/benchmark.h>


namespace {

void BM_BuildEdgesAndNormals(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double before = peakResidentMegabytes();
    double afterGrid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        mesh->setShadingMode(kShadeSmooth);
        addGrid(*mesh, n);
        if (afterGrid == 0) // later iterations reuse the pooled elements
            afterGrid = peakResidentMegabytes();
        state.ResumeTiming();
        mesh->buildEdgesFromFaces();
        mesh->updateNormals(true, false, -1);
        benchmark::DoNotOptimize(mesh->edges.count);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["faces"] = double(n) * n;
    state.counters["rssBeforeMB"] = before;
    state.counters["rssGridMB"] = afterGrid;
    state.counters["rssPeakMB"] = peakResidentMegabytes();
}

} // namespace

BENCHMARK(BM_BuildEdgesAndNormals)->Arg(317)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
