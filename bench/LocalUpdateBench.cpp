// Local updates of a heavy subdivided shape against rebuilding its levels:
// a closed torus of 100k quads shown at level 3 (6.4M quads), fast-shaded so
// the vertex-array caches follow every step.
//
// A drag step moves one base vertex and refreshes the faces around it on
// every level (stencils of the region, normals, the cache slots), once with
// the vertex marked through the shape (what the step costs should follow
// the region, from a 100k to a 1M cage) and once with its flag set alone
// (collecting and clearing then pass over the whole base). A drag's first
// step, which finds the region on the levels that the later steps keep, is
// measured apart, and so is the peer's least share of a step: OpenSubdiv's
// stencil rows that read the moved vertex, summed again. A
// topology step turns the corner order of one face (every level below the
// face changes) and patches the levels. Both are set against a full
// rebuild of the levels, which is what either would cost without them.
// An object turn step turns the whole torus shown at level 2 with
// displacement on its levels, as the rotate manipulator does per mouse move.
// A drag release records the move of one selected vertex or face in a scene
// of many meshes: the record should cost what the selection holds, whatever
// the number of meshes beside it.
#include "BenchGrid.h"
#include "BenchTorus.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/PlainMesh.h"
#include "support/ShapeLevelsAccess.h"
#include "tools/ManipulationContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#if VANTO_HAVE_OPENSUBDIV
#include "support/OpenSubdivReference.h"
#endif

