// Hard bounds of numbers that size an allocation or a loop, held whatever
// sets them, since a settings file may hold anything. The code that uses
// such a number includes this rather than the whole catalogue.
#pragma once

constexpr int kMaxSections = 10000;
constexpr int kMaxSmoothIterations = 10000;
constexpr int kMaxMapSize = 16384;
// A bake never casts more rays than its largest image has texels.
constexpr int kMaxRaycastSamples = kMaxMapSize * kMaxMapSize;
constexpr int kMaxSubdivisionLevel = 12;
constexpr int kMaxUndoLevels = 10000;
constexpr int kMaxSelectionRadius = 1000;
constexpr float kMaxWorkGridSize = 10000;
constexpr float kMaxUvGridSize = 1000;
constexpr int kMaxGridHeavyStep = 10000;
// Grid spacings divide the grid width, so they never reach 0.
constexpr float kMinGridSpacing = 0.001f;
// Every length shown is divided by the unit scale.
constexpr float kMinUnitScale = 0.0001f;
