// The export of the shown level 3 of a 100k-quad cage (6.4 million level
// faces) through the dispatch, in the format of the path: how much it adds
// to the peak resident memory (the mark is reset before the export),
// against what the scene holds.
#pragma once

#include "BenchGrid.h"
#include "ColdProcess.h"
#include "PeakMemory.h"
#include "formats/FileDispatch.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cstdio>

// The format's "Export Subdivision Mesh" option in group is turned on; the
// file is removed afterwards.
inline void measureLevel3Export(benchmark::State& state, SettingsGroup options, const char* path)
{
    SceneController controller(nullptr);
    Shape* cage = ObjectPool<Shape>::create();
    addGrid(*cage, 316);
    cage->buildEdgesFromFaces();
    cage->setLevel(3);
    controller.objectManager().addShape(cage);
    *controller.applicationManager().prefBoolAddress(options, "Export Subdivision Mesh") = true;
    const double scene = double(cold_process::residentKilobytesNow());
    double growth = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double before = double(cold_process::residentKilobytesNow());
        if (exportFile(path, controller.managerTable(), false) != ExportProblem::None)
            state.SkipWithError("the file could not be written");
        growth = std::max(growth, double(cold_process::peakKilobytes()) - before);
    }
    std::remove(path);
    state.counters["levelFaces"] = cage->levelView(3).liveFaceCount();
    state.counters["sceneMB"] = scene / 1024.0;
    state.counters["peakGrowthMB"] = growth / 1024.0;
    state.counters["growthOfScene"] = growth / scene;
}
