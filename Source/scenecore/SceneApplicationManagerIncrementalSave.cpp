// Saving under the next free numbered name.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/IncrementalFileName.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

// Writes the scene to a free numbered path and, only once that has worked, makes that path the
// scene's file. An unnamed scene or a failed export goes to saveScene with an empty name instead.
bool SceneApplicationManager::saveIncremental()
{
    if (sceneFileName.isEmpty())
        return saveScene(String(), SaveOptions());
    const int maximum = prefInt(SettingsGroup::SaveIncrementalOptions, "Max Index (0 to disable)");
    const int padding = prefInt(SettingsGroup::SaveIncrementalOptions, "Number Padding");
    const String candidate = freeIncrementalPath(sceneFileName, maximum, padding);
    if (candidate.isEmpty()) {
        showMessage(String::format("Could not find a free numbered name for %s.", sceneFileName.c_str()), 3);
        return false;
    }
    if (exportFile(candidate.c_str(), *managerTable(), false) != ExportProblem::None)
        return saveScene(String(), SaveOptions());
    commandManagerOf(*managerTable()).editHistory().markSaved();
    // Repeats until no entry is left, so duplicates of the old name go too; this must run before
    // setFileName replaces sceneFileName.
    while (recentFileList.removeFirst(sceneFileName)) { }
    addRecentFile(candidate);
    setFileName(candidate);
    return true;
}
