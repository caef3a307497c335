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

inline void addDefaultCage(Shape& cage)
{
    addGrid(cage, 316);
}

// A scene of one cage shown at level, the format's "Export Subdivision
// Mesh" option in group turned on. buildCage adds the cage's vertices and
// faces. Answers the cage.
inline Shape* addShownCage(SceneController& controller, SettingsGroup options, int level,
    const std::function<void(Shape&)>& buildCage = addDefaultCage)
{
    Shape* cage = ObjectPool<Shape>::create();
    buildCage(*cage);
    cage->buildEdgesFromFaces();
    cage->setLevel(level);
    controller.objectManager().addShape(cage);
    *controller.applicationManager().preferences().prefBoolAddress(options, "Export Subdivision Mesh") = true;
    return cage;
}

// The file (named by fileName among the run's own files) is removed afterwards.
inline void measureLevel3Export(benchmark::State& state, SettingsGroup options, const char* fileName,
    const std::function<void(Shape&)>& buildCage = addDefaultCage)
{
    SceneController controller(nullptr);
    const Shape* cage = addShownCage(controller, options, 3, buildCage);
    const std::string path = benchFile(fileName);
    measureExportPeak(state, controller, path.c_str());
    std::remove(path.c_str());
    state.counters["levelFaces"] = cage->levelView(3).liveFaceCount();
}
