// Deleting vertices and filling holes on big quad grids. The time per face
// (deleting) and per hole edge (filling) must stay flat as the sizes grow.
// The Fill Hole command also runs once in a fresh process on the 2000-edge
// hole in a million faces, against the same hole in a sixteenth of them.
#include "BenchGrid.h"
#include "ColdProcess.h"
#include "core/FillHoles.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

Vertex* gridVertex(const InnerShape& mesh, int n, int column, int row)
{
    return mesh.vertices[row * (n + 1) + column];
}

// The grid's vertices to delete: a tenth of them, either scattered (every
// third vertex of every third row, each merging four quads) or as one
// block in the middle (merging into one face that grows with every merge).
void chooseVertices(const InnerShape& mesh, int n, bool block, Array<Vertex*>& out)
{
    if (block) {
        const int side = static_cast<int>(n * 0.316);
        const int first = (n - side) / 2;
        for (int row = first; row < first + side; ++row)
            for (int column = first; column < first + side; ++column)
                out.append(gridVertex(mesh, n, column, row));
        return;
    }
    for (int row = 1; row < n; row += 3)
        for (int column = 1; column < n; column += 3)
            out.append(gridVertex(mesh, n, column, row));
}

void BM_DeleteVertices(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool block = state.range(1) != 0;
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        addGrid(*mesh, n);
        mesh->buildEdgesFromFaces();
        Array<Vertex*> list;
        chooseVertices(*mesh, n, block, list);
        deleted = list.count;
        state.ResumeTiming();
        mesh->deleteVertices(list);
        benchmark::DoNotOptimize(mesh->faces.count);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["faces"] = double(n) * n;
    state.counters["deleted"] = deleted;
}

// n columns by rows rows of unit quads with a slot of n - 2 quads taken out
// of the middle row: a hole of 2n - 2 edges, closed from one of its short
// sides.
void buildSlottedGrid(InnerShape& mesh, int n, int rows)
{
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= n; ++column)
            mesh.addVertex(ObjectPool<Vertex>::create(float(column), float(row), 0.0f));
    const int middle = rows / 2;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < n; ++column) {
            if (row == middle && column > 0 && column < n - 1)
                continue;
            const int a = row * (n + 1) + column;
            mesh.addFace(ObjectPool<Face>::create(
                mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + n + 2], mesh.vertices[a + n + 1]));
        }
}

void BM_FillHole(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    int holeEdges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        buildSlottedGrid(*mesh, n, rows);
        const int middle = rows / 2;
        mesh->buildEdgesFromFaces();
        mesh->renewNormals();
        Edge* side = mesh->findEdge(gridVertex(*mesh, n, 1, middle), gridVertex(*mesh, n, 1, middle + 1));
        holeEdges = 2 * (n - 2) + 2;
        state.ResumeTiming();
        const bool filled = fillHole(*mesh, side);
        benchmark::DoNotOptimize(filled);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * holeEdges);
    state.counters["holeEdges"] = holeEdges;
    state.counters["faces"] = double(n) * rows - (n - 2);
}

// The whole Fill Hole command on the same grids, through the dispatcher as
// a menu runs it: the undo record, the fill and the edit's closing steps
// (levels, normals). The grid comes with its edges derived and its normals
// made, as a file read leaves it.
// A scene holding the slotted grid with one side of the slot selected.
std::unique_ptr<SceneController> sceneWithSlot(int n, int rows, Shape*& shape)
{
    auto controller = std::make_unique<SceneController>(nullptr);
    shape = ObjectPool<Shape>::create();
    buildSlottedGrid(*shape, n, rows);
    shape->buildEdgesFromFaces();
    shape->renewNormals();
    controller->objectManager().addShape(shape);
    const int middle = rows / 2;
    Array<Geometry*> side;
    side.append(shape->findEdge(gridVertex(*shape, n, 1, middle), gridVertex(*shape, n, 1, middle + 1)));
    SceneSelectionManager& selection = controller->selectionManager();
    selection.setSelectionMode(kEdgeMode);
    selection.selectElements(side);
    return controller;
}

void runFillHole(SceneController& controller)
{
    controller.runCommand(commandNumber(Command::FillHole), String(), 0, 0, 0);
}

void BM_FillHoleCommand(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Shape* shape = nullptr;
        auto controller = sceneWithSlot(n, rows, shape);
        state.ResumeTiming();
        runFillHole(*controller);
        state.PauseTiming();
        benchmark::DoNotOptimize(shape->faces.count);
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = double(n) * rows - (n - 2);
}

cold_process::ColdWork preparedFillHole(int n, int rows)
{
    Shape* shape = nullptr;
    std::shared_ptr<SceneController> controller = sceneWithSlot(n, rows, shape);
    return [controller, shape] {
        runFillHole(*controller);
        return shape->faces.count;
    };
}

} // namespace

BENCHMARK(BM_DeleteVertices)
    ->Args({ 500, 0 })
    ->Args({ 1000, 0 })
    ->Args({ 500, 1 })
    ->Args({ 1000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Hole and mesh grow together (8 rows), then the same 2000-edge hole in
// grids of 61k, 250k and 1M faces: the time per hole edge must not follow
// the mesh.
BENCHMARK(BM_FillHole)
    ->Args({ 1001, 8 })
    ->Args({ 2001, 8 })
    ->Args({ 1001, 61 })
    ->Args({ 1001, 250 })
    ->Args({ 1001, 1000 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FillHoleCommand)
    ->Args({ 1001, 61 })
    ->Args({ 1001, 250 })
    ->Args({ 1001, 1000 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    cold_process::registerColdRatio("FillHoleCommandVsSixteenth",
        { "FillHoleCommand/1001x1000", [] { return preparedFillHole(1001, 1000); } },
        { "FillHoleCommand/1001x62", [] { return preparedFillHole(1001, 62); } }, 5);
    return cold_process::runMain(argc, argv);
}
