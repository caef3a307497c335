// Baking a displacement map from a flat square onto a wavy 1000 x 1000 quad
// grid (a million faces): the whole bake, octree build included, and the
// rays it casts per second; the build alone, to tell the two apart.
#include "BenchGrid.h"
#include "core/Octree.h"
#include "scene/Image.h"
#include "scene/MapBake.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSide = 1000;

InnerShape& targetMesh()
{
    static InnerShape* mesh = [] {
        auto* built = ObjectPool<InnerShape>::create();
        addGrid(*built, kSide);
        for (Vertex* vertex : built->vertices)
            vertex->z = 3 * std::sin(vertex->x * 0.05f) * std::cos(vertex->y * 0.07f);
        built->setShadingMode(kShadeSmooth);
        built->renewNormals(kShadeSmooth);
        return built;
    }();
    return *mesh;
}

// One quad over the whole grid, texture coordinates across the unit tile.
Shape& sourceShape()
{
    static Shape* shape = [] {
        auto* built = new Shape;
        addGrid(*built, 1);
        for (Vertex* vertex : built->vertices)
            vertex->setCoordinates(vertex->x * kSide, vertex->y * kSide, 0);
        for (FaceCorner& corner : built->faces[0]->corners) {
            corner.u = corner.vertex->x / kSide;
            corner.v = corner.vertex->y / kSide;
        }
        built->buildEdgesFromFaces();
        built->renewNormals(kShadeSmooth);
        return built;
    }();
    return *shape;
}

void BM_BakeDisplacementMap(benchmark::State& state)
{
    const int budget = int(state.range(0));
    Array<InnerShape*> targets;
    targets.append(&targetMesh());
    int gridWidth = 0, gridHeight = 0;
    bakeSampleGrid(budget, 1024, 1024, &gridWidth, &gridHeight);
    for (auto _ : state) {
        Image image(1024, 1024, kImageRGBA);
        bakeDisplacementMap(sourceShape(), image, targets, budget, 10.0f);
        benchmark::DoNotOptimize(image.pixels()[0]);
    }
    // About one ray per grid point.
    state.counters["rays"] = double(gridWidth) * gridHeight;
    state.counters["rays/s"]
        = benchmark::Counter(double(gridWidth) * gridHeight * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The octree the bake builds over its targets before the first ray.
void BM_TargetOctreeBuild(benchmark::State& state)
{
    Array<InnerShape*> targets;
    targets.append(&targetMesh());
    for (auto _ : state) {
        Octree tree(Octree::kDefaultDepth);
        tree.buildFromShapes(targets);
        benchmark::DoNotOptimize(tree.children.count);
    }
}

} // namespace

BENCHMARK(BM_TargetOctreeBuild)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BakeDisplacementMap)->Arg(1 << 14)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
