// The export of the shown level 3 of a cage (by default a grid of 316 quads
// a side: 100k quads, 6.4 million level faces) through the dispatch, in the
// format of the path: its time, and how much it adds to the peak resident
// memory against what the scene holds.
#pragma once

#include "BenchFiles.h"
#include "BenchGrid.h"
#include "ExportPeak.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <cstdio>
#include <functional>
#include <string>

// The format's "Export Subdivision Mesh" option in group is turned on; the
// file (named by fileName among the run's own files) is removed afterwards. buildCage adds the cage's vertices and faces.
inline void measureLevel3Export(benchmark::State& state, SettingsGroup options, const char* fileName,
    const std::function<void(Shape&)>& buildCage = [](Shape& cage) { addGrid(cage, 316); })
{
    SceneController controller(nullptr);
    Shape* cage = ObjectPool<Shape>::create();
    buildCage(*cage);
    cage->buildEdgesFromFaces();
    cage->setLevel(3);
    controller.objectManager().addShape(cage);
    *controller.applicationManager().prefBoolAddress(options, "Export Subdivision Mesh") = true;
    const std::string path = benchFile(fileName);
    measureExportPeak(state, controller, path.c_str());
    std::remove(path.c_str());
    state.counters["levelFaces"] = cage->levelView(3).liveFaceCount();
}
