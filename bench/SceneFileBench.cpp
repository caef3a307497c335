// Saving and opening a binary scene file holding one shape of a million
// quads shown at subdivision level 1, every level-1 vertex displaced (so the
// file carries four million displacement entries and opening rebuilds the
// level). Seconds per save and per open, the file's size, and peak memory.
//
// The pools never give memory back, so run each case in its own process to
// read its own peak; the open has its file built and saved by a child
// process, so its peak holds the open alone:
//   SceneFileBench --benchmark_filter=BM_SaveScene
//   SceneFileBench --benchmark_filter=BM_OpenScene
// BM_SaveThenOpen times a save and an open of what it saved in turn in one
// process, both warm after the first iteration, for the ratio open / save
// from the same run; its peak holds the saved and the opened scene at once.
//
// BM_ColdOpenVsSave runs File > Save and File > Open of the scene (the
// application's own routes, messages and all), each once in a fresh
// process with the program's own allocator settings, and prints open over
// save; the open's file is saved by a process of its own first.
#include "BenchFiles.h"
#include "BenchGrid.h"
#include "ColdProcess.h"
#include "PeakMemory.h"
#include "formats/SceneFileBinary.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneFiles.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/ShapeLevelsAccess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kGridSide = 1000;
const std::string kScenePath = benchFile("scene.vnb");

void buildScene(SceneController& controller)
{
    Shape* shape = ObjectPool<Shape>::create();
    addGrid(*shape, kGridSide);
    shape->buildEdgesFromFaces();
    shape->setShadingMode(kShadeSmooth);
    shape->setLevel(1);
    for (int i = 0; i < levelsOf(*shape).levelVertexCount(1); ++i)
        shape->setLevelDisplacement(1, i, Point3D(0, 0, 0.001f * float(i % 7)));
    controller.objectManager().addShape(shape);
}

double fileMegabytes()
{
    struct stat status;
    return stat(kScenePath.c_str(), &status) == 0 ? double(status.st_size) / (1024.0 * 1024.0) : 0;
}

bool saveSceneInChild()
{
    const pid_t child = fork();
    if (child == 0) {
        SceneController controller(nullptr);
        buildScene(controller);
        _exit(exportFile(kScenePath.c_str(), controller.managerTable(), false) == ExportProblem::None ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SaveScene(benchmark::State& state)
{
    SceneController controller(nullptr);
    buildScene(controller);
    const double built = peakResidentMegabytes();
    for (auto _ : state)
        if (exportFile(kScenePath.c_str(), controller.managerTable(), false) != ExportProblem::None)
            state.SkipWithError("the scene could not be saved");
    state.counters["fileMB"] = fileMegabytes();
    state.counters["rssSceneMB"] = built;
    state.counters["rssPeakMB"] = peakResidentMegabytes();
}

void BM_OpenScene(benchmark::State& state)
{
    if (!saveSceneInChild()) {
        state.SkipWithError("the scene could not be saved");
        return;
    }
    SceneController controller(nullptr);
    const double before = peakResidentMegabytes();
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        controller.objectManager().clearScene();
        state.ResumeTiming();
        if (!readBinaryScene(kScenePath.c_str(), controller.managerTable()))
            state.SkipWithError("the scene could not be opened");
        faces = controller.objectManager().allShapesList().count > 0
            ? levelsOf(*controller.objectManager().allShapesList()[0]).levelFaceCount(1)
            : 0;
    }
    state.counters["levelFaces"] = faces;
    state.counters["fileMB"] = fileMegabytes();
    state.counters["rssBeforeMB"] = before;
    state.counters["rssPeakMB"] = peakResidentMegabytes();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveThenOpen(benchmark::State& state)
{
    SceneController saved(nullptr);
    buildScene(saved);
    SceneController opened(nullptr);
    double saveSeconds = 0;
    double openSeconds = 0;
    for (auto _ : state) {
        opened.objectManager().clearScene();
        const auto saveStart = std::chrono::steady_clock::now();
        if (exportFile(kScenePath.c_str(), saved.managerTable(), false) != ExportProblem::None)
            state.SkipWithError("the scene could not be saved");
        const double save = secondsSince(saveStart);
        const auto openStart = std::chrono::steady_clock::now();
        if (!readBinaryScene(kScenePath.c_str(), opened.managerTable()))
            state.SkipWithError("the scene could not be opened");
        const double open = secondsSince(openStart);
        state.SetIterationTime(save + open);
        saveSeconds += save;
        openSeconds += open;
    }
    state.counters["saveMs"] = benchmark::Counter(1000 * saveSeconds, benchmark::Counter::kAvgIterations);
    state.counters["openMs"] = benchmark::Counter(1000 * openSeconds, benchmark::Counter::kAvgIterations);
    state.counters["openPerSave"] = saveSeconds > 0 ? openSeconds / saveSeconds : 0;
    state.counters["rssPeakMB"] = peakResidentMegabytes();
}

int levelFacesOf(SceneController& controller)
{
    const Array<Shape*>& shapes = controller.objectManager().allShapesList();
    return shapes.count > 0 ? levelsOf(*shapes[0]).levelFaceCount(1) : 0;
}

void registerCases()
{
    benchmark::RegisterBenchmark("BM_SaveScene", BM_SaveScene)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_OpenScene", BM_OpenScene)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_SaveThenOpen", BM_SaveThenOpen)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseManualTime();
    cold_process::addColdCase("SaveScene", [] {
        auto* controller = new SceneController(nullptr);
        buildScene(*controller);
        return cold_process::ColdWork([controller] {
            SaveOptions options;
            options.addToRecent = false;
            return controller->applicationManager().sceneDocument().saveScene(String(kScenePath.c_str()), options)
                ? levelFacesOf(*controller)
                : 0;
        });
    });
    cold_process::addColdCase("OpenScene", [] {
        auto* controller = new SceneController(nullptr);
        if (!saveSceneInChild())
            return cold_process::ColdWork([] { return 0; });
        return cold_process::ColdWork([controller] {
            return controller->applicationManager().sceneDocument().openScene(String(kScenePath.c_str()), false)
                ? levelFacesOf(*controller)
                : 0;
        });
    });
    cold_process::registerColdComparison("OpenVsSave", "OpenScene", "SaveScene", 3);
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
