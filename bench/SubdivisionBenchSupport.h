// What every subdivision benchmark shares: the input, a torus of about 100k
// quads with creased edge loops and a boundary, the same on every run; and
// the counters each case reports.
#pragma once

#include "PeakMemory.h"

#include "support/PlainMesh.h"

#include <benchmark/benchmark.h>


#include <cmath>
#include <utility>

namespace subdivision_bench {

constexpr int kAround = 400; // quads around the main ring
constexpr int kTube = 250;   // quads around the tube

// The cage's size: the bench torus, or the 1M-quad one that shows whether a
// level still fits in memory where the peer's fits.
struct TorusSize {
    int around;
    int tube;
};
constexpr TorusSize kBenchTorus = { kAround, kTube };
constexpr TorusSize kMillionQuadTorus = { 2000, 500 };

inline int torusVertex(int column, int row, TorusSize size = kBenchTorus)
{
    return (column % size.around) * size.tube + row % size.tube;
}

// A strip of faces half way round the tube is left out three quarters of the
// way round the ring, so the mesh has a boundary loop with four corners.
// Creased loops: three around the tube, one around the main ring away from
// the open strip; where they cross, a vertex has four creased edges.
inline PlainMesh creasedTorus(TorusSize size = kBenchTorus)
{
    const int openColumn = 3 * size.around / 4;
    const int openLength = size.tube / 2;
    const int creasedColumns[] = { 0, size.around / 3, 2 * size.around / 3 };
    const int creasedRow = 3 * size.tube / 4;
    const double pi = std::acos(-1.0);
    const double ringRadius = 3.0, tubeRadius = 1.0;
    auto vertex = [size](int column, int row) { return torusVertex(column, row, size); };
    PlainMesh mesh;
    mesh.positions.reserve(3 * size_t(size.around) * size_t(size.tube));
    for (int column = 0; column < size.around; ++column) {
        const double u = 2 * pi * column / size.around;
        for (int row = 0; row < size.tube; ++row) {
            const double v = 2 * pi * row / size.tube;
            const double r = ringRadius + tubeRadius * std::cos(v);
            mesh.addVertex(float(r * std::cos(u)), float(r * std::sin(u)), float(tubeRadius * std::sin(v)));
        }
    }
    for (int column = 0; column < size.around; ++column)
        for (int row = 0; row < size.tube; ++row) {
            if (column == openColumn && row < openLength)
                continue;
            mesh.addFace({ vertex(column, row), vertex(column + 1, row), vertex(column + 1, row + 1),
                           vertex(column, row + 1) });
        }
    for (int column : creasedColumns)
        for (int row = 0; row < size.tube; ++row)
            mesh.addCrease(vertex(column, row), vertex(column, row + 1));
    for (int column = 0; column < size.around; ++column)
        mesh.addCrease(vertex(column, creasedRow), vertex(column + 1, creasedRow));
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
