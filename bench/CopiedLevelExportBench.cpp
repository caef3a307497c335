// FACT and 3DS export of a shown level 3. These two formats copy the level
// one shape at a time before writing, so their peak grows with the level,
// unlike the streaming writers; the figures stand beside those of
// DxfRibExportBench and StlPovExportBench. A 3DS mesh names at most 65,535
// points, so its cage is 30 quads a side (58,081 level-3 points); the FACT
// cage is the full 100k quads. Memory a case frees stays resident for the
// next, so run each case in a process of its own:
//   CopiedLevelExportBench --benchmark_filter=BM_FactExportLevel3$
#include "LevelExportMemory.h"

namespace {

void addSmallGrid(Shape& cage)
{
    addGrid(cage, 30);
}

void BM_FactExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::FactOptions, "level.fac");
}

void BM_ThreeDsExportLevel3(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::ThreeDsOptions, "level.3ds", addSmallGrid);
}

void BM_FactExportLevel3SmallCage(benchmark::State& state)
{
    measureLevel3Export(state, SettingsGroup::FactOptions, "small.fac", addSmallGrid);
}

} // namespace

BENCHMARK(BM_FactExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThreeDsExportLevel3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FactExportLevel3SmallCage)->Unit(benchmark::kMillisecond)->Iterations(3);
