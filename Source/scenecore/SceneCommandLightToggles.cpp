// The on/off switches of the scene lighting: using the scene's own lights,
// locking them to the camera, and showing them in the views.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

void SceneCommandManager::toggleLightSetting(const char* name)
{
    if (bool* setting = applicationManagerOf(*managerTable()).prefBoolAddress(SettingsGroup::LightOptions, name))
        *setting = !*setting;
    requestRedraw();
}
