// Gathers the display values from the preference store.
#include "display/DisplaySettings.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

void readColor(SceneApplicationManager& application, const char* name, float* rgb)
{
    PrefItem* item = application.findPrefItem(SettingsGroup::ColorSettings, name);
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
    grid.workWidth = application.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Width");
    grid.workSpacing = application.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Spacing");
    grid.heavyStep = application.prefInt(SettingsGroup::DisplaySettings, "Work Grid Heavy Step");
    grid.workAlpha = application.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Alpha");
    grid.uvWidth = application.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Width");
    grid.uvSpacing = application.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Spacing");
    grid.uvAlpha = application.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Alpha");
    settings.showGrids = application.prefBool(SettingsGroup::Display, "Show Grids");
    settings.showViewportImages = application.prefBool(SettingsGroup::Display, "Show Viewport Images");
    settings.drawGradient = application.prefBool(SettingsGroup::DisplaySettings, "Draw Viewport Gradient");
    readColor(application, "Viewport Background", settings.backgroundTop);
    readColor(application, "Viewport Background Secondary", settings.backgroundBottom);
    settings.nearPlaneRatio = application.prefFloat(SettingsGroup::DisplaySettings, "Near Clipping Plane Ratio");
    settings.backfaceCulling = application.prefBool(SettingsGroup::DisplaySettings, "Backface Culling");
    settings.showUvSeams = application.prefBool(SettingsGroup::Display, "Show UV Seams");
    settings.useCustomLights = application.prefBool(SettingsGroup::LightOptions, "Use Custom Lights");
    settings.lockLightsToCamera = application.prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
    readColor(application, "UV Faces", settings.uvFaces);
    settings.uvGridTextureAlpha = application.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Texture Alpha");
    readColor(application, "Viewport Text", settings.viewportText);
    return settings;
}
