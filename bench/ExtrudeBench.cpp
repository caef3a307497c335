// Extruding one face (as a region and on its own) and one edge of a heavy
// subdivided shape: a 317 x 317 quad grid
// (100k quads) shown at level 2 (1.6M quads), fast-shaded so the
// vertex-array caches follow every edit. The whole edit (topology, local
// level update, normals) is set against rebuilding the levels after the
// same topology change, which is what the edit would cost without the
// local update.
#include "BenchGrid.h"
#include "core/Array.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGrid = 317;
constexpr int kLevel = 2;

// Built once per process: level 2 of the grid takes a while to build.
Shape& gridAtLevel2()
{
    static Shape* shape = [] {
        Shape* built = new Shape;
        addGrid(*built, kGrid);
        built->buildEdgesFromFaces();
        built->setShadingMode(kShadeFastSmooth);
        built->setLevel(kLevel);
        return built;
    }();
    return *shape;
}

// A face in the middle of the grid, extruded again at every step.
Array<Face*> middleFace(Shape& shape)
{
    Array<Face*> list;
    list.append(shape.faces[(kGrid / 2) * kGrid + kGrid / 2]);
    return list;
}

void setCounters(benchmark::State& state, const Shape& shape)
{
    state.counters["baseFaces"] = double(shape.faces.count);
    state.counters["levelFaces"] = double(shape.levelView(kLevel).faceCount());
}

void BM_ExtrudeTogether(benchmark::State& state)
{
    Shape& shape = gridAtLevel2();
    const Array<Face*> face = middleFace(shape);
    for (auto _ : state)
        shape.extrudeFacesTogether(face);
    setCounters(state, shape);
}

void BM_ExtrudeSeparately(benchmark::State& state)
{
    Shape& shape = gridAtLevel2();
    const Array<Face*> face = middleFace(shape);
    for (auto _ : state)
        shape.extrudeFacesSeparately(face);
    setCounters(state, shape);
}

// A border edge of the grid drawn out into a strip; each step extrudes the
// outer edge the step before made, so the strip grows as a sheet.
void BM_ExtrudeEdge(benchmark::State& state)
{
    Shape& shape = gridAtLevel2();
    Array<Edge*> edge;
    edge.append(shape.faces[0]->corners[0].edge);
    Array<Edge*> made;
    for (auto _ : state) {
        made.resize(0);
        shape.extrudeEdges(edge, made);
        edge = made;
    }
    setCounters(state, shape);
}

// The levels rebuilt whole, with their normals, after the extrusion.
void BM_ExtrudeThenFullRebuild(benchmark::State& state)
{
    Shape& shape = gridAtLevel2();
    const Array<Face*> face = middleFace(shape);
    for (auto _ : state) {
        state.PauseTiming();
        shape.extrudeFacesTogether(face);
        state.ResumeTiming();
        shape.rebuildLevels();
        shape.renewNormals();
    }
    setCounters(state, shape);
}

} // namespace

BENCHMARK(BM_ExtrudeTogether)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeSeparately)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeEdge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeThenFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
