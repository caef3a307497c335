// Program state kept in preference groups: copied into its group before the
// settings are written, and rebuilt from it after they are read.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/ColorSettings.h"
#include "scenecore/UnitSettings.h"

void SceneApplicationManager::writeSettings()
{
    inputBindings.storeKeyCommands();
    buttonPages.store();
    windows.storeWindowStates();
    document.storeRecentFiles();
    dialogs.storeFolders();
    storeMaterialDefaults(*this);
    storeUnitSettings(*this);
}

void SceneApplicationManager::readSettings()
{
    applyColorSettings(*this, false);
    inputBindings.applyKeyCommands();
    buttonPages.apply(String());
    windows.applyWindowStates();
    document.applyRecentFiles();
    dialogs.applyFolders();
    applyMaterialDefaults(*this);
    applyUnitSettings(*this);
}
