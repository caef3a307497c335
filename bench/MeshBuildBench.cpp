// Making a base mesh from the face-vertex arrays an importer reads, with
// its edges and normals derived, on n x n quad grids of about 100k and 1M
// faces; the time per face must stay flat between the two. Where
// OpenSubdiv is installed, its creation of the base topology (edges, and
// every relation between vertices, edges and faces) from the same arrays is
// the yardstick, measured in the same run.
//
// The same work on both sides: each timing the peer is set against starts
// from the arrays and ends with the mesh made (ours: the vertex and face
// objects too, with their positions, which the peer does not hold); freeing
// it is left out on both sides. The peer makes no normals:
// BM_OursBuildEdges is ours without them. bytesPerFace is what the made
// mesh holds: ours counted over its records (MeshBytes.h), with each
// kind's share beside it; the peer's the heap its refiner keeps once made.
//
// Regimes: the BM_Cold cases run once per fresh process and report the
// work's page faults and peak memory; every other case is warm, both sides
// reusing the memory the previous iteration freed (one untimed run first),
// with the page faults of its timed work per iteration (preparing and
// freeing the meshes fault on their own account).
#include "ColdProcess.h"
#include "MeshBytes.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "support/PlainMeshConversion.h"

#include <cmath>
#include <memory>

#if VANTO_HAVE_OPENSUBDIV
#include <malloc.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

constexpr int kSides[] = { 317, 1000 };

// The n x n grid as an importer reads it: (n + 1)^2 positions at unit
// spacing in the plane z = 0, row by row, and n x n quads facing +z.
PlainMesh gridArrays(int n)
{
    PlainMesh grid;
    grid.positions.reserve(3 * size_t(n + 1) * size_t(n + 1));
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n; ++column)
            grid.addVertex(float(column), float(row), 0.0f);
    grid.faceSizes.reserve(size_t(n) * n);
    grid.faceVertices.reserve(4 * size_t(n) * n);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            grid.addFace({ a, a + 1, a + n + 2, a + n + 1 });
        }
    }
    return grid;
}

InnerShape* gridMesh(const PlainMesh& grid)
{
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    mesh->setShadingMode(kShadeSmooth);
    addPlainMeshElements(*mesh, grid);
    return mesh;
}

void buildEdges(InnerShape& mesh)
{
    mesh.buildEdgesFromFaces();
}

void buildEdgesAndNormals(InnerShape& mesh)
{
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

void rebuildEdges(InnerShape& mesh)
{
    mesh.rebuildEdges();
}

// As the scene reader hands a grid over: the file's edges (from each vertex
// along its row, then up its column) with no faces listed, and corners that
// name no edge yet; then the edges' face lists and the normals derived.
void fileEdgesAndNormals(InnerShape& mesh)
{
    const int n = int(std::lround(std::sqrt(double(mesh.faces.count))));
    Vertex* const* v = mesh.vertices.items;
    mesh.edges.ensureCapacity(2 * n * (n + 1));
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            const int a = row * (n + 1) + column;
            if (column < n)
                mesh.addEdge(ObjectPool<Edge>::create(v[a], v[a + 1]));
            if (row < n)
                mesh.addEdge(ObjectPool<Edge>::create(v[a], v[a + n + 1]));
        }
    }
    buildEdgesAndNormals(mesh);
}

// Page faults of the timed work alone.
class TimedFaults {
public:
    template <class Work> void count(Work work)
    {
        const long before = cold_process::faultCount();
        work();
        faults += cold_process::faultCount() - before;
    }
    void report(benchmark::State& state) const
    {
        if (state.iterations() > 0)
            state.counters["pageFaults"] = double(faults) / double(state.iterations());
    }

private:
    long faults = 0;
};

void setGridCounters(benchmark::State& state, int n, int edges)
{
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["faces"] = double(n) * n;
    state.counters["edges"] = edges;
}

// Our side's cases. Most start from the arrays, as an import or a scene
// open does, and also run cold (work a fresh process does at start). The
// ones after an edit start from a made mesh whose edges are derived.
struct OurCase {
    const char* name;
    void (*build)(InnerShape&);
    bool afterEdit;
};

const OurCase kOurCases[] = {
    { "OursBuildEdgesAndNormals", buildEdgesAndNormals, false },
    { "OursBuildEdges", buildEdges, false },
    { "OursFileEdgesAndNormals", fileEdgesAndNormals, false },
    // The edges' face lists are rebuilt.
    { "OursBuildEdgesAgain", buildEdges, true },
    // As primitives do: the face edges are thrown away (and recycled) and
    // derived anew.
    { "OursRebuildEdges", rebuildEdges, true },
};

