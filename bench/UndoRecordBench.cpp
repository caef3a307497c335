// What two kinds of undo step keep and cost, through the dispatcher as a
// user runs them: amounts typed or dragged under an active tool (Shell on
// a 150 x 150 grid, 300 amounts as a 600-pixel drag on a number field
// applies them, then one Undo of the whole step), and Reverse Normals of
// a million selected faces at level 0, step after step. Counters: resident
// and heap growth (what the history keeps), the Undo's seconds, and per
// Reverse step its growth; the timed loop is one amount or one Reverse.
#include "BenchGrid.h"
#include "ColdProcess.h"

#include "core/CoreSettings.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>

namespace {

double residentMegabytes()
{
    return double(cold_process::residentKilobytesNow()) / 1024.0;
}

// Bytes the heap hands out now, whatever it keeps mapped besides.
double heapMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// One side x side grid in a scene, selected whole in the given mode.
struct GridScene {
    std::unique_ptr<SceneController> controller = std::make_unique<SceneController>(nullptr);
    Shape* grid = ObjectPool<Shape>::create();

    GridScene(int side, int mode)
    {
        coreSettings().undoLevelLimit = 100;
        // The tools reach the scene through the table a started program gives them.
        controller->toolManager().initialize();
        addGrid(*grid, side);
        grid->buildEdgesFromFaces();
        grid->renewNormals();
        controller->objectManager().addShape(grid);
        SceneSelectionManager& selection = controller->selectionManager();
        selection.setSelectionMode(mode);
        selection.clearSelection();
        run(Command::SelectAll);
    }

    void run(Command command) { controller->runCommand(commandNumber(command), String(), 0, 0, 0); }
};

double secondsOf(GridScene& scene, Command command)
{
    const auto start = std::chrono::steady_clock::now();
    scene.run(command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ShellAmountsOnAGrid(benchmark::State& state)
{
    GridScene scene(150, kObjectMode);
    PrefItem* amount = scene.controller->findPrefItem(groupNumber(SettingsGroup::Shell), "Default Amount");
    amount->setFloatValue(0.1f);
    scene.run(Command::Shell);
    const double resident = residentMegabytes();
    const double heap = heapMegabytes();
    int applied = 0;
    for (auto _ : state) {
        amount->setFloatValue(0.1f + 0.001f * float(++applied));
        scene.run(Command::ApplyShell);
    }
    state.counters["faces"] = double(scene.grid->faces.count);
    state.counters["addedResidentMB"] = residentMegabytes() - resident;
    state.counters["addedHeapMB"] = heapMegabytes() - heap;
    state.counters["undoSeconds"] = secondsOf(scene, Command::Undo);
}
BENCHMARK(ShellAmountsOnAGrid)->Iterations(300)->Unit(benchmark::kMillisecond);

// The first Reverse fills the pools a step's work reuses; the steps after
// it show what each keeps.
void ReverseNormalsOfAMillionFaces(benchmark::State& state)
{
    GridScene scene(1000, kFaceMode);
    scene.run(Command::ReverseNormals);
    const double resident = residentMegabytes();
    const double heap = heapMegabytes();
    int steps = 0;
    for (auto _ : state) {
        scene.run(Command::ReverseNormals);
        ++steps;
    }
    state.counters["faces"] = double(scene.grid->faces.count);
    state.counters["residentPerStepMB"] = (residentMegabytes() - resident) / steps;
    state.counters["heapPerStepMB"] = (heapMegabytes() - heap) / steps;
    state.counters["undoSeconds"] = secondsOf(scene, Command::Undo);
}
BENCHMARK(ReverseNormalsOfAMillionFaces)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace
