// Least-squares conformal unwrapping of one island of n x n quads on a
// curved sheet (10k and 100k faces): the time of TextureProxy::solveLscm
// with the default iteration limit, the solver path it took and the
// conjugate-gradient steps; every run starts from the same planar UVs. Also
// the proxy built from the sheet's UVs, and the whole unwrapping creation
// mode (build, unwrap, pack, fit, write back).
#include "core/ObjectPool.h"
#include "scene/PlanarUVs.h"
#include "scene/TextureProxy.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A sheet bent into a quarter of a cylinder and waved along its length, so
// that neither the surface nor its planar UVs are flat.
Shape* makeCurvedSheet(int n)
{
    Shape* shape = ObjectPool<Shape>::create();
    shape->vertices.reserve((n + 1) * (n + 1));
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            const float s = float(column) / float(n);
            const float t = float(row) / float(n);
            const float angle = 1.5f * s;
            const float radius = 1 + 0.1f * std::sin(6 * t);
            shape->addVertex(ObjectPool<Vertex>::create(radius * std::cos(angle), radius * std::sin(angle), 2 * t));
        }
    }
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            shape->addFace(ObjectPool<Face>::create(
                shape->vertices[a], shape->vertices[a + 1], shape->vertices[a + n + 2], shape->vertices[a + n + 1]));
        }
    }
    shape->buildEdgesFromFaces();
    assignPlanarUvs(shape->faces);
    return shape;
}

void BM_UnwrapIsland(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Shape* source = makeCurvedSheet(n);
    TextureProxy* proxy = ObjectPool<TextureProxy>::create(source, kUvKeep, Array<Face*>());
    Array<Point3D> start;
    for (const Vertex* vertex : proxy->vertices)
        start.append(Point3D(*vertex));
    UnwrapOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < proxy->vertices.count; ++i) {
            proxy->vertices[i]->setCoordinates(start[i].x, start[i].y, start[i].z);
            proxy->vertices[i]->clearFlag(kPinned);
        }
        state.ResumeTiming();
        outcome = proxy->solveLscm(proxy->faces, -1);
        benchmark::DoNotOptimize(proxy->vertices[0]->x);
    }
    state.counters["faces"] = double(n) * n;
    state.counters["vertices"] = outcome.vertices;
    state.counters["direct"] = outcome.solve.path == LeastSquaresSolver::Path::Direct ? 1 : 0;
    state.counters["cgSteps"] = outcome.solve.iterations;
    state.counters["converged"] = outcome.solve.converged ? 1 : 0;
    proxy->recycle();
    source->recycle();
}

void BM_BuildProxy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Shape* source = makeCurvedSheet(n);
    TextureProxy* proxy = ObjectPool<TextureProxy>::create(source, kUvKeep, Array<Face*>());
    for (auto _ : state) {
        proxy->rebuildFromSource(Array<Face*>(), true, false);
        benchmark::DoNotOptimize(proxy->vertices.count);
    }
    state.counters["faces"] = double(n) * n;
    proxy->recycle();
    source->recycle();
}

void BM_CreateByUnwrapping(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Shape* source = makeCurvedSheet(n);
    for (auto _ : state) {
        state.PauseTiming();
        assignPlanarUvs(source->faces);
        state.ResumeTiming();
        TextureProxy* proxy = ObjectPool<TextureProxy>::create(source, kUvLscm, Array<Face*>());
        benchmark::DoNotOptimize(proxy->vertices.count);
        state.PauseTiming();
        proxy->recycle();
        state.ResumeTiming();
    }
    state.counters["faces"] = double(n) * n;
    source->recycle();
}

} // namespace

BENCHMARK(BM_BuildProxy)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreateByUnwrapping)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnwrapIsland)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(3);
