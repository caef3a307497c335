// Gathers the display values from the preference store.
#include "display/DisplaySettings.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

void readColor(SceneApplicationManager& application, const char* name, float* rgb)
{
    PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, name);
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
    grid.workWidth = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "Work Grid Width");
    grid.workSpacing = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "Work Grid Spacing");
    grid.heavyStep = application.preferences().prefInt(SettingsGroup::DisplaySettings, "Work Grid Heavy Step");
    grid.workAlpha = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "Work Grid Alpha");
    grid.uvWidth = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "UV Grid Width");
    grid.uvSpacing = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "UV Grid Spacing");
    grid.uvAlpha = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "UV Grid Alpha");
    settings.showGrids = application.preferences().prefBool(SettingsGroup::Display, "Show Grids");
    settings.showViewportImages = application.preferences().prefBool(SettingsGroup::Display, "Show Viewport Images");
    settings.drawGradient = application.preferences().prefBool(SettingsGroup::DisplaySettings, "Draw Viewport Gradient");
    readColor(application, "Viewport Background", settings.backgroundTop);
    readColor(application, "Viewport Background Secondary", settings.backgroundBottom);
    settings.nearPlaneRatio = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "Near Clipping Plane Ratio");
    settings.backfaceCulling = application.preferences().prefBool(SettingsGroup::DisplaySettings, "Backface Culling");
    settings.showUvSeams = application.preferences().prefBool(SettingsGroup::Display, "Show UV Seams");
    settings.useCustomLights = application.preferences().prefBool(SettingsGroup::LightOptions, "Use Custom Lights");
    settings.lockLightsToCamera = application.preferences().prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
    readColor(application, "UV Faces", settings.uvFaces);
    settings.uvGridTextureAlpha = application.preferences().prefFloat(SettingsGroup::DisplaySettings, "UV Grid Texture Alpha");
    readColor(application, "Viewport Text", settings.viewportText);
    return settings;
}