namespace {

using namespace bench_torus;

constexpr int kLevel = 3;

// Built once per process: level 3 of the torus takes seconds to build.
Shape& torusAtLevel3()
{
    static Shape* shape = [] {
        Shape* built = buildTorus().release();
        built->setShadingMode(kShadeFastSmooth);
        built->setLevel(kLevel);
        return built;
    }();
    return *shape;
}

void setCounters(benchmark::State& state, const Shape& shape)
{
    state.counters["levelFaces"] = double(shape.levelView(kLevel).faceCount());
}

void BM_DragStepLocal(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertex = draggedVertex(shape);
    const bool tracked = state.range(0) != 0;
    int step = 0;
    for (auto _ : state)
        dragStep(shape, vertex, ++step, tracked);
    setCounters(state, shape);
}

// The first step of a drag, which finds the region's slots and fans on the
// levels that the later steps keep: two vertices far apart move in turn, so
// that each step's region is new.
void BM_DragFirstStep(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertices[2] = { draggedVertex(shape), shape.vertices[torusVertex(kAround / 4, kTube / 2)] };
    int step = 0;
    for (auto _ : state) {
        ++step;
        dragStep(shape, vertices[step & 1], step >> 1, true);
    }
    setCounters(state, shape);
}

#if VANTO_HAVE_OPENSUBDIV
// The peer's least share of the same step: the rows of its stencil table
// (levels 1 to 3 over the base) that read the dragged vertex, summed again
// by its own update, without normals or anything a viewport needs.
void BM_OpenSubdivDragRows(benchmark::State& state)
{
    std::unique_ptr<Shape> shape = buildTorus();
    PlainMesh torus;
    for (const Vertex* vertex : shape->vertices)
        torus.addVertex(vertex->x, vertex->y, vertex->z);
    for (const Face* face : shape->faces) {
        torus.faceSizes.push_back(face->corners.count);
        for (const FaceCorner& corner : face->corners)
            torus.faceVertices.push_back(corner.vertex->index);
    }
    const int moved = draggedVertex(*shape)->index;
    shape.reset();
    std::unique_ptr<ReferenceRefiner> refiner = createReferenceRefiner(torus);
    refineReferenceUniformly(*refiner, kLevel);
    const std::unique_ptr<const ReferenceStencils> stencils = createReferenceStencils(*refiner);
    const std::vector<int> rows = referenceRowsReading(*stencils, moved);
    std::vector<float> base = torus.positions;
    std::vector<float> refined(3 * size_t(stencils->GetNumStencils()));
    applyReferenceStencils(*stencils, base.data(), refined.data());
    int step = 0;
    for (auto _ : state) {
        base[3 * size_t(moved) + 2] += (++step & 1) ? 0.05f : -0.05f;
        applyReferenceStencilRows(*stencils, rows, base.data(), refined.data());
        benchmark::DoNotOptimize(refined[3 * size_t(rows.back())]);
    }
    state.counters["rows"] = double(rows.size());
}
#endif

// The tracked drag step on cages of 100k and 1M quads shown at level 1
// (level 3 of the larger cage would not fit in memory), built once per case.
void BM_DragStepByCageSize(benchmark::State& state)
{
    const TorusSize size = { int(state.range(0)), 250 };
    std::unique_ptr<Shape> shape = buildTorus(size);
    shape->setShadingMode(kShadeFastSmooth);
    shape->setLevel(1);
    Vertex* vertex = draggedVertex(*shape, size);
    const bool tracked = state.range(1) != 0;
    int step = 0;
    for (auto _ : state)
        dragStep(*shape, vertex, ++step, tracked);
    state.counters["baseFaces"] = double(shape->faces.count);
}

// The same move with every level re-evaluated and renormalised whole.
void BM_DragStepWholeLevels(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertex = draggedVertex(shape);
    int step = 0;
    for (auto _ : state) {
        moveAlternately(vertex, ++step);
        shape.renewPositionsAndNormals();
        benchmark::DoNotOptimize(shape.levelView(shape.currentLevel()).position(0).x);
    }
    setCounters(state, shape);
}

// The same move with the levels rebuilt from scratch.
void BM_DragStepFullRebuild(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertex = draggedVertex(shape);
    int step = 0;
    for (auto _ : state) {
        moveAlternately(vertex, ++step);
        levelsOf(shape).rebuild();
        shape.renewPositionsAndNormals();
        benchmark::DoNotOptimize(shape.levelView(shape.currentLevel()).position(0).x);
    }
    setCounters(state, shape);
}

// A face turns its corner order: its children on every level are replaced.
void turnFace(Shape& shape)
{
    Face* face = shape.faces[torusVertex(kAround / 3, kTube / 2)];
    shape.markChanged();
    const FaceCorner first = face->corners[0];
    for (int i = 0; i + 1 < face->corners.count; ++i)
        face->corners[i] = face->corners[i + 1];
    face->corners[face->corners.count - 1] = first;
}

// The level stack's own work: the local patch.
void BM_TopologyStepPatch(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    for (auto _ : state) {
        turnFace(shape);
        levelsOf(shape).update();
    }
    setCounters(state, shape);
}

// The whole edit protocol after the face turned: the patch, the level
// refresh (hidden flags and texture coordinates of every level) and the
// normals of every shown level.
void BM_TopologyStepProtocol(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    for (auto _ : state) {
        turnFace(shape);
        shape.updateLevels();
        shape.renewNormals();
    }
    setCounters(state, shape);
}

void BM_TopologyStepFullRebuild(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    for (auto _ : state) {
        turnFace(shape);
        levelsOf(shape).rebuild();
        shape.renewNormals();
    }
    setCounters(state, shape);
}

// Every stride-th vertex of levels 1 and 2 holds a vector; the context
// turns the object by a new angle at each step, from one capture.
void BM_ObjectTurnStepDisplaced(benchmark::State& state)
{
    const int stride = int(state.range(0));
    std::unique_ptr<Shape> shape = buildTorus();
    shape->setShadingMode(kShadeFastSmooth);
    shape->setLevel(2);
    for (int level = 1; level <= 2; ++level) {
        for (int i = 0; i < levelsOf(*shape).levelVertexCount(level); i += stride)
            shape->setLevelDisplacement(level, i, Point3D(0, 0, 0.01f * float(i % 7)));
    }
    shape->renewPositionsAndNormals();
    Array<Shape*> objects;
    objects.append(shape.get());
    ManipulationContext context;
    context.setObjects(objects, shape->vertices, true);
    context.captureStart();
    int step = 0;
    for (auto _ : state) {
        context.rotate(Point3D(0, 0, 0), Point3D(0, 0, 1), float(++step % 90), false);
        benchmark::DoNotOptimize(shape->levelView(shape->currentLevel()).position(0).x);
    }
    state.counters["levelFaces"] = double(shape->levelView(2).faceCount());
}

// What a drag costs before its first step: the manipulation context takes
// one selected vertex and collects the faces around it, on cages of 100k
// and 1M quads at level 1.
void BM_DragSetupByCageSize(benchmark::State& state)
{
    const TorusSize size = { int(state.range(0)), 250 };
    std::unique_ptr<Shape> shape = buildTorus(size);
    shape->setLevel(1);
    Array<Vertex*> selected;
    selected.append(draggedVertex(*shape, size));
    Array<Shape*> shapes;
    shapes.append(shape.get());
    ManipulationContext context;
    for (auto _ : state)
        context.setVertices(selected, shapes, false);
    state.counters["baseFaces"] = double(shape->faces.count);
}

// Meshes of 40 x 40 quads side by side; one element of the first is selected
// in the mode, and each step records its move as a drag release does.
void BM_DragReleaseAmongMeshes(benchmark::State& state)
{
    const int meshes = int(state.range(0));
    const int mode = int(state.range(1));
    SceneController controller(nullptr);
    for (int i = 0; i < meshes; ++i) {
        Shape* shape = ObjectPool<Shape>::create();
        addGrid(*shape, 40);
        shape->buildEdgesFromFaces();
        controller.objectManager().addShape(shape);
    }
    Shape* first = controller.objectManager().shapes3D()[0];
    SceneSelectionManager& selection = controller.selectionManager();
    selection.setSelectionMode(mode);
    Array<Geometry*> chosen;
    if (mode == kFaceMode)
        chosen.append(first->faces[0]);
    else
        chosen.append(first->vertices[0]);
    selection.selectElements(chosen);
    SceneCommandManager& commands = controller.commandManager();
    for (auto _ : state)
        commands.recordPointMove(selection.selectedVertices(), selection.activeShapes(), false, false);
    state.counters["selectedVertices"] = double(selection.selectedVertices().count);
}

} // namespace

BENCHMARK(BM_DragReleaseAmongMeshes)
    ->ArgNames({ "meshes", "mode" })
    ->Args({ 1, kVertexMode })
    ->Args({ 400, kVertexMode })
    ->Args({ 1, kFaceMode })
    ->Args({ 400, kFaceMode })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepLocal)->ArgName("tracked")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFirstStep)->Unit(benchmark::kMillisecond);
#if VANTO_HAVE_OPENSUBDIV
BENCHMARK(BM_OpenSubdivDragRows)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_DragStepWholeLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TopologyStepPatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopologyStepProtocol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopologyStepFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjectTurnStepDisplaced)->ArgName("stride")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
// Last: freeing the 1M cage leaves the pools holding millions of elements,
// which the cases above should not inherit.
BENCHMARK(BM_DragStepByCageSize)
    ->ArgNames({ "around", "tracked" })
    ->Args({ 400, 1 })
    ->Args({ 4000, 1 })
    ->Args({ 400, 0 })
    ->Args({ 4000, 0 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragSetupByCageSize)->ArgName("around")->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);
