// FACT and 3DS export of a shown level 3. 3DS copies the level one shape at
// a time before writing, so its peak grows with the level; FACT streams it
// as the other writers do. The figures stand beside those of
// DxfRibExportBench and StlPovExportBench. A 3DS mesh names at most 65,535
// points, so its cage is 30 quads a side (58,081 level-3 points); the FACT
// cage is the full 100k quads. Memory a case frees stays resident for the
// next, so run each case in a process of its own:
//   CopiedLevelExportBench --benchmark_filter=BM_FactExportLevel3$
// BM_ColdFactExportVsRawWrite writes the FACT level 3 in a fresh process
// against a raw write of its bytes; its peakOfPrepared is the peak over
// the scene's own memory.
#include "ExportAgainstRawWrite.h"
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

void registerCases()
{
    benchmark::RegisterBenchmark("BM_FactExportLevel3", BM_FactExportLevel3)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_ThreeDsExportLevel3", BM_ThreeDsExportLevel3)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_FactExportLevel3SmallCage", BM_FactExportLevel3SmallCage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    registerExportAgainstRawWrite(
        "Fact", "level.fac",
        [](SceneController& controller) { addShownCage(controller, SettingsGroup::FactOptions, 3); }, 2);
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
