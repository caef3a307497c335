// Reading the manipulator settings from their preference groups.
#include "tools/ManipulatorSettings.h"

#include "display/SceneDisplayManager.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "tools/Tool.h"

namespace {

// In interface pixels; current() scales it, so at a pixel ratio of 2 the reach should cover about
// 10 framebuffer pixels.
constexpr int kSnapReachPixels = 5;

// The colour items hold RGB; each handle keeps its own fixed opacity.
void readColour(SceneApplicationManager& application, const char* name, float* rgb)
{
    // A missing item or a null value leaves the default colour standing. Stopping at three
    // components preserves the alpha of the handle colours and stays inside textColour, which has
    // no fourth element.
    if (PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, name))
        if (const float* value = item->colorValuePtr())
            for (int i = 0; i < 3; ++i)
                rgb[i] = value[i];
}

} // namespace

// Starts from the member defaults and overwrites them, returning a copy that later preference
// edits do not touch.
ManipulatorSettings ManipulatorSettings::current()
{
    ManipulatorSettings settings;
    if (!manipulatorManagers)
        return settings;
    SceneApplicationManager& application = applicationManagerOf(*manipulatorManagers);
    PreferenceStore& preferences = application.preferences();
    const SceneDisplayManager& display = displayManagerOf(*manipulatorManagers);
    settings.size = display.scaledPixels(preferences.prefInt(SettingsGroup::ManipulatorOptions, "Manipulator Size"));
    // Left unscaled because it is in manipulator units: screenScale already carries the scaled
    // size, so scaling here would apply the pixel ratio twice.
    settings.handleOffset = preferences.prefFloat(SettingsGroup::ManipulatorOptions, "Manipulator Handle Offset");
    settings.planarHandles = preferences.prefBool(SettingsGroup::ManipulatorOptions, "Show Planar Handles");
    // A scaled value of 7 gives a pick box of 1.2 x 7 = 8.4 pixels a side.
    settings.sensitivity
        = display.scaledPixels(preferences.prefInt(SettingsGroup::GeneralSettings, "Manipulator Sensitivity"));
    settings.snapReach = display.scaledPixels(kSnapReachPixels);
    settings.lineWidth = display.pixelRatio();
    readColour(application, "Manipulator X", settings.xColour);
    readColour(application, "Manipulator Y", settings.yColour);
    readColour(application, "Manipulator Z", settings.zColour);
    readColour(application, "Manipulator Center", settings.centreColour);
    readColour(application, "Manipulator Selected", settings.selectedColour);
    readColour(application, "Viewport Text", settings.textColour);
    return settings;
}

const float* ManipulatorSettings::axisColour(int axis) const
{
    // Any axis other than 0 and 1 gets the Z colour. The pointer is valid only as long as this
    // settings object lives.
    return axis == 0 ? xColour : axis == 1 ? yColour : zColour;
}