InnerShape* madeFromArrays(const PlainMesh& grid, const OurCase& ours)
{
    InnerShape* mesh = gridMesh(grid);
    ours.build(*mesh);
    return mesh;
}

// Each iteration makes a fresh grid and derives what the case derives;
// recycling it is left out of the timing, and so is making it after an edit.
void buildOnGrids(benchmark::State& state, const OurCase& ours)
{
    const int n = int(state.range(0));
    const PlainMesh grid = gridArrays(n);
    InnerShape* mesh = madeFromArrays(grid, ours);
    const int edges = mesh->edges.count;
    MeshBytes(*mesh).setCounters(state, mesh->faces.count);
    mesh->recycle();
    TimedFaults faults;
    for (auto _ : state) {
        if (ours.afterEdit) {
            state.PauseTiming();
            mesh = gridMesh(grid);
            buildEdges(*mesh);
            state.ResumeTiming();
            faults.count([&] { ours.build(*mesh); });
        } else {
            faults.count([&] { mesh = madeFromArrays(grid, ours); });
        }
        benchmark::DoNotOptimize(mesh->edges.count);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    faults.report(state);
    setGridCounters(state, n, edges);
}

#if VANTO_HAVE_OPENSUBDIV
using namespace OpenSubdiv;

std::unique_ptr<Far::TopologyRefiner> openSubdivTopology(const PlainMesh& grid)
{
    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = grid.vertexCount();
    descriptor.numFaces = grid.faceCount();
    descriptor.numVertsPerFace = grid.faceSizes.data();
    descriptor.vertIndicesPerFace = grid.faceVertices.data();
    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    return std::unique_ptr<Far::TopologyRefiner>(
        Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, options)));
}

// Heap handed out and not yet freed: the refiner's vectors all come from it.
size_t heapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// Freeing the refiner is left out of the timing, as recycling our grid is.
void BM_OpenSubdivCreateTopology(benchmark::State& state)
{
    const int n = int(state.range(0));
    const PlainMesh grid = gridArrays(n);
    const size_t heapBefore = heapBytesInUse();
    std::unique_ptr<Far::TopologyRefiner> refiner = openSubdivTopology(grid);
    state.counters["bytesPerFace"] = double(heapBytesInUse() - heapBefore) / grid.faceCount();
    const int edges = refiner->GetLevel(0).GetNumEdges();
    refiner.reset();
    TimedFaults faults;
    for (auto _ : state) {
        faults.count([&] { refiner = openSubdivTopology(grid); });
        benchmark::DoNotOptimize(refiner.get());
        state.PauseTiming();
        refiner.reset();
        state.ResumeTiming();
    }
    faults.report(state);
    setGridCounters(state, n, edges);
}
#endif

template <class Benchmark> void registerWarm(const char* name, Benchmark benchmark)
{
    auto* registered = benchmark::RegisterBenchmark(name, benchmark);
    for (int n : kSides)
        registered->Arg(n);
    registered->Unit(benchmark::kMillisecond)->Iterations(5);
}

void registerCases()
{
    for (const OurCase& ours : kOurCases)
        registerWarm(
            ("BM_" + std::string(ours.name)).c_str(), [ours](benchmark::State& state) { buildOnGrids(state, ours); });
#if VANTO_HAVE_OPENSUBDIV
    registerWarm("BM_OpenSubdivCreateTopology", BM_OpenSubdivCreateTopology);
#endif
    using cold_process::registerColdCase;
    constexpr int kRuns = 3;
    for (int n : kSides) {
        const std::string suffix = "/" + std::to_string(n);
        for (const OurCase& ours : kOurCases) {
            if (ours.afterEdit)
                continue;
            registerColdCase(
                ours.name + suffix,
                [n, ours] {
                    auto grid = std::make_shared<const PlainMesh>(gridArrays(n));
                    return cold_process::ColdWork([grid, ours] { return madeFromArrays(*grid, ours)->faces.count; });
                },
                kRuns);
        }
#if VANTO_HAVE_OPENSUBDIV
        registerColdCase(
            "OpenSubdivCreateTopology" + suffix,
            [n] {
                auto grid = std::make_shared<const PlainMesh>(gridArrays(n));
                return cold_process::ColdWork([grid] {
                    // Freed with the process, outside the timing.
                    const Far::TopologyRefiner* refiner = openSubdivTopology(*grid).release();
                    return refiner->GetLevel(0).GetNumFaces();
                });
            },
            kRuns);
#endif
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
