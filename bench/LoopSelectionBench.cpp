// Select Loop and Select Ring on a big quad grid: the path from one end of
// the middle row to the other, and the whole loops, rings and face strips
// through every tenth row. Each query also passes the whole mesh once to
// keep its own elements, so the time per grid face must stay flat as n grows.
// Then a click that selects one face or one vertex in place of another, run
// once in a fresh process as the command a click runs, on a million quads
// against the same click on a sixteenth of them: it must cost what it touches.
#include "BenchGrid.h"
#include "ColdProcess.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWholeEvery = 10; // rows between the seeds of the whole walks

// An n x n grid with its edges, kept for every run of one size: the walks
// only overwrite marks.
struct WalkGrid {
    InnerShape* mesh = nullptr;
    int n = 0;

    explicit WalkGrid(int size)
        : mesh(ObjectPool<InnerShape>::create())
        , n(size)
    {
        addGrid(*mesh, n);
        mesh->buildEdgesFromFaces();
    }
    ~WalkGrid() { mesh->recycle(); }

    Vertex* vertex(int column, int row) const { return mesh->vertices[row * (n + 1) + column]; }
    Edge* rowEdge(int column, int row) const { return mesh->findEdge(vertex(column, row), vertex(column + 1, row)); }
    Edge* columnEdge(int column, int row) const
    {
        return mesh->findEdge(vertex(column, row), vertex(column, row + 1));
    }
    Face* face(int column, int row) const { return mesh->faces[row * n + column]; }
};

enum Walk { kEdgeLoop, kEdgeRing, kFaceLoop };

template <class T> Array<T*> pair(T* a, T* b)
{
    Array<T*> list;
    list.append(a);
    list.append(b);
    return list;
}

void BM_PathAcross(benchmark::State& state, Walk walk)
{
    const WalkGrid grid(static_cast<int>(state.range(0)));
    const int n = grid.n;
    const int middle = n / 2;
    const Array<Edge*> loopEnds = pair(grid.rowEdge(0, middle), grid.rowEdge(n - 1, middle));
    const Array<Edge*> ringEnds = pair(grid.columnEdge(n, middle), grid.columnEdge(0, middle));
    const Array<Face*> stripEnds = pair(grid.face(n - 1, middle), grid.face(0, middle));
    int found = 0;
    for (auto _ : state) {
        Array<Edge*> edges;
        Array<Face*> faces;
        if (walk == kEdgeLoop)
            grid.mesh->edgeLoopFromEdges(loopEnds, edges, false);
        else if (walk == kEdgeRing)
            grid.mesh->edgeRingFromEdges(ringEnds, edges, false);
        else
            grid.mesh->faceLoopFromFaces(stripEnds, faces, false);
        found = edges.count + faces.count;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["found"] = found;
}

void BM_WholeThroughRows(benchmark::State& state, Walk walk)
{
    const WalkGrid grid(static_cast<int>(state.range(0)));
    const int n = grid.n;
    Array<Edge*> seedEdges;
    Array<Face*> seedFaces;
    for (int row = kWholeEvery / 2; row < n; row += kWholeEvery) {
        seedEdges.append(walk == kEdgeLoop ? grid.rowEdge(n / 2, row) : grid.columnEdge(n / 2, row));
        seedFaces.append(grid.face(n / 2, row));
        seedFaces.append(grid.face(n / 2 + 1, row));
    }
    int found = 0;
    for (auto _ : state) {
        Array<Edge*> edges;
        Array<Face*> faces;
        if (walk == kEdgeLoop)
            grid.mesh->wholeEdgeLoops(seedEdges, edges);
        else if (walk == kEdgeRing)
            grid.mesh->wholeEdgeRings(seedEdges, edges);
        else
            grid.mesh->wholeFaceLoops(seedFaces, faces);
        found = edges.count + faces.count;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["found"] = found;
}

// A grid with its edges in a scene, one element of the mode selected and
// another under the cursor: the click then selects the hovered one anew,
// as the mouse's selection command does with what the hover found.
cold_process::ColdWork preparedClick(int n, int mode)
{
    auto controller = std::make_shared<SceneController>(nullptr);
    Shape* shape = ObjectPool<Shape>::create();
    addGrid(*shape, n);
    shape->buildEdgesFromFaces();
    shape->renewNormals();
    controller->objectManager().addShape(shape);
    SceneSelectionManager& selection = controller->selectionManager();
    selection.setSelectionMode(mode);
    const int middle = (n / 2) * (n + 1) + n / 2;
    Array<Geometry*> first;
    first.append(mode == kFaceMode ? static_cast<Geometry*>(shape->faces[middle - n / 2])
                                   : shape->vertices[middle]);
    selection.replaceSelection(first);
    selection.hover().set(shape,
        mode == kFaceMode ? static_cast<Geometry*>(shape->faces[middle - n / 2 + 1]) : shape->vertices[middle + 1]);
    return [controller, &selection] {
        controller->runCommand(commandNumber(Command::SelectVisibleNew), String(), kPhaseDirect, 0, 0);
        return selection.selectedFaces().count + selection.selectedVertices().count;
    };
}

void registerClicks()
{
    constexpr int kSide = 1000;
    constexpr int kSixteenthSide = kSide / 4;
    for (int mode : { kFaceMode, kVertexMode }) {
        const std::string kind = mode == kFaceMode ? "Face" : "Vertex";
        cold_process::registerColdRatio("Click" + kind + "VsSixteenth",
            { "Click" + kind + "/1000", [mode] { return preparedClick(kSide, mode); } },
            { "Click" + kind + "/250", [mode] { return preparedClick(kSixteenthSide, mode); } }, 5);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_PathAcross, EdgeLoop, kEdgeLoop)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathAcross, EdgeRing, kEdgeRing)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathAcross, FaceLoop, kFaceLoop)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeThroughRows, EdgeLoop, kEdgeLoop)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeThroughRows, EdgeRing, kEdgeRing)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeThroughRows, FaceLoop, kFaceLoop)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    registerClicks();
    return cold_process::runMain(argc, argv);
}
