// The scene's file name, the window title that shows it, and the recent
// files, which are kept in their preference group between runs.
#include "scenecore/SceneDocument.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/StateItemNames.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {
// Only this many recent files are kept between runs.
constexpr int kStoredRecentFiles = 5;
} // namespace

ManagerTable& SceneDocument::managers() const
{
    return *application.managerTable();
}

void SceneDocument::setFileName(const String& path)
{
    // A new name also drops the damaged mark, which belonged to the former file. The title is
    // rebuilt last because it reads the name.
    sceneFileName = path;
    sceneFileDamaged = false;
    updateWindowTitle();
}

void SceneDocument::detachFromFile()
{
    // The history is marked first, since setFileName rebuilds the title from the history's state.
    commandManagerOf(managers()).editHistory().markUnsaved();
    setFileName(String());
}

void SceneDocument::updateWindowTitle()
{
    String title = sceneFileName.fileName();
    // The table may still be null before the managers are registered; the title then goes without
    // its star. Otherwise a modified scene named "cube" shows as "cube*".
    const ManagerTable* managers = application.managerTable();
    if (managers && commandManagerOf(*managers).editHistory().isModified())
        title = title.concat("*");
    application.window().setWindowTitle(title);
}

void SceneDocument::addRecentFile(const String& path)
{
    // The loop removes every earlier copy before the path goes to the front: adding B to A, B, C
    // gives B, A, C. The list is not shortened here.
    while (recentFileList.removeFirst(path)) { }
    recentFileList.insert(0, path);
}

void SceneDocument::storeRecentFiles()
{
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::RecentFiles);
    // Clearing first keeps old entries from surviving. Of eight paths, the five newest are
    // written, newest first.
    group->clear();
    for (int i = 0; i < recentFileList.count && i < kStoredRecentFiles; ++i)
        group->addItem(PrefItem::newText(numberedItemName("RecentFile", i), recentFileList[i]));
}

void SceneDocument::applyRecentFiles()
{
    recentFileList.clear();
    const PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::RecentFiles);
    // The limit counts items looked at, so an item with another word uses up a place without
    // adding a path.
    for (int i = 0; i < group->itemCount() && i < kStoredRecentFiles; ++i) {
        const PrefItem* item = group->itemAt(i);
        if (textItemWord(*item).equals(String("RecentFile")))
            recentFileList.append(item->stringValue());
    }
}
