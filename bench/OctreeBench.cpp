// The face octree on a wavy 1000 x 1000 quad grid (a million faces): the
// build, and rays cast down onto it through the octree against testing
// every face, as the map bakes cast them. Where Embree is installed, the
// same program runs Embree's build and rays on the same grid beside ours.
// What differs in the build: ours gathers the corners (and the normals a hit
// interpolates) from the shape's faces and vertices inside its timing, as
// the program builds it, and also makes the octree's own nodes; Embree's
// arrays are flat and made before the timing (OctreeEmbreePeer.cpp). The
// cold build runs each side once in a fresh copy of this program, with the
// allocator as the program leaves it, and gives our time over Embree's.
#include "OctreeBenchScene.h"
#include "core/Intersections.h"
#include "core/Octree.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace octree_bench;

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

int main(int argc, char** argv)
{
#if VANTO_HAVE_EMBREE
    cold_process::registerColdRatio("OctreeBuildVsEmbree",
        { "OctreeBuild",
            [] {
                InnerShape& mesh = benchMesh();
                return cold_process::ColdWork([&mesh] {
                    // Freed with the process, outside the timing.
                    auto* tree = new Octree(Octree::kDefaultDepth);
                    tree->build(mesh);
                    return mesh.faces.count;
                });
            } },
        { "EmbreeBuild", preparedEmbreeBuild }, 5);
#endif
    return cold_process::runMain(argc, argv);
}
