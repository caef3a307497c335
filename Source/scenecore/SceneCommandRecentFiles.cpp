// The recent-files entries of the File menu and Clear File History.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

void SceneCommandManager::openRecentFile(int index)
{
    SceneDocument& document = applicationManagerOf(*managerTable()).sceneDocument();
    if (index < 0 || index >= document.recentFiles().count)
        return;
    // A copy: opening the file moves it to the front of the list.
    const String path = document.recentFiles()[index];
    document.openScene(path, true);
}

void SceneCommandManager::clearFileHistory()
{
    applicationManagerOf(*managerTable()).sceneDocument().clearRecentFiles();
}
