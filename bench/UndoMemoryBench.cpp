// One-face edits of a 1000 x 1000 quad grid as whole commands: the undo
// record built before the edit, the edit in its topology scope (levels and
// normals follow it), and the record taken into the history, as
// SceneCommandManager::editGeometry runs them. Counters: resident growth
// of the history per step after 100 deletions, the elements each step's
// record holds, and the mesh itself.
#include "BenchGrid.h"

#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/TopologyEdit.h"
#include "scenecore/GeometryRegion.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kSide = 1000;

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

void buildGrid(Shape& grid)
{
    addGrid(grid, kSide);
    grid.buildEdgesFromFaces();
    grid.renumberElements();
}

Array<Face*> faceOfStep(const Shape& grid, int step)
{
    Array<Face*> one;
    one.append(grid.faces[(step * 7919) % grid.faces.count]);
    return one;
}

// Answers the elements the step's record holds.
int deleteFaceCommand(Shape& grid, UndoHistory& history, int step)
{
    const Array<Face*> one = faceOfStep(grid, step);
    const Array<Geometry*> touched = facesElseEdges(one, Array<Edge*>());
    auto* record = new URChangeGeometry(grid, true, touched);
    DroppedElements dropped;
    {
        TopologyEdit topology(grid);
        topology.touches(touched);
        grid.deleteFaces(one, &dropped);
    }
    history.recordCommand(record);
    record->recycleMadeAndDropped(dropped);
    return record->heldCount();
}

// Extrusion runs its own topology scope, as the Extrude command asks.
void extrudeFaceCommand(Shape& grid, UndoHistory& history, int step)
{
    const Array<Face*> one = faceOfStep(grid, step);
    auto* record = new URChangeGeometry(grid, true, facesElseEdges(one, Array<Edge*>()));
    grid.extrudeFacesTogether(one);
    history.recordCommand(record);
}

template <class Command> void timeOneFaceCommands(benchmark::State& state, Command command)
{
    coreSettings().undoLevelLimit = 1000;
    Shape grid;
    buildGrid(grid);
    UndoHistory history;
    int step = 0;
    for (auto _ : state)
        command(grid, history, ++step);
    state.counters["baseFaces"] = double(grid.faces.count);
}

void DeleteOneFaceOfAMillion(benchmark::State& state)
{
    timeOneFaceCommands(state, deleteFaceCommand);
}
BENCHMARK(DeleteOneFaceOfAMillion)->Iterations(20)->Unit(benchmark::kMillisecond);

void ExtrudeOneFaceOfAMillion(benchmark::State& state)
{
    timeOneFaceCommands(state, extrudeFaceCommand);
}
BENCHMARK(ExtrudeOneFaceOfAMillion)->Iterations(20)->Unit(benchmark::kMillisecond);

void OneFaceEditsOfAMillionFaces(benchmark::State& state)
{
    constexpr int kEdits = 100;
    coreSettings().undoLevelLimit = kEdits + 1;
    const double empty = residentMegabytes();
    Shape grid;
    buildGrid(grid);
    const double meshed = residentMegabytes();
    double growth = 0;
    double held = 0;
    for (auto _ : state) {
        UndoHistory history;
        const double before = residentMegabytes();
        for (int i = 0; i < kEdits; ++i)
            held += deleteFaceCommand(grid, history, i);
        growth = residentMegabytes() - before;
        state.PauseTiming();
        while (history.undoCount() > 0)
            history.undoLast();
        state.ResumeTiming();
    }
    state.counters["meshMB"] = meshed - empty;
    state.counters["growthPerStepMB"] = growth / kEdits;
    state.counters["heldPerStep"] = held / kEdits;
}
BENCHMARK(OneFaceEditsOfAMillionFaces)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
