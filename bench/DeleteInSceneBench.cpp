// One face or one vertex deleted through the dispatcher at level 0, in
// scenes of 1000 x 1000 grids: a Delete must cost what it removes, whatever
// the size of its mesh and however many objects share the scene. Counters:
// the resident growth per step (what the history keeps) and the faces of
// the scene. Instructions per Delete: run under callgrind with
//   --collect-atstart=no --toggle-collect='*measuredDelete*'
// (the bench switches instrumentation on only around its Deletes).
#include "BenchGrid.h"
#include "ColdProcess.h"

#include "core/CoreSettings.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSide = 1000;
constexpr int kDeletes = 10;

// Elements round the middle of the first grid, each step's far enough from
// the others that every Delete meets a grid as a file read leaves it.
Geometry* elementOfStep(const Shape& grid, int mode, int step)
{
    const int row = kSide / 2 - 30 + 3 * step;
    const int column = kSide / 2 - 300 + 60 * (step % 10);
    if (mode == kVertexMode)
        return grid.vertices[row * (kSide + 1) + column];
    return grid.faces[row * kSide + column];
}

struct GridScene {
    std::unique_ptr<SceneController> controller = std::make_unique<SceneController>(nullptr);
    Array<Geometry*> targets;
    int mode;

    GridScene(int objects, int selectionMode)
        : mode(selectionMode)
    {
        coreSettings().undoLevelLimit = kDeletes + 2;
        for (int i = 0; i < objects; ++i) {
            Shape* grid = ObjectPool<Shape>::create();
            addGrid(*grid, kSide);
            grid->buildEdgesFromFaces();
            grid->renewNormals();
            controller->objectManager().addShape(grid);
        }
        const Shape& first = *controller->objectManager().shapes3D()[0];
        for (int step = 0; step <= kDeletes; ++step)
            targets.append(elementOfStep(first, mode, step));
        controller->selectionManager().setSelectionMode(mode);
    }

    void select(int step)
    {
        Array<Geometry*> one;
        one.append(targets[step]);
        controller->selectionManager().replaceSelection(one);
    }
};

void deleteSelected(SceneController& controller)
{
    controller.runCommand(commandNumber(Command::Delete), String(), 0, 0, 0);
}

// The Deletes measured, apart for callgrind to count.
[[gnu::noinline]] void measuredDelete(SceneController& controller)
{
    deleteSelected(controller);
}

// The first Delete, outside the measure, finds the pools and the
// history as a session leaves them after its first edit.
void deleteOneElement(benchmark::State& state, int mode)
{
    const int objects = int(state.range(0));
    GridScene scene(objects, mode);
    scene.select(kDeletes);
    deleteSelected(*scene.controller);
    int step = 0;
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.select(step++);
        const long before = cold_process::residentKilobytesNow();
        state.ResumeTiming();
        measuredDelete(*scene.controller);
        state.PauseTiming();
        growth += double(cold_process::residentKilobytesNow() - before) / 1024.0;
        state.ResumeTiming();
    }
    state.counters["growthPerStepMB"] = growth / double(step);
    state.counters["sceneFaces"] = double(objects) * kSide * kSide;
}

void DeleteOneFace(benchmark::State& state)
{
    deleteOneElement(state, kFaceMode);
}

void DeleteOneVertex(benchmark::State& state)
{
    deleteOneElement(state, kVertexMode);
}

} // namespace

BENCHMARK(DeleteOneFace)->Arg(1)->Arg(4)->Iterations(kDeletes)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteOneVertex)->Arg(1)->Iterations(kDeletes)->Unit(benchmark::kMillisecond);
