// Memory the edit history holds for one-face edits of a large mesh: each
// geometry undo step keeps the shape's three element pointer arrays, so it
// grows with the mesh, not with the edit. Counters: resident growth per
// step after 100 edits of a 1000 x 1000 quad grid, and the mesh itself.
#include "BenchGrid.h"

#include "core/CoreSettings.h"
#include "core/Face.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMegabytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void OneFaceEditsOfAMillionFaces(benchmark::State& state)
{
    constexpr int kSide = 1000;
    constexpr int kEdits = 100;
    coreSettings().undoLevelLimit = kEdits + 1;
    const double empty = residentMegabytes();
    Shape grid;
    addGrid(grid, kSide);
    grid.buildEdgesFromFaces();
    grid.renumberElements();
    const double meshed = residentMegabytes();
    double growth = 0;
    for (auto _ : state) {
        UndoHistory history;
        const double before = residentMegabytes();
        for (int i = 0; i < kEdits; ++i) {
            auto* record = new URChangeGeometry(grid, true);
            Array<Face*> one;
            one.append(grid.faces[(i * 7919) % grid.faces.count]);
            DroppedElements dropped;
            grid.deleteFaces(one, &dropped);
            history.recordCommand(record);
        }
        growth = residentMegabytes() - before;
        state.PauseTiming();
        while (history.undoCount() > 0)
            history.undoLast();
        state.ResumeTiming();
    }
    state.counters["meshMB"] = meshed - empty;
    state.counters["growthPerStepMB"] = growth / kEdits;
}
BENCHMARK(OneFaceEditsOfAMillionFaces)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
