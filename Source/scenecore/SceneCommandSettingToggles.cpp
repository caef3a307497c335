// The on/off switches kept as settings: the scene lighting, the manipulators
// and the UV seams in the views.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

void SceneCommandManager::toggleSetting(SettingsGroup group, const char* name)
{
    if (bool* setting = applicationManagerOf(*managerTable()).preferences().prefBoolAddress(group, name))
        *setting = !*setting;
    requestRedraw();
}

// The manipulator's handles and hover state depend on whether it shows, so
// the scene counts as changed.
void SceneCommandManager::toggleShowManipulators()
{
    toggleSetting(SettingsGroup::Display, "Show Manipulators");
    markSceneChanged();
}
