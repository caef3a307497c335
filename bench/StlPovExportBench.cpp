// STL and POV-Ray export of level 3 of a closed 100k-quad cage (a torus
// of 316 x 316 quads, 6.4 million level faces): how much each export adds
// to the peak resident memory, against what the scene holds. The level is
// streamed from its arrays, so the growth should stay a small part of the
// scene. The kernel's mark is reset before each export; run one format at
// a time:
//   StlPovExportBench --benchmark_filter=BM_StlExportLevel3
//   StlPovExportBench --benchmark_filter=BM_PovrayExportLevel3
// BM_ColdStlExportVsRawWrite writes the same torus at level 1 (400k level
// faces, 800k facets) in a fresh process against a raw write of its bytes.
#include "ExportAgainstRawWrite.h"
#include "LevelExportMemory.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include <cmath>

namespace {

constexpr int kSide = 316;

// A torus of side x side quads: every edge between two faces, as STL needs.
void addClosedTorus(InnerShape& mesh, int side)
{
    const double pi = std::acos(-1.0);
    mesh.vertices.reserve(side * side);
    mesh.faces.reserve(side * side);
    for (int column = 0; column < side; ++column)
        for (int row = 0; row < side; ++row) {
            const double ring = 2 * pi * column / side, tube = 2 * pi * row / side;
            const double reach = 3.0 + std::cos(tube);
            mesh.addVertex(ObjectPool<Vertex>::create(
                float(reach * std::cos(ring)), float(reach * std::sin(ring)), float(std::sin(tube))));
        }
    auto at = [&](int column, int row) { return mesh.vertices[(column % side) * side + row % side]; };
    for (int column = 0; column < side; ++column)
        for (int row = 0; row < side; ++row)
            mesh.addFace(ObjectPool<Face>::create(
                at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1)));
}

void addClosedCage(Shape& cage)
{
    addClosedTorus(cage, kSide);
}

void BM_StlExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::StlOptions, "level.stl", addClosedCage);
}

void BM_PovrayExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::PovOptions, "level.pov", addClosedCage);
}

void registerCases()
{
    benchmark::RegisterBenchmark("BM_StlExportLevel3", BM_StlExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PovrayExportLevel3", BM_PovrayExportLevel3)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    registerExportAgainstRawWrite(
        "Stl", "torus.stl",
        [](SceneController& controller) { addShownCage(controller, SettingsGroup::StlOptions, 1, addClosedCage); }, 3);
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
