// The mesh boolean on two overlapping spheres of 100,800 faces each: the
// second minus the first, the case the boolean commands run most, against
// Blender's Boolean modifier (Exact and Fast solvers) on the same spheres.
//
// What each side times, warm (each side has run the same boolean once in its
// process before the timed run):
//   ours   meshBoolean from the two built meshes to the result mesh, with the
//          copies of the inputs it works on;
//   peer   the modifier's apply in `blender -b -t 1`: the solver from the two
//          evaluated meshes to the result written back into the target
//          object. Process start, reading the file the bench wrote and
//          building Blender's meshes from it are outside its timing, as
//          building the spheres is outside ours.
// The peer runs where `blender` is on the PATH; elsewhere its cases say so
// and are skipped. Both sides report the result's faces and its open edges
// (edges without exactly two faces): 0 means the result is closed. The time
// is the wall clock's; cpuMs, the processor time of the same span, is the
// figure to compare on a machine shared with other work.
#include "BenchFiles.h"
#include "ChildProcess.h"
#include "ColdProcess.h"

#include "core/InnerShape.h"
#include "core/MeshBoolean.h"
#include "scene/Primitives.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 400 sections by 252 height sections: 100,000 quads and 800 triangles.
Shape* benchSphere(float x, float y, float z)
{
    Shape* sphere = new Sphere(SphereOptions { 1, 400, 252 });
    for (Vertex* vertex : sphere->vertices)
        vertex->setCoordinates(vertex->x + x, vertex->y + y, vertex->z + z);
    sphere->renewNormals();
    sphere->renumberElements();
    return sphere;
}

int openEdges(const InnerShape& mesh)
{
    int open = 0;
    for (const Edge* edge : mesh.edges)
        open += edge->faces.count != 2 ? 1 : 0;
    return open;
}

double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

struct BooleanFigures {
    double seconds = 0;
    double processorSeconds = 0;
    int faces = 0;
    int openEdges = 0;
};

struct BenchSpheres {
    Shape* first = benchSphere(0, 0, 0);
    Shape* second = benchSphere(0.5f, 0.3f, 0.2f);

    BooleanFigures subtract() const
    {
        const double startProcessor = processorSeconds();
        const auto start = std::chrono::steady_clock::now();
        InnerShape* result = meshBoolean(*first, *second, kBooleanSubtract);
        const auto stop = std::chrono::steady_clock::now();
        BooleanFigures figures { std::chrono::duration<double>(stop - start).count(),
            processorSeconds() - startProcessor, -1, -1 };
        if (result) {
            figures.faces = result->faces.count;
            figures.openEdges = openEdges(*result);
            result->recycle();
        }
        return figures;
    }
};

// One iteration per run: the last one's figures are the run's.
void report(benchmark::State& state, const BooleanFigures& figures)
{
    state.counters["cpuMs"] = 1000 * figures.processorSeconds;
    state.counters["resultFaces"] = figures.faces;
    state.counters["openEdges"] = figures.openEdges;
}

// Built once per process, with the untimed first run that makes ours warm.
const BenchSpheres& benchSpheres()
{
    static const BenchSpheres* spheres = [] {
        cold_process::keepFreedMemoryMapped();
        const BenchSpheres* made = new BenchSpheres;
        made->subtract();
        return made;
    }();
    return *spheres;
}

void BM_MeshBooleanSphereDifference(benchmark::State& state)
{
    const BenchSpheres& spheres = benchSpheres();
    BooleanFigures figures;
    for (auto _ : state) {
        figures = spheres.subtract();
        state.SetIterationTime(figures.seconds);
    }
    state.counters["inputFaces"] = spheres.first->faces.count;
    report(state, figures);
}

// The file layout the peer script reads: int32 vertex, face and corner
// counts, float32 x y z per vertex, int32 corners per face, int32 vertex
// per corner, all little-endian as on the machines this runs on.
bool writeMeshFile(const InnerShape& mesh, const std::string& path)
{
    std::vector<float> positions;
    std::vector<int> sizes;
    std::vector<int> corners;
    for (const Vertex* vertex : mesh.vertices)
        positions.insert(positions.end(), { vertex->x, vertex->y, vertex->z });
    for (const Face* face : mesh.faces) {
        sizes.push_back(face->corners.count);
        for (const FaceCorner& corner : face->corners)
            corners.push_back(corner.vertex->index);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const int counts[3] = { mesh.vertices.count, mesh.faces.count, int(corners.size()) };
    bool written = std::fwrite(counts, sizeof counts, 1, file) == 1
        && std::fwrite(positions.data(), sizeof(float), positions.size(), file) == positions.size()
        && std::fwrite(sizes.data(), sizeof(int), sizes.size(), file) == sizes.size()
        && std::fwrite(corners.data(), sizeof(int), corners.size(), file) == corners.size();
    written = std::fclose(file) == 0 && written;
    return written;
}

// The two spheres written once for every peer run of the process.
struct PeerFiles {
    std::string first = benchFile("first.mesh");
    std::string second = benchFile("second.mesh");
    bool ready = false;

    PeerFiles()
    {
        const BenchSpheres& spheres = benchSpheres();
        ready = writeMeshFile(*spheres.first, first) && writeMeshFile(*spheres.second, second);
    }
};

bool blenderInstalled()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(begin, end - begin) + "/blender";
        if (end > begin && access(candidate.c_str(), X_OK) == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

// Runs the peer script in Blender, started without a shell, and reads the
// line it prints: seconds of the apply on the clock and in processor time,
// result faces, open edges.
bool runBlender(const PeerFiles& files, const char* solver, BooleanFigures& figures)
{
    std::vector<std::string> arguments = { "blender", "-b", "-t", "1", "--factory-startup", "--python-exit-code", "1",
        "--python", MESH_BOOLEAN_BLENDER_PEER, "--", files.first, files.second, solver };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::string output;
    if (!child_process::runAndRead(argv.data(), true, output))
        return false;
    const size_t line = output.find("PEER ");
    return line != std::string::npos
        && std::sscanf(output.c_str() + line, "PEER %lf %lf %d %d", &figures.seconds, &figures.processorSeconds,
               &figures.faces, &figures.openEdges)
        == 4;
}

void blenderBoolean(benchmark::State& state, const char* solver)
{
    if (!blenderInstalled()) {
        state.SkipWithError("Blender is not installed (no `blender` on the PATH): no peer in this run");
        return;
    }
    static const PeerFiles files;
    if (!files.ready) {
        state.SkipWithError("the spheres could not be written for Blender");
        return;
    }
    BooleanFigures figures;
    for (auto _ : state) {
        if (!runBlender(files, solver, figures)) {
            state.SkipWithError("Blender did not report a boolean");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    report(state, figures);
}

void BM_BlenderBooleanExactSphereDifference(benchmark::State& state)
{
    blenderBoolean(state, "EXACT");
}

void BM_BlenderBooleanFastSphereDifference(benchmark::State& state)
{
    blenderBoolean(state, "FAST");
}

} // namespace

// One iteration each: run with --benchmark_repetitions=5 (or more) and
// --benchmark_enable_random_interleaving=true so that ours and the peer's
// runs alternate, and read the medians.
BENCHMARK(BM_MeshBooleanSphereDifference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlenderBooleanExactSphereDifference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlenderBooleanFastSphereDifference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
