// The face octree on a wavy 1000 x 1000 quad grid (a million faces): the
// build, and rays cast down onto it through the octree against testing
// every face, as the map bakes cast them.
#include "BenchGrid.h"
#include "core/Intersections.h"
#include "core/Octree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 1000;

InnerShape& benchMesh()
{
    static InnerShape* mesh = [] {
        auto* built = ObjectPool<InnerShape>::create();
        addGrid(*built, kSide);
        for (Vertex* vertex : built->vertices)
            vertex->z = 3 * std::sin(vertex->x * 0.05f) * std::cos(vertex->y * 0.07f);
        built->updateNormals(true, false, kShadeSmooth);
        return built;
    }();
    return *mesh;
}

struct BenchRay {
    Vertex from;
    Vertex to;
};

// Slightly slanted rays from above the grid to below it, the same every run.
const std::vector<BenchRay>& benchRays()
{
    static std::vector<BenchRay>* rays = [] {
        auto* made = new std::vector<BenchRay>(1000);
        std::mt19937 random(42);
        std::uniform_real_distribution<float> at(0, float(kSide));
        std::uniform_real_distribution<float> lean(-2, 2);
        for (BenchRay& ray : *made) {
            const float x = at(random);
            const float y = at(random);
            ray.from.setCoordinates(x, y, 10);
            ray.to.setCoordinates(x + lean(random), y + lean(random), -10);
        }
        return made;
    }();
    return *rays;
}

Point3D unitDirection(const BenchRay& ray)
{
    return Point3D(ray.to.x - ray.from.x, ray.to.y - ray.from.y, ray.to.z - ray.from.z).normalized();
}

void BM_OctreeBuild(benchmark::State& state)
{
    InnerShape& mesh = benchMesh();
    for (auto _ : state) {
        Octree tree(Octree::kDefaultDepth);
        tree.build(mesh);
        benchmark::DoNotOptimize(tree.children.count);
    }
    state.counters["faces"] = mesh.faces.count;
}

void BM_OctreeRays(benchmark::State& state)
{
    InnerShape& mesh = benchMesh();
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    const std::vector<BenchRay>& rays = benchRays();
    int hits = 0;
    for (auto _ : state) {
        for (const BenchRay& ray : rays) {
            Edge edge(const_cast<Vertex*>(&ray.from), const_cast<Vertex*>(&ray.to));
            Face* face = nullptr;
            Point3D point, normal;
            float best = -1;
            hits += tree.intersectEdge(edge, unitDirection(ray), face, point, normal, best) ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
    state.counters["hitRate"] = double(hits) / double(state.iterations() * rays.size());
}

// The same rays against every face's fan of triangles: what the octree saves.
void BM_BruteForceRays(benchmark::State& state)
{
    InnerShape& mesh = benchMesh();
    const std::vector<BenchRay>& rays = benchRays();
    const int count = int(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        for (int r = 0; r < count; ++r) {
            const BenchRay& ray = rays[size_t(r)];
            const Point3D direction = unitDirection(ray);
            float best = ray.from.distanceTo(ray.to);
            bool found = false;
            for (const Face* face : mesh.faces) {
                for (int k = 1; k + 1 < face->corners.count; ++k) {
                    float t, u, v;
                    if (intersectRayTriangle(ray.from, direction, *face->corners[0].vertex,
                            *face->corners[k].vertex, *face->corners[k + 1].vertex, t, u, v)
                        && t >= 0 && t < best) {
                        best = t;
                        found = true;
                    }
                }
            }
            hits += found ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    benchmark::DoNotOptimize(hits);
}

} // namespace

BENCHMARK(BM_OctreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OctreeRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceRays)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
