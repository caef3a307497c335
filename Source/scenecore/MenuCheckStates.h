// The states the main window's check marks show, read from the core each
// time a menu opens. The core keeps some of them behind queries (the layout
// is a pointer, the selection style a setting), so the marks bind to this
// copy rather than to the core's own fields.
#pragma once

struct MenuCheckStates {
    int selectionMode = 0;
    int manipulatorTool = 0;
    int selectionStyle = 0;
    int snapping = 0;
    int autoOrient = 0;
    int layout = 0;
    bool softSelection = false;
    bool walkthrough = false;
    bool manipulatorEditMode = false;
    bool lightsLockedToCamera = false;
    bool manipulatorRepositioning = false;
    bool showManipulators = false;
    bool showGrids = false;
    bool showButtons = false;
    bool showViewportImages = false;
    bool useSceneLights = false;
    bool showLights = false;
    bool liveUvUnwrapping = false;
    bool showUvSeams = false;
};
