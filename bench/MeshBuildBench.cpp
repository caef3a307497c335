// Deriving a base mesh's edges and normals from its faces, as every import
// and scene open does, on n x n quad grids of about 100k and 1M faces; the
// time per face must stay flat between the two. Where OpenSubdiv is
// installed, its creation of the base topology (edges, and every relation
// between vertices, edges and faces) from the same face-vertex arrays is
// the yardstick, measured in the same run.
//
// Regimes: the BM_Cold cases run once per fresh process and report the
// work's page faults and peak memory; every other case is warm, both sides
// reusing the memory the previous iteration freed (one untimed run first),
// with the page faults of its timed work per iteration (making, preparing
// and freeing the meshes fault on their own account).
#include "BenchGrid.h"
#include "ColdProcess.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <cmath>
#include <memory>
#include <vector>

#if VANTO_HAVE_OPENSUBDIV
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

constexpr int kSides[] = { 317, 1000 };

InnerShape* gridMesh(int n)
{
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    mesh->setShadingMode(kShadeSmooth);
    addGrid(*mesh, n);
    return mesh;
}

void buildEdges(InnerShape& mesh)
{
    mesh.buildEdgesFromFaces();
}

void buildEdgesAndNormals(InnerShape& mesh)
{
    mesh.buildEdgesFromFaces();
    mesh.updateNormals(true, false, -1);
}

void noPreparation(InnerShape&)
{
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

// Each iteration derives a fresh grid's edges (and normals); making the
// grid, preparing it and recycling it are left out of the timing.
template <class Build, class Prepare = void (*)(InnerShape&)>
void buildOnGrids(benchmark::State& state, Build build, Prepare prepare = noPreparation)
{
    const int n = int(state.range(0));
    InnerShape* mesh = gridMesh(n);
    build(*mesh);
    const int edges = mesh->edges.count;
    mesh->recycle();
    TimedFaults faults;
    for (auto _ : state) {
        state.PauseTiming();
        mesh = gridMesh(n);
        prepare(*mesh);
        state.ResumeTiming();
        faults.count([&] { build(*mesh); });
        benchmark::DoNotOptimize(mesh->edges.count);
        state.PauseTiming();
        mesh->recycle();
        state.ResumeTiming();
    }
    faults.report(state);
    setGridCounters(state, n, edges);
}

void rebuildEdges(InnerShape& mesh)
{
    mesh.rebuildEdges();
}

// As the scene reader hands a grid over: the file's edges (from each vertex
// along its row, then up its column) with no faces listed, and corners that
// name no edge yet. Made without deriving them, so that a cold run finds no
// lookup table left by the preparation.
void asReadFromFile(InnerShape& mesh)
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
}

// Our side's cases: the work timed, what the grid goes through before it,
// and whether the case also runs cold (work a fresh process does: an
// import, or opening a scene at start).
struct OurCase {
    const char* name;
    void (*build)(InnerShape&);
    void (*prepare)(InnerShape&);
    bool cold;
};

const OurCase kOurCases[] = {
    { "OursBuildEdgesAndNormals", buildEdgesAndNormals, noPreparation, true },
    { "OursBuildEdges", buildEdges, noPreparation, true },
    { "OursFileEdgesAndNormals", buildEdgesAndNormals, asReadFromFile, true },
    // After an edit: the mesh has its edges, whose face lists are rebuilt.
    { "OursBuildEdgesAgain", buildEdges, buildEdges, false },
    // As primitives do: the face edges are thrown away (and recycled) and
    // derived anew.
    { "OursRebuildEdges", rebuildEdges, buildEdges, false },
};

#if VANTO_HAVE_OPENSUBDIV
using namespace OpenSubdiv;

// The grid of addGrid as the face-vertex arrays an importer reads.
struct GridArrays {
    int vertexCount = 0;
    std::vector<int> faceSizes;
    std::vector<int> faceVertices;
};

GridArrays gridArrays(int n)
{
    GridArrays grid;
    grid.vertexCount = (n + 1) * (n + 1);
    grid.faceSizes.assign(size_t(n) * n, 4);
    grid.faceVertices.reserve(4 * size_t(n) * n);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            grid.faceVertices.insert(grid.faceVertices.end(), { a, a + 1, a + n + 2, a + n + 1 });
        }
    }
    return grid;
}

std::unique_ptr<Far::TopologyRefiner> openSubdivTopology(const GridArrays& grid)
{
    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = grid.vertexCount;
    descriptor.numFaces = int(grid.faceSizes.size());
    descriptor.numVertsPerFace = grid.faceSizes.data();
    descriptor.vertIndicesPerFace = grid.faceVertices.data();
    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    return std::unique_ptr<Far::TopologyRefiner>(
        Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, options)));
}

// Freeing the refiner is left out of the timing, as recycling our grid is.
void BM_OpenSubdivCreateTopology(benchmark::State& state)
{
    const int n = int(state.range(0));
    const GridArrays grid = gridArrays(n);
    const int edges = openSubdivTopology(grid)->GetLevel(0).GetNumEdges();
    TimedFaults faults;
    for (auto _ : state) {
        std::unique_ptr<Far::TopologyRefiner> refiner;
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
        registerWarm(("BM_" + std::string(ours.name)).c_str(),
            [ours](benchmark::State& state) { buildOnGrids(state, ours.build, ours.prepare); });
#if VANTO_HAVE_OPENSUBDIV
    registerWarm("BM_OpenSubdivCreateTopology", BM_OpenSubdivCreateTopology);
#endif
    using cold_process::registerColdCase;
    constexpr int kRuns = 3;
    for (int n : kSides) {
        const std::string suffix = "/" + std::to_string(n);
        for (const OurCase& ours : kOurCases) {
            if (!ours.cold)
                continue;
            registerColdCase(
                ours.name + suffix,
                [n, ours] {
                    InnerShape* mesh = gridMesh(n);
                    ours.prepare(*mesh);
                    return cold_process::ColdWork([mesh, ours] {
                        ours.build(*mesh);
                        return mesh->faces.count;
                    });
                },
                kRuns);
        }
#if VANTO_HAVE_OPENSUBDIV
        registerColdCase(
            "OpenSubdivCreateTopology" + suffix,
            [n] {
                auto grid = std::make_shared<const GridArrays>(gridArrays(n));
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
