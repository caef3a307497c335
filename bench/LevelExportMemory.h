// The export of the shown level 3 of a square grid cage (316 quads a side:
// 100k quads, 6.4 million level faces) through the dispatch, in the format
// of the path: its time, and how much it adds to the peak resident memory
// against what the scene holds.
#pragma once

#include "BenchGrid.h"
#include "ExportPeak.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <cstdio>

// The format's "Export Subdivision Mesh" option in group is turned on; the
// file is removed afterwards.
inline void measureLevel3Export(benchmark::State& state, SettingsGroup options, const char* path, int cageSide = 316)
{
    SceneController controller(nullptr);
    Shape* cage = ObjectPool<Shape>::create();
    addGrid(*cage, cageSide);
    cage->buildEdgesFromFaces();
    cage->setLevel(3);
    controller.objectManager().addShape(cage);
    *controller.applicationManager().prefBoolAddress(options, "Export Subdivision Mesh") = true;
    measureExportPeak(state, controller, path);
    std::remove(path);
    state.counters["levelFaces"] = cage->levelView(3).liveFaceCount();
}
