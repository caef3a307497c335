// Gathers the display values from the preference store.
#include "display/DisplaySettings.h"

#include "scenecore/SceneApplicationManager.h"

namespace {

constexpr int kColorSettings = 114;
constexpr int kDisplaySettings = 117;
constexpr int kDisplayToggles = 100131;
constexpr int kLightOptions = 194;

void readColor(SceneApplicationManager& application, const char* name, float* rgb)
{
    PrefItem* item = application.findPrefItem(kColorSettings, name);
    const float* value = item ? item->colorValuePtr() : nullptr;
    for (int i = 0; i < 3; ++i)
        rgb[i] = value ? value[i] : 0;
}

} // namespace

DisplaySettings readDisplaySettings(SceneApplicationManager& application)
{
    DisplaySettings settings;
    GridSettings& grid = settings.grid;
    readColor(application, "Grid", grid.color);
    grid.workWidth = application.prefFloat(kDisplaySettings, "Work Grid Width");
    grid.workSpacing = application.prefFloat(kDisplaySettings, "Work Grid Spacing");
    grid.heavyStep = application.prefInt(kDisplaySettings, "Work Grid Heavy Step");
    grid.workAlpha = application.prefFloat(kDisplaySettings, "Work Grid Alpha");
    grid.uvWidth = application.prefFloat(kDisplaySettings, "UV Grid Width");
    grid.uvSpacing = application.prefFloat(kDisplaySettings, "UV Grid Spacing");
    grid.uvAlpha = application.prefFloat(kDisplaySettings, "UV Grid Alpha");
    settings.showGrids = application.prefBool(kDisplayToggles, "Show Grids");
    settings.drawGradient = application.prefBool(kDisplaySettings, "Draw Viewport Gradient");
    readColor(application, "Viewport Background", settings.backgroundTop);
    readColor(application, "Viewport Background Secondary", settings.backgroundBottom);
    settings.nearPlaneRatio = application.prefFloat(kDisplaySettings, "Near Clipping Plane Ratio");
    settings.backfaceCulling = application.prefBool(kDisplaySettings, "Backface Culling");
    settings.showUvSeams = application.prefBool(kDisplayToggles, "Show UV Seams");
    settings.useCustomLights = application.prefBool(kLightOptions, "Use Custom Lights");
    settings.lockLightsToCamera = application.prefBool(kLightOptions, "Lock Lights To Camera");
    readColor(application, "UV Faces", settings.uvFaces);
    settings.uvGridTextureAlpha = application.prefFloat(kDisplaySettings, "UV Grid Texture Alpha");
    readColor(application, "Viewport Text", settings.viewportText);
    return settings;
}
