// The check Save runs before writing over the scene's file: what the file's
// format would lose, on one unmapped shape of a million quads (no texture
// pairs, creases, holes or materials, so no walk ends early). The check
// looks only for what the target's format cannot keep; the peer is the
// walk that looks for every part whatever the format, then masks off what
// the format keeps, as the check did before it looked per format.
//   BM_SaveCheckEveryPart: the peer, for a .vnb file
//   BM_SaveCheck/vnb, /obj, /3ds, /dxf: the check for each target
#include "BenchGrid.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneParts.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGridSide = 1000;

SceneController& unmappedScene()
{
    static SceneController* controller = [] {
        auto* made = new SceneController(nullptr);
        Shape* shape = ObjectPool<Shape>::create();
        addGrid(*shape, kGridSide);
        shape->buildEdgesFromFaces();
        made->objectManager().addShape(shape);
        return made;
    }();
    return *controller;
}

void BM_SaveCheckEveryPart(benchmark::State& state)
{
    const SceneObjectManager& objects = unmappedScene().objectManager();
    for (auto _ : state) {
        // A scene file keeps every part, so the peer's answer is empty too.
        const String lost = scenePartNames(scenePartsOf(objects, false, nullptr, kEveryScenePart) & ~kEveryScenePart);
        benchmark::DoNotOptimize(lost.c_str());
    }
    state.counters["faces"] = double(kGridSide) * kGridSide;
}
BENCHMARK(BM_SaveCheckEveryPart)->Unit(benchmark::kMicrosecond);

void BM_SaveCheck(benchmark::State& state, const char* path)
{
    const ManagerTable& managers = unmappedScene().managerTable();
    for (auto _ : state) {
        const String lost = unkeptBySaving(path, managers, false);
        benchmark::DoNotOptimize(lost.c_str());
    }
    state.counters["faces"] = double(kGridSide) * kGridSide;
}
BENCHMARK_CAPTURE(BM_SaveCheck, vnb, "scene.vnb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveCheck, obj, "scene.obj")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveCheck, 3ds, "scene.3ds")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveCheck, dxf, "scene.dxf")->Unit(benchmark::kMicrosecond);

} // namespace
