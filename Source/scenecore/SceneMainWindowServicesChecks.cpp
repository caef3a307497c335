// What the main window's check marks and context menu read of the managers
// and settings.
#include "scenecore/SceneMainWindowServices.h"

#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

// Collects the state behind the menu's check marks into one record, read afresh on each call from
// the selection, tool and display managers, the preference groups and a few variables of the tools
// code. The two short queries after it answer single questions from the object and selection
// managers. Nothing here changes what it reads.
MenuCheckStates SceneMainWindowServices::menuCheckStates() const
{
    MenuCheckStates states;
    SceneApplicationManager& application = controller.applicationManager();
    SceneToolManager& tools = controller.toolManager();
    SceneDisplayManager& display = controller.displayManager();
    states.selectionMode = controller.selectionManager().selectionMode();
    states.manipulatorTool = tools.manipulatorKind();
    states.selectionStyle = controller.selectionManager().picker().regionStyle();
    states.snapping = snappingMode;
    states.autoOrient = tools.autoOrientMode();
    const ViewportLayout* current = display.viewLayouts().current();
    // There may be no current layout, and -1 then stands in for its number.
    states.layout = current ? current->number() : -1;
    PreferenceStore& preferences = application.preferences();
    // The preference marks are looked up by group and key text, so these strings must match the
    // ones the settings are stored under.
    states.softSelection = preferences.prefBool(SettingsGroup::SoftSelection, "Enabled");
    states.walkthrough = display.walkthroughMode();
    // The leading colons name the global variable, setting it apart from the record's field of the
    // same name.
    states.manipulatorEditMode = ::manipulatorEditMode;
    states.lightsLockedToCamera = preferences.prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
    states.manipulatorRepositioning = tools.isManipRepositioning();
    states.showManipulators = tools.showManipulators();
    states.showGrids = preferences.prefBool(SettingsGroup::Display, "Show Grids");
    states.showButtons = preferences.prefBool(SettingsGroup::Display, "Show Buttons");
    states.showViewportImages = preferences.prefBool(SettingsGroup::Display, "Show Viewport Images");
    states.useSceneLights = preferences.prefBool(SettingsGroup::LightOptions, "Use Custom Lights");
    states.showLights = preferences.prefBool(SettingsGroup::LightOptions, "Show Lights");
    states.liveUvUnwrapping = ::liveUvUnwrapping;
    states.showUvSeams = preferences.prefBool(SettingsGroup::Display, "Show UV Seams");
    return states;
}

bool SceneMainWindowServices::inUvSpace() const
{
    // Any space other than the UV one answers false.
    return controller.objectManager().space() == SceneObjectManager::kUvSpace;
}

int SceneMainWindowServices::selectionMode() const
{
    return controller.selectionManager().selectionMode();
}
