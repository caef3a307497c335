// The preference values the views read at each frame: the grids, the
// background colours, the clipping ratio and the frame's switches and
// colours. They are read from the store in one place, so the drawing and the
// cameras take a plain record.
#pragma once

class SceneApplicationManager;

struct GridSettings {
    float color[3] = { 0, 0, 0 };
    float workWidth = 0;
    float workSpacing = 0;
    int heavyStep = 0;
    float workAlpha = 0;
    float uvWidth = 0;
    float uvSpacing = 0;
    float uvAlpha = 0;
};

struct DisplaySettings {
    GridSettings grid;
    bool showGrids = false;
    bool showViewportImages = false;
    bool drawGradient = false;
    float backgroundTop[3] = { 0, 0, 0 };
    float backgroundBottom[3] = { 0, 0, 0 };
    float nearPlaneRatio = 0;
    // What a frame reads besides the grids and the background.
    bool backfaceCulling = false;
    bool showUvSeams = false;
    bool useCustomLights = false;
    bool lockLightsToCamera = false;
    float uvFaces[3] = { 0, 0, 0 };
    float uvGridTextureAlpha = 0;
    float viewportText[3] = { 0, 0, 0 };
};

// The current values of the display settings, colour settings and display
// toggles; missing items read as 0 (the store's rule).
DisplaySettings readDisplaySettings(SceneApplicationManager& application);
