// The length units of group 113: its "Units" and "Unit Scale" items.
#pragma once

class SceneApplicationManager;

void storeUnitSettings(SceneApplicationManager& application);
// The open tool windows refresh, since their length fields follow the units.
// A "Units" outside the three modes keeps the mode.
void applyUnitSettings(SceneApplicationManager& application);
