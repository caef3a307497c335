// Key sort of pointer arrays: random keys against all-equal keys, which a
// plain two-way partition would make quadratic.
#include "core/Array.h"
#include "core/Geometry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void sortKeys(benchmark::State& state, bool allEqual)
{
    const int n = static_cast<int>(state.range(0));
    // Sized once and never resized, since the lists below hold addresses into it.
    std::vector<Geometry> objects(static_cast<size_t>(n));
    // The fixed seed repeats the same random keys on each call, so runs compare.
    std::srand(1);
    for (Geometry& object : objects)
        object.key = allEqual ? 7 : std::rand();
    for (auto _ : state) {
        // Each iteration refills the list in object order, untimed; otherwise later iterations
        // would sort an already sorted list.
        state.PauseTiming();
        Array<Geometry*> list(n);
        for (Geometry& object : objects)
            list.append(&object);
        state.ResumeTiming();
        list.sortByKey();
        benchmark::DoNotOptimize(list.items);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortRandomKeys(benchmark::State& state) { sortKeys(state, false); }
void BM_SortEqualKeys(benchmark::State& state) { sortKeys(state, true); }

} // namespace

BENCHMARK(BM_SortRandomKeys)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
// 1 << 20 is 1,048,576 keys; quadratic work would mean about 5.5e11 comparisons (n * n / 2).
BENCHMARK(BM_SortEqualKeys)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
