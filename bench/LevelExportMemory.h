// The export of the shown level 3 of a cage (by default a grid of 316 quads
// a side: 100k quads, 6.4 million level faces) through the dispatch, in the
// format of the path: its time, and how much it adds to the peak resident
// memory against what the scene holds.
#pragma once

#include "BenchGrid.h"
#include "ExportPeak.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <cstdio>
#include <functional>

// The format's "Export Subdivision Mesh" option in group is turned on; the
// file is removed afterwards. buildCage adds the cage's vertices and faces.
inline void measureLevel3Export(benchmark::State& state, SettingsGroup options, const char* path,
    const std::function<void(Shape&)>& buildCage = [](Shape& cage) { addGrid(cage, 316); })
{
    SceneController controller(nullptr);
    Shape* cage = ObjectPool<Shape>::create();
    buildCage(*cage);
    cage->buildEdgesFromFaces();
    cage->setLevel(3);
    controller.objectManager().addShape(cage);
    *controller.applicationManager().prefBoolAddress(options, "Export Subdivision Mesh") = true;
    measureExportPeak(state, controller, path);
    std::remove(path);
    state.counters["levelFaces"] = cage->levelView(3).liveFaceCount();
}
