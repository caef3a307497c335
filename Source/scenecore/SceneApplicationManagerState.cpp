// Program state kept in preference groups: copied into its group before the
// settings are written, and rebuilt from it after they are read.
#include "scenecore/SceneApplicationManager.h"

#include "prefs/PrefNumbers.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/VantoWindow.h"

namespace {
// Only this many recent files are kept between runs.
constexpr int kStoredRecentFiles = 5;

String keyCommandName(int command)
{
    return String("KeyCommand ").concat(command);
}

String numberedName(const char* prefix, int number)
{
    return String(prefix).concat(' ').concat(number);
}

String itemWord(const PrefItem& item)
{
    String name = item.name();
    return name.takeToken();
}

// The first token of the item's name when it holds text, else empty.
String textItemWord(const PrefItem& item)
{
    return item.baseType() == kPrefText ? itemWord(item) : String();
}

// The first token of the item's name when it holds a flag, else empty.
String boolItemWord(const PrefItem& item)
{
    return item.baseType() == kPrefBool ? itemWord(item) : String();
}

} // namespace

void SceneApplicationManager::writeSettings()
{
    storeKeyCommands();
    storeButtonPages();
    storeWindowStates();
    storeRecentFiles();
    storeDialogFolders();
    storeMaterialDefaults();
    storeUnitSettings();
}

void SceneApplicationManager::readSettings()
{
    applyColorSettings(false);
    applyKeyCommands();
    applyButtonPages(String());
    applyWindowStates();
    applyRecentFiles();
    applyDialogFolders();
    applyMaterialDefaults();
    applyUnitSettings();
}

void SceneApplicationManager::storeKeyCommands()
{
    removeDuplicateKeys();
    PrefGroup* group = preferenceGroup(SettingsGroup::KeyboardSettings);
    group->clear();
    for (const KeyBinding& binding : inputBindings->keys) {
        const String value = String::format("%i %i", binding.key, binding.modifiers);
        group->addItem(PrefItem::newText(keyCommandName(binding.command), value));
    }
}

void SceneApplicationManager::applyKeyCommands()
{
    inputBindings->keys.clear();
    const PrefGroup* group = preferenceGroup(SettingsGroup::KeyboardSettings);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        if (item->baseType() != kPrefText)
            continue;
        String name = item->name();
        if (!name.takeToken().equals(String("KeyCommand")))
            continue;
        String value = item->stringValue();
        KeyBinding binding;
        binding.command = saturatingInt(name.takeToken().toDouble());
        binding.key = saturatingInt(value.takeToken().toDouble());
        binding.modifiers = saturatingInt(value.takeToken().toDouble());
        inputBindings->keys.append(binding);
    }
    removeDuplicateKeys();
}

void SceneApplicationManager::storeRecentFiles()
{
    PrefGroup* group = preferenceGroup(SettingsGroup::RecentFiles);
    group->clear();
    for (int i = 0; i < recentFileList.count && i < kStoredRecentFiles; ++i)
        group->addItem(PrefItem::newText(numberedName("RecentFile", i), recentFileList[i]));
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

void SceneApplicationManager::storeDialogFolders()
{
    PrefGroup* group = preferenceGroup(SettingsGroup::DialogFolders);
    group->clear();
    for (int i = 0; i < folders.count; ++i) {
        group->addItem(PrefItem::newText(numberedName("DirectoryTitle", i), folders[i].title));
        group->addItem(PrefItem::newText(numberedName("DirectoryFile", i), folders[i].path));
    }
}

void SceneApplicationManager::applyDialogFolders()
{
    folders.clear();
    const PrefGroup* group = preferenceGroup(SettingsGroup::DialogFolders);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        const String word = textItemWord(*item);
        if (word.equals(String("DirectoryTitle")))
            folders.append(DialogFolder { item->stringValue(), String() });
        else if (word.equals(String("DirectoryFile")) && folders.count > 0)
            folders.lastItem()->path = item->stringValue();
    }
}

void SceneApplicationManager::storeWindowStates()
{
    PrefGroup* group = preferenceGroup(SettingsGroup::WindowStates);
    group->clear();
    for (VantoWindow* window : windows.all()) {
        if (!window->isVisible())
            continue;
        group->addItem(PrefItem::newText(numberedName("WindowIsOpen", group->itemCount()), window->name()));
        group->addItem(PrefItem::newBool(numberedName("WindowDocked", group->itemCount()), window->isDocked()));
        Array<bool> sectionsOpen;
        window->saveSectionStates(sectionsOpen);
        for (bool open : sectionsOpen)
            group->addItem(PrefItem::newBool(numberedName("VisiblePortion", group->itemCount()), open));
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
