// Welding a mesh that an importer left in unwelded bands: every tenth row of
// vertices repeats the row before it, so one vertex in ten is coincident
// with another. All vertices are listed at the merge command's default
// tolerance; the time per vertex must stay flat as the mesh grows. The weld
// alone runs on the same vertices; it also runs once in a fresh process on
// a million vertices, against the same weld on a sixteenth of them and on
// ten thousand, per vertex.
#include "ColdProcess.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "core/VertexMerges.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBandRows = 10; // vertex rows per band, the first repeating the band before

// columns x rows vertices; each band of kBandRows vertex rows has its own
// vertices, and a band's first row lies where the previous band's last did.
void addBandedVertices(InnerShape& mesh, int columns, int rows)
{
    mesh.vertices.reserve(columns * rows);
    for (int row = 0; row < rows; ++row) {
        const int band = row / kBandRows;
        const float y = float(row - band);
        for (int column = 0; column < columns; ++column)
            mesh.addVertex(ObjectPool<Vertex>::create(float(column), y, 0.0f));
    }
}

// The banded vertices with a quad between every four within a band.
void buildBandedGrid(InnerShape& mesh, int columns, int rows)
{
    addBandedVertices(mesh, columns, rows);
    for (int row = 0; row + 1 < rows; ++row) {
        if ((row + 1) % kBandRows == 0)
            continue;
        for (int column = 0; column + 1 < columns; ++column) {
            const int a = row * columns + column;
            mesh.addFace(ObjectPool<Face>::create(
                mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + columns + 1], mesh.vertices[a + columns]));
        }
    }
    mesh.buildEdgesFromFaces();
}

void BM_WeldBandedGrid(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    int welded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        buildBandedGrid(*mesh, side, side);
        const Array<Vertex*> all(mesh->vertices);
        state.ResumeTiming();
        mesh->mergeVertices(all, 0.01f);
        state.PauseTiming();
        welded = all.count - mesh->vertices.count;
        benchmark::DoNotOptimize(mesh->edges.count);
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
    state.counters["vertices"] = double(side) * side;
    state.counters["welded"] = welded;
}

// The same vertices without faces or edges: the weld and the survivor map alone.
void BM_WeldBandedPoints(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    int welded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InnerShape* mesh = ObjectPool<InnerShape>::create();
        addBandedVertices(*mesh, side, side);
        const Array<Vertex*> all(mesh->vertices);
        state.ResumeTiming();
        mesh->mergeVertices(all, 0.01f);
        state.PauseTiming();
        welded = all.count - mesh->vertices.count;
        mesh->recycle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
    state.counters["vertices"] = double(side) * side;
    state.counters["welded"] = welded;
}

// The grid weld alone on the same vertices, made once: what finding the
// pairs costs, apart from the passes of the mesh edit around it (membership,
// the survivor map, the repair) over a million vertex objects.
void BM_WeldNearBandedPoints(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    addBandedVertices(*mesh, side, side);
    int kept = 0;
    for (auto _ : state) {
        VertexMerges merges;
        weldNearVertices(mesh->vertices, 0.01f, merges);
        kept = merges.isEmpty() ? 0 : 1;
    }
    benchmark::DoNotOptimize(kept);
    mesh->recycle();
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
    state.counters["vertices"] = double(side) * side;
}

cold_process::ColdWork preparedWeld(int side)
{
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    addBandedVertices(*mesh, side, side);
    return [mesh] {
        // Kept to the end of the process, outside the timing.
        auto* merges = new VertexMerges;
        weldNearVertices(mesh->vertices, 0.01f, *merges);
        return mesh->vertices.count;
    };
}

void registerColdWelds()
{
    for (int small : { 250, 100 }) {
        const std::string smallName = "WeldNearBandedPoints/" + std::to_string(small);
        cold_process::registerColdRatio("WeldPerVertexVs" + std::to_string(small * small),
            { "WeldNearBandedPoints/1000", [] { return preparedWeld(1000); }, 1e6 },
            { smallName, [small] { return preparedWeld(small); }, double(small) * small }, 5);
    }
}

} // namespace

BENCHMARK(BM_WeldBandedGrid)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldBandedPoints)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldNearBandedPoints)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    registerColdWelds();
    return cold_process::runMain(argc, argv);
}
