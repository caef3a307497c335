// Gathers the display values from the preference store.
#include "display/DisplaySettings.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

// Builds one plain record of display values by looking up preference items by group and name.
// Colours go through readColor, which searches the colour group and copies three components;
// numbers and switches come straight from the store's typed getters. Nothing is cached here, so
// each call reflects the store at that moment.
void readColor(SceneApplicationManager& application, const char* name, float* rgb)
{
    PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, name);
    // A missing item and an item that yields no colour pointer both end as null, which the loop
    // turns into black. The destination is therefore written in every case and needs room for
    // three floats.
    const float* value = item ? item->colorValuePtr() : nullptr;
    for (int i = 0; i < 3; ++i)
        rgb[i] = value ? value[i] : 0;
}

} // namespace

DisplaySettings readDisplaySettings(SceneApplicationManager& application)
{
    DisplaySettings settings;
    // A reference, so the grid values land in the record that is returned.
    GridSettings& grid = settings.grid;
    readColor(application, "Grid", grid.color);
    PreferenceStore& preferences = application.preferences();
    grid.workWidth = preferences.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Width");
    grid.workSpacing = preferences.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Spacing");
    grid.heavyStep = preferences.prefInt(SettingsGroup::DisplaySettings, "Work Grid Heavy Step");
    grid.workAlpha = preferences.prefFloat(SettingsGroup::DisplaySettings, "Work Grid Alpha");
    grid.uvWidth = preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Width");
    grid.uvSpacing = preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Spacing");
    grid.uvAlpha = preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Alpha");
    // The show switches sit in the Display group, apart from DisplaySettings, which holds the
    // sizes and alphas; a name looked up in the wrong group would not find its item.
    settings.showGrids = preferences.prefBool(SettingsGroup::Display, "Show Grids");
    settings.showViewportImages = preferences.prefBool(SettingsGroup::Display, "Show Viewport Images");
    settings.drawGradient = preferences.prefBool(SettingsGroup::DisplaySettings, "Draw Viewport Gradient");
    readColor(application, "Viewport Background", settings.backgroundTop);
    readColor(application, "Viewport Background Secondary", settings.backgroundBottom);
    // Numbers are passed on as stored, without a range check here.
    settings.nearPlaneRatio = preferences.prefFloat(SettingsGroup::DisplaySettings, "Near Clipping Plane Ratio");
    settings.backfaceCulling = preferences.prefBool(SettingsGroup::DisplaySettings, "Backface Culling");
    settings.showUvSeams = preferences.prefBool(SettingsGroup::Display, "Show UV Seams");
    settings.useCustomLights = preferences.prefBool(SettingsGroup::LightOptions, "Use Custom Lights");
    settings.lockLightsToCamera = preferences.prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
    readColor(application, "UV Faces", settings.uvFaces);
    settings.uvGridTextureAlpha = preferences.prefFloat(SettingsGroup::DisplaySettings, "UV Grid Texture Alpha");
    readColor(application, "Viewport Text", settings.viewportText);
    return settings;
}
