// Making the built-in preference groups of the application manager.
#pragma once

class SceneApplicationManager;

// Appends every built-in group, in catalogue order, with its items and
// defaults; the mouse group's items are bound to the binding table. Runs
// once at start-up, before the settings file is read; a group whose id
// the manager holds already is left as it is, so a second run adds nothing.
void definePreferences(SceneApplicationManager& manager);
