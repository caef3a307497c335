// Program state kept in preference groups: copied into its group before the
// settings are written, and rebuilt from it after they are read.
#include "scenecore/SceneApplicationManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/ColorSettings.h"
#include "scenecore/StateItemNames.h"
#include "scenecore/UnitSettings.h"
#include "scenecore/VantoWindow.h"

namespace {
// Only this many recent files are kept between runs.
constexpr int kStoredRecentFiles = 5;
} // namespace

void SceneApplicationManager::writeSettings()
{
    inputBindings.storeKeyCommands();
    buttonPages.store();
    storeWindowStates();
    storeRecentFiles();
    dialogs.storeFolders();
    storeMaterialDefaults(*this);
    storeUnitSettings(*this);
}

void SceneApplicationManager::readSettings()
{
    applyColorSettings(*this, false);
    inputBindings.applyKeyCommands();
    buttonPages.apply(String());
    applyWindowStates();
    applyRecentFiles();
    dialogs.applyFolders();
    applyMaterialDefaults(*this);
    applyUnitSettings(*this);
}

void SceneApplicationManager::storeRecentFiles()
{
    PrefGroup* group = preferenceGroup(SettingsGroup::RecentFiles);
    group->clear();
    for (int i = 0; i < recentFileList.count && i < kStoredRecentFiles; ++i)
        group->addItem(PrefItem::newText(numberedItemName("RecentFile", i), recentFileList[i]));
}

void SceneApplicationManager::applyRecentFiles()
{
    recentFileList.clear();
    const PrefGroup* group = preferenceGroup(SettingsGroup::RecentFiles);
    for (int i = 0; i < group->itemCount() && i < kStoredRecentFiles; ++i) {
        const PrefItem* item = group->itemAt(i);
        if (textItemWord(*item).equals(String("RecentFile")))
            recentFileList.append(item->stringValue());
    }
}

void SceneApplicationManager::storeWindowStates()
{
    PrefGroup* group = preferenceGroup(SettingsGroup::WindowStates);
    group->clear();
    for (VantoWindow* window : windows.all()) {
        if (!window->isVisible())
            continue;
        group->addItem(PrefItem::newText(numberedItemName("WindowIsOpen", group->itemCount()), window->name()));
        group->addItem(PrefItem::newBool(numberedItemName("WindowDocked", group->itemCount()), window->isDocked()));
        Array<bool> sectionsOpen;
        window->saveSectionStates(sectionsOpen);
        for (bool open : sectionsOpen)
            group->addItem(PrefItem::newBool(numberedItemName("VisiblePortion", group->itemCount()), open));
    }
}

void SceneApplicationManager::applyWindowStates()
{
    VantoWindow* current = nullptr;
    Array<bool> sectionsOpen;
    auto handOverSections = [&] {
        if (current && !sectionsOpen.isEmpty())
            current->restoreSectionStates(sectionsOpen);
        sectionsOpen.clear();
    };
    const PrefGroup* group = preferenceGroup(SettingsGroup::WindowStates);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        if (textItemWord(*item).equals(String("WindowIsOpen"))) {
            handOverSections();
            // A window renamed since, or gone, takes its docked and section
            // flags with it rather than handing them to the one before.
            current = nullptr;
            for (VantoWindow* window : windows.all()) {
                if (window->name().equals(item->stringValue())) {
                    window->show();
                    current = window;
                }
            }
        } else if (boolItemWord(*item).equals(String("WindowDocked"))) {
            if (current)
                current->setDocked(item->boolValue());
        } else if (boolItemWord(*item).equals(String("VisiblePortion"))) {
            sectionsOpen.append(item->boolValue());
        }
    }
    handOverSections();
}
