// Reading the check-mark states from the managers and settings.
#include "qtMenuCheckStates.h"

#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

// Copies the state behind the menu check marks into this object in one pass. The values come from
// the controller's managers, from preference flags looked up by group and key text, and from
// global mode variables. The fields are a snapshot, so a later change shows up only after another
// read.
void MenuCheckStates::read(SceneController& controller)
{
    SceneApplicationManager& application = controller.applicationManager();
    SceneToolManager& tools = controller.toolManager();
    SceneDisplayManager& display = controller.displayManager();
    selectionMode = controller.selectionManager().selectionMode();
    manipulatorTool = tools.manipulatorKind();
    selectionStyle = controller.selectionManager().regionStyle();
    snapping = snappingMode;
    autoOrient = tools.autoOrientMode();
    const ViewportLayout* current = display.viewLayouts().current();
    // There may be no current layout; -1 then stands for none.
    layout = current ? current->number() : -1;
    softSelection = application.prefBool(SettingsGroup::SoftSelection, "Enabled");
    walkthrough = display.walkthroughMode();
    // The leading :: picks the global of that name; without it the member would be assigned to
    // itself.
    manipulatorEditMode = ::manipulatorEditMode;
    lightsLockedToCamera = application.prefBool(SettingsGroup::LightOptions, "Lock Lights To Camera");
    manipulatorRepositioning = tools.isManipRepositioning();
    showManipulators = tools.showManipulators();
    showGrids = application.prefBool(SettingsGroup::Display, "Show Grids");
    showButtons = application.prefBool(SettingsGroup::Display, "Show Buttons");
    showViewportImages = application.prefBool(SettingsGroup::Display, "Show Viewport Images");
    // The key text differs from the field name, and the lookup goes by the key.
    useSceneLights = application.prefBool(SettingsGroup::LightOptions, "Use Custom Lights");
    showLights = application.prefBool(SettingsGroup::LightOptions, "Show Lights");
    liveUvUnwrapping = ::liveUvUnwrapping;
    showUvSeams = application.prefBool(SettingsGroup::Display, "Show UV Seams");
}
