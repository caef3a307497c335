// How much an export adds to the peak resident memory, against what the
// scene holds: the measure of the level exports, which stream a shown
// level from its arrays instead of copying it.
#pragma once

#include "ColdProcess.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneController.h"

#include <algorithm>

// Exports the scene to path once per iteration, the kernel's high-water
// mark reset before each, and reports the scene's resident size, the
// largest peak growth and their ratio.
inline void measureExportPeak(benchmark::State& state, SceneController& controller, const char* path)
{
    const double scene = double(cold_process::residentKilobytesNow());
    double growth = 0;
    for (auto _ : state) {
        cold_process::resetPeakResident();
        const double before = double(cold_process::residentKilobytesNow());
        if (exportFile(path, controller.managerTable(), false) != ExportProblem::None)
            state.SkipWithError("the file could not be written");
        growth = std::max(growth, double(cold_process::peakKilobytes()) - before);
    }
    state.counters["sceneMB"] = scene / 1024.0;
    state.counters["peakGrowthMB"] = growth / 1024.0;
    state.counters["growthOfScene"] = growth / scene;
}
