// A full rebuild of the mirror pairs, as after every symmetric edit, on
// symmetric quad grids whose vertex and face arrays are shuffled with a
// fixed seed (so mesh order says nothing about neighbourhood). The time per
// face must stay flat from 100k to 1M faces. Three ways in:
// - PlaneEdges: a column of vertices on the plane seeds the pairs, which
//   spread face by face;
// - CrossingFaces: a column of faces straddles the plane, whose corners
//   pair by position before the spreading;
// - Apart: two mirrored halves that do not touch the plane pair entirely
//   by a position sort and face matching.
// The counter "unpaired" must read 0. Shuffled, every element visit is a
// cache miss, so even a plainly linear pass slows per face as the mesh
// outgrows the caches: NormalUpdate, one normal update of the PlaneEdges
// mesh, is the yardstick for the 100k to 1M ratio.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

enum class Layout { PlaneEdges, CrossingFaces, Apart };

// columns x rows unit quads starting at column x0; mirrored, the faces keep
// facing +z by walking their corners the other way.
void addGrid(InnerShape& mesh, int columns, int rows, float x0, bool mirrored)
{
    const int first = mesh.vertices.count;
    const float side = mirrored ? -1.0f : 1.0f;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            mesh.addVertex(ObjectPool<Vertex>::create(side * (x0 + float(column)), float(row), 0.0f));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int a = first + row * (columns + 1) + column;
            Vertex* v[4] = {mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + columns + 2],
                            mesh.vertices[a + columns + 1]};
            if (mirrored)
                std::swap(v[1], v[3]);
            mesh.addFace(ObjectPool<Face>::create(v[0], v[1], v[2], v[3]));
        }
    }
}

void buildMesh(InnerShape& mesh, Layout layout, int n)
{
    switch (layout) {
    case Layout::PlaneEdges: // n even: x from -n/2 to n/2, column n/2 at x = 0
        addGrid(mesh, n, n, -0.5f * float(n & ~1), false);
        break;
    case Layout::CrossingFaces: // n odd: x from -n/2 to n/2 with no vertex at 0
        addGrid(mesh, n | 1, n, -0.5f * float(n | 1), false);
        break;
    case Layout::Apart:
        addGrid(mesh, n / 2, n, 1, false);
        addGrid(mesh, n / 2, n, 1, true);
        break;
    }
    std::mt19937 random(20240601);
    std::shuffle(mesh.vertices.begin(), mesh.vertices.end(), random);
    std::shuffle(mesh.faces.begin(), mesh.faces.end(), random);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

void rebuildPairs(benchmark::State& state, Layout layout)
{
    const int n = static_cast<int>(state.range(0));
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    buildMesh(*mesh, layout, n);
    for (auto _ : state) {
        mesh->rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
        benchmark::DoNotOptimize(mesh->faces[0]->mirrorPartner);
    }
    int unpaired = 0;
    for (const Vertex* vertex : mesh->vertices)
        unpaired += vertex->mirrorPartner ? 0 : 1;
    for (const Face* face : mesh->faces)
        unpaired += face->mirrorPartner ? 0 : 1;
    state.SetItemsProcessed(state.iterations() * int64_t(mesh->faces.count));
    state.counters["faces"] = double(mesh->faces.count);
    state.counters["unpaired"] = double(unpaired);
    mesh->recycle();
}

void BM_RebuildAcrossPlaneEdges(benchmark::State& state)
{
    rebuildPairs(state, Layout::PlaneEdges);
}

void BM_RebuildAcrossCrossingFaces(benchmark::State& state)
{
    rebuildPairs(state, Layout::CrossingFaces);
}

void BM_RebuildHalvesApart(benchmark::State& state)
{
    rebuildPairs(state, Layout::Apart);
}

void BM_NormalUpdate(benchmark::State& state)
{
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    buildMesh(*mesh, Layout::PlaneEdges, static_cast<int>(state.range(0)));
    for (auto _ : state)
        mesh->renewNormals();
    state.SetItemsProcessed(state.iterations() * int64_t(mesh->faces.count));
    state.counters["faces"] = double(mesh->faces.count);
    mesh->recycle();
}

} // namespace

BENCHMARK(BM_RebuildAcrossPlaneEdges)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RebuildAcrossCrossingFaces)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RebuildHalvesApart)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NormalUpdate)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
