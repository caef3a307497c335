// The recent-files entries of the File menu and Clear File History.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

void SceneCommandManager::openRecentFile(int index)
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    if (index < 0 || index >= application.recentFiles().count)
        return;
    // A copy: opening the file moves it to the front of the list.
    const String path = application.recentFiles()[index];
    application.openScene(path, true);
}

void SceneCommandManager::clearFileHistory()
{
    applicationManagerOf(*managerTable()).clearRecentFiles();
}
