// The first drag on a freshly built shape: a 1000 x 1000 quad grid (1M
// quads) made as a reader makes a mesh (faces, edges, normals), added to a
// scene, shown at level 0 or 1, flat or smooth shaded. One vertex is
// selected in vertex mode (which fills the move manipulator's context), the
// drag starts (its undo record and capture) and takes its first step: what
// a user waits for between the click and the first frame that follows the
// mouse. Nothing that the shape builds lazily exists before the timing.
// The later steps of the same drag are timed apart: they should cost what
// the first one costs once its region is known, whatever the mesh size.
//
// Counters: select, start and firstStep give the three parts of the first
// drag in milliseconds (their sum is the time); select holds the selection's
// own rebuild (a pass over the selected flags of every vertex) besides the
// context's fill. build gives the untimed making of the scene: what a drag
// no longer pays may be paid there.
#include "BenchGrid.h"
#include "core/Vertex.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kGrid = 1000;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A scene holding one freshly built grid at the level and shading asked.
struct DragScene {
    DragScene(int level, int shading)
        : controller(nullptr)
    {
        shape = ObjectPool<Shape>::create();
        addGrid(*shape, kGrid);
        shape->buildEdgesFromFaces();
        shape->renewPositionsAndNormals();
        shape->setShadingMode(shading);
        shape->setLevel(level);
        controller.objectManager().addShape(shape);
        controller.selectionManager().setSelectionMode(kVertexMode);
    }
    ~DragScene()
    {
        Array<Shape*> list;
        list.append(shape);
        controller.objectManager().removeShapes(list, true);
    }

    // Selects the vertex in the middle of the grid.
    void select()
    {
        Array<Geometry*> chosen;
        chosen.append(shape->vertices[(kGrid / 2) * (kGrid + 1) + kGrid / 2]);
        controller.selectionManager().selectElements(chosen);
    }
    // What the move manipulator does when the mouse first moves with a
    // handle pressed, then each step of the drag.
    void start() { controller.toolManager().recordMoveUndoAndUpdate(false); }
    void step(int count)
    {
        const float lift = 0.01f * float(count % 7 + 1);
        controller.toolManager().manipulationContext().translateFromStart(Point3D(0, 0, lift));
        benchmark::DoNotOptimize(shape->vertices[0]->normal[2]);
    }

    SceneController controller;
    Shape* shape = nullptr;
};

void BM_FirstDrag(benchmark::State& state)
{
    const int level = int(state.range(0));
    const int shading = int(state.range(1));
    double build = 0, select = 0, start = 0, firstStep = 0;
    for (auto _ : state) {
        const Clock::time_point building = Clock::now();
        DragScene scene(level, shading);
        build += millisecondsSince(building);
        const Clock::time_point began = Clock::now();
        scene.select();
        const double selected = millisecondsSince(began);
        scene.start();
        const double started = millisecondsSince(began);
        scene.step(1);
        const double stepped = millisecondsSince(began);
        state.SetIterationTime(stepped / 1000);
        select += selected;
        start += started - selected;
        firstStep += stepped - started;
    }
    const double iterations = double(state.iterations());
    state.counters["build"] = build / iterations;
    state.counters["select"] = select / iterations;
    state.counters["start"] = start / iterations;
    state.counters["firstStep"] = firstStep / iterations;
}

void BM_LaterSteps(benchmark::State& state)
{
    DragScene scene(int(state.range(0)), int(state.range(1)));
    scene.select();
    scene.start();
    scene.step(0);
    int count = 0;
    for (auto _ : state)
        scene.step(++count);
}

} // namespace

BENCHMARK(BM_FirstDrag)
    ->ArgNames({ "level", "shading" })
    ->Args({ 0, kShadeFlat })
    ->Args({ 0, kShadeSmooth })
    ->Args({ 1, kShadeFastSmooth })
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterSteps)
    ->ArgNames({ "level", "shading" })
    ->Args({ 0, kShadeFlat })
    ->Args({ 0, kShadeSmooth })
    ->Args({ 1, kShadeFastSmooth })
    ->Unit(benchmark::kMillisecond);
