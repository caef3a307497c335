// DXF and RIB export of the shown level 3 of a 100k-quad cage (6.4 million
// level faces), streamed from the level arrays: each case reports how much
// the export adds to the peak resident memory (the mark is reset before the
// export), against what the scene holds. Run:
//   DxfRibExportBench
#include "LevelExportMemory.h"

namespace {

void BM_DxfExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::DxfOptions, "level.dxf");
}

void BM_RibExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::RibOptions, "level.rib");
}

} // namespace

BENCHMARK(BM_DxfExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RibExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(1);
