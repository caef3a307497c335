// What every subdivision benchmark shares: the input, a torus of about 100k
// quads with creased edge loops and a boundary, the same on every run; and
// the counters each case reports.
#pragma once

#include "support/PlainMesh.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <utility>

namespace subdivision_bench {

constexpr int kAround = 400; // quads around the main ring
constexpr int kTube = 250;   // quads around the tube
// A strip of faces half way round the tube is left out at this column, so
// the mesh has a boundary loop with four corners.
constexpr int kOpenColumn = 300;
constexpr int kOpenLength = kTube / 2;
// Creased loops: three around the tube, one around the main ring away from
// the open strip; where they cross, a vertex has four creased edges.
constexpr int kCreasedColumns[] = { 0, 133, 266 };
constexpr int kCreasedRow = 3 * kTube / 4;

inline int torusVertex(int column, int row)
{
    return (column % kAround) * kTube + row % kTube;
}

inline PlainMesh creasedTorus()
{
    const double pi = std::acos(-1.0);
    const double ringRadius = 3.0, tubeRadius = 1.0;
    PlainMesh mesh;
    mesh.positions.reserve(3 * kAround * kTube);
    for (int column = 0; column < kAround; ++column) {
        const double u = 2 * pi * column / kAround;
        for (int row = 0; row < kTube; ++row) {
            const double v = 2 * pi * row / kTube;
            const double r = ringRadius + tubeRadius * std::cos(v);
            mesh.addVertex(float(r * std::cos(u)), float(r * std::sin(u)), float(tubeRadius * std::sin(v)));
        }
    }
    for (int column = 0; column < kAround; ++column)
        for (int row = 0; row < kTube; ++row) {
            if (column == kOpenColumn && row < kOpenLength)
                continue;
            mesh.addFace({ torusVertex(column, row), torusVertex(column + 1, row), torusVertex(column + 1, row + 1),
                           torusVertex(column, row + 1) });
        }
    for (int column : kCreasedColumns)
        for (int row = 0; row < kTube; ++row)
            mesh.addCrease(torusVertex(column, row), torusVertex(column, row + 1));
    for (int column = 0; column < kAround; ++column)
        mesh.addCrease(torusVertex(column, kCreasedRow), torusVertex(column + 1, kCreasedRow));
    return mesh;
}

// Every vertex of `mesh` moved a little, as after a drag of the whole mesh.
inline std::vector<float> movedPositions(const PlainMesh& mesh)
{
    std::vector<float> moved(mesh.positions);
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i] = moved[i] * 1.01f + 0.001f * float(i % 7);
    return moved;
}

inline double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The torus is built once per process; the resident-set high-water mark just
// after it is the baseline a case's own peak is read against.
struct BenchInput {
    PlainMesh torus;
    double rssMegabytes;
};

inline const BenchInput& benchInput()
{
    static const BenchInput input = [] {
        PlainMesh torus = creasedTorus();
        const double rss = peakResidentMegabytes();
        return BenchInput{ std::move(torus), rss };
    }();
    return input;
}

inline const PlainMesh& benchTorus()
{
    return benchInput().torus;
}

inline void setMeshCounters(benchmark::State& state, int levelFaces)
{
    state.counters["baseFaces"] = benchTorus().faceCount();
    state.counters["levelFaces"] = levelFaces;
    state.counters["rssInputMB"] = benchInput().rssMegabytes;
    state.counters["rssPeakMB"] = peakResidentMegabytes();
}

} // namespace subdivision_bench
