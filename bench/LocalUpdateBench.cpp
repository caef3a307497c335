// Local updates of a heavy subdivided shape against rebuilding its levels:
// a closed torus of 100k quads shown at level 3 (6.4M quads), fast-shaded so
// the vertex-array caches follow every step.
//
// A drag step moves one base vertex and refreshes the faces around it on
// every level (stencils of the region, normals, the cache slots); a
// topology step turns the corner order of one face (every level below the
// face changes) and patches the levels. Both are set against a full
// rebuild of the levels, which is what either would cost without them.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kAround = 400;
constexpr int kTube = 250;
constexpr int kLevel = 3;

int torusVertex(int column, int row)
{
    return (column % kAround) * kTube + row % kTube;
}

std::unique_ptr<Shape> buildTorus()
{
    std::unique_ptr<Shape> shape(new Shape);
    const double pi = std::acos(-1.0);
    shape->vertices.reserve(kAround * kTube);
    for (int column = 0; column < kAround; ++column) {
        const double u = 2 * pi * column / kAround;
        for (int row = 0; row < kTube; ++row) {
            const double v = 2 * pi * row / kTube;
            const double r = 3.0 + std::cos(v);
            shape->addVertex(ObjectPool<Vertex>::create(float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v))));
        }
    }
    shape->faces.reserve(kAround * kTube);
    for (int column = 0; column < kAround; ++column)
        for (int row = 0; row < kTube; ++row)
            shape->addFace(ObjectPool<Face>::create(
                shape->vertices[torusVertex(column, row)], shape->vertices[torusVertex(column + 1, row)],
                shape->vertices[torusVertex(column + 1, row + 1)], shape->vertices[torusVertex(column, row + 1)]));
    shape->buildEdgesFromFaces();
    shape->renumberElements();
    return shape;
}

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

// The vertex a step moves, and the two places it moves between so that
// every step writes new positions.
Vertex* draggedVertex(Shape& shape)
{
    return shape.vertices[torusVertex(kAround / 2, kTube / 3)];
}

void moveAlternately(Vertex* vertex, int step)
{
    const float lift = (step & 1) ? 0.05f : -0.05f;
    vertex->setCoordinates(vertex->x, vertex->y, vertex->z + lift);
}

void setCounters(benchmark::State& state, const Shape& shape)
{
    state.counters["levelFaces"] = double(shape.levelMesh(kLevel)->faces.count);
}

// One drag step as the manipulation context runs it.
void BM_DragStepLocal(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertex = draggedVertex(shape);
    int step = 0;
    for (auto _ : state) {
        shape.clearMovedMarks();
        moveAlternately(vertex, ++step);
        vertex->setFlag(kChanged);
        shape.collectChangedFaces();
        shape.updateChangedNormals(true, true, -1);
        benchmark::DoNotOptimize(shape.arrayPositions.items[0]);
    }
    setCounters(state, shape);
}

// The same move with every level re-evaluated and renormalised whole.
void BM_DragStepWholeLevels(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    Vertex* vertex = draggedVertex(shape);
    int step = 0;
    for (auto _ : state) {
        moveAlternately(vertex, ++step);
        shape.updateNormals(true, true, -1);
        benchmark::DoNotOptimize(shape.arrayPositions.items[0]);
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
        shape.levels.rebuild();
        shape.updateNormals(true, true, -1);
        benchmark::DoNotOptimize(shape.arrayPositions.items[0]);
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
        shape.levels.update();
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
        shape.updateNormals(true, false, -1);
    }
    setCounters(state, shape);
}

void BM_TopologyStepFullRebuild(benchmark::State& state)
{
    Shape& shape = torusAtLevel3();
    for (auto _ : state) {
        turnFace(shape);
        shape.levels.rebuild();
        shape.updateNormals(true, false, -1);
    }
    setCounters(state, shape);
}

} // namespace

BENCHMARK(BM_DragStepLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepWholeLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TopologyStepPatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopologyStepProtocol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopologyStepFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
