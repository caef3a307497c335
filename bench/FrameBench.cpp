// Frames of the four-view layout over a shape shown on a level of a million
// faces, per shading mode, and the colour-ID pick buffer on the same scene:
// its render after a scene change and a point query. Runs in a GLUT window
// of its own under xvfb-run; a software rasteriser gives relative figures only.
#include "BenchFiles.h"
#include "BenchGLWindow.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "display/SceneDisplayManager.h"
#include "scenecore/DocumentsFolder.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "support/ShapeLevelsAccess.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWindowSide = 512;
constexpr int kBaseSide = 250; // 250 x 250 base quads; level 2 holds 16 times as many
constexpr int kLevel = 2;

class BenchWindow : public VantoApplicationWindow {
public:
    void windowSize(int& w, int& h) override
    {
        w = kWindowSide;
        h = kWindowSide;
    }
};

String benchDocuments()
{
    static const std::string documents = benchFile("documents");
    return String(documents.c_str());
}

struct BenchScene {
    BenchWindow window;
    SceneController* controller = nullptr;
    Shape* shape = nullptr;
};

// A started controller in the four-view layout with the heavy shape, made once.
BenchScene& benchScene()
{
    static BenchScene* scene = [] {
        makeBenchWindow("FrameBench", 1);
        setDocumentsFolderHook(benchDocuments);
        auto* built = new BenchScene;
        built->controller = new SceneController(&built->window);
        built->controller->initialize();
        Shape* shape = ObjectPool<Shape>::create();
        const int n = kBaseSide + 1;
        const float step = 10.0f / kBaseSide;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                shape->addVertex(ObjectPool<Vertex>::create(x * step - 5, 0.0f, y * step - 5));
        auto at = [&](int x, int y) { return shape->vertices[y * n + x]; };
        for (int y = 0; y < kBaseSide; ++y)
            for (int x = 0; x < kBaseSide; ++x)
                shape->addFace(ObjectPool<Face>::create(at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y)));
        shape->buildEdgesFromFaces();
        shape->renewNormals();
        shape->setLevel(kLevel);
        built->controller->objectManager().addShape(shape);
        built->controller->displayManager().setLayout(1);
        built->shape = shape;
        return built;
    }();
    makeBenchWindow("FrameBench", 1);
    return *scene;
}

void timeFrame(benchmark::State& state, int mode)
{
    BenchScene& scene = benchScene();
    scene.shape->setShadingMode(mode);
    for (auto _ : state) {
        scene.controller->paint();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * levelsOf(*scene.shape).levelFaceCount(scene.shape->currentLevel()));
}

// The pick buffer's render after a scene change, in the selection mode given.
void timePickRender(benchmark::State& state, int selectionMode)
{
    BenchScene& scene = benchScene();
    scene.shape->setShadingMode(kShadeFlat);
    scene.controller->selectionManager().setSelectionMode(selectionMode);
    SceneDisplayManager& display = scene.controller->displayManager();
    for (auto _ : state) {
        display.onSceneChanged();
        glFinish();
    }
    scene.controller->selectionManager().setSelectionMode(kObjectMode);
}

void BM_PickPointQuery(benchmark::State& state)
{
    BenchScene& scene = benchScene();
    SceneDisplayManager& display = scene.controller->displayManager();
    scene.controller->selectionManager().setSelectionMode(kFaceMode);
    display.onSceneChanged();
    int x = 0;
    for (auto _ : state) {
        Geometry* element = nullptr;
        Shape* shape = nullptr;
        display.pickElementAt(64 + (x++ & 63), 384, element, shape);
        benchmark::DoNotOptimize(element);
    }
    scene.controller->selectionManager().setSelectionMode(kObjectMode);
}

} // namespace

BENCHMARK_CAPTURE(timeFrame, Flat, kShadeFlat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timeFrame, Smooth, kShadeSmooth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timeFrame, FastSmooth, kShadeFastSmooth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timeFrame, Ghosted, kShadeGhosted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timeFrame, Wireframe, kShadeWireframe)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timePickRender, Objects, kObjectMode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(timePickRender, Faces, kFaceMode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PickPointQuery);
